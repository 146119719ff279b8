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
    const auto path = simulator->ReadLine();
    ASSERT_TRUE(path.has_value()) << "brevlo-sim did not start";
}

CliSimulatorFixture::Run CliSimulatorFixture::Cli(const QStringList& arguments, bool lineOptions) {
    QStringList all = arguments;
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

QJsonObject CliSimulatorFixture::Json(const Run& run) {
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(run.output.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << run.output.toStdString();
    return document.object();
}
