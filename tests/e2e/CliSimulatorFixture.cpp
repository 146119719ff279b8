/*
 * Starts brevlo-sim on a link named ttySIM in the fixture's temporary folder, runs brevlo-cli as a
 * child process and keeps its whole output and exit status, and turns the output of a --json run
 * into an object. Cli passes whatever link holds, which StartSimulator sets. ProgramWithSettings
 * builds a private copy of the program that sits beside its own default.ini.
 */
#include "CliSimulatorFixture.h"

#include "TestPaths.h"

#include <QJsonDocument>

void CliSimulatorFixture::StartSimulator(const QStringList& options, const QString& description) {
    ASSERT_TRUE(folder.isValid());
    link = folder.filePath("ttySIM");
    simulator = std::make_unique<ChildProcess>(
        TestPaths::Bin("brevlo-sim"),
        QStringList{"--description", TestPaths::Bin("descriptors/" + description), "--link", link} +
            options);
    // The first line the simulator prints is taken as the sign that it is up. Its text is not
    // used, and if no line comes at all the test fails.
    const auto path = simulator->ReadLine();
    ASSERT_TRUE(path.has_value()) << "brevlo-sim did not start";
}

CliSimulatorFixture::Run CliSimulatorFixture::Cli(const QStringList& arguments, bool lineOptions) {
    QStringList all = arguments;
    // The line options follow the caller's arguments, so the port is always the current link, even
    // one a test has pointed at a file that does not exist.
    if (lineOptions)
        all << "--port" << link << "--baud"
            << "115200"
            << "--parity"
            << "none"
            << "--stop-bits"
            << "2"
            << "--timeout"
            << "300";
    ChildProcess cli(TestPaths::Bin("brevlo-cli"), all);
    Run run;
    run.output = cli.ReadAll();
    run.status = cli.Wait();
    return run;
}

QString CliSimulatorFixture::ProgramWithSettings(const QString& settingsText) {
    QString program = folder.filePath("brevlo-cli");
    // The copy and the links to descriptors and strings are made only once per temporary folder;
    // later calls only rewrite default.ini.
    if (!QFile::exists(program)) {
        EXPECT_TRUE(QFile::copy(TestPaths::Bin("brevlo-cli"), program));
        for (const QString data : {"descriptors", "strings"})
            EXPECT_TRUE(QFile::link(TestPaths::Bin(data), folder.filePath(data)));
    }
    QFile settings(folder.filePath("default.ini"));
    // Truncate drops an earlier, longer settings text, so after each call the file holds exactly
    // settingsText.
    EXPECT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
    settings.write(settingsText.toUtf8());
    return program;
}

QJsonObject CliSimulatorFixture::Json(const Run& run) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.output.toUtf8(), &error);
    // On a parse error the whole output is printed. The null document then gives an empty object,
    // so the caller's checks fail instead of reading garbage.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.output.toStdString();
    return document.object();
}
