/*
 * Runs the brevlo-cli check command as a child process and checks its exit status, standard output
 * and standard error. The inputs are the sample descriptions, broken fixtures and folders written
 * on the fly. Check starts the binary with "check" put before the given arguments, waits with no
 * time limit and returns the status and both byte streams in a CliRun. The tests expect status 0
 * for a clean load, 1 for a load error and 2 for a bad folder argument, in both text and --json
 * form.
 */
#include "TestPaths.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <utility>

namespace {
// Result of one CLI run: the exit code and the raw bytes of both streams, kept as bytes so tests
// can search them before or without decoding.
struct CliRun {
    int status;
    QByteArray out;
    QByteArray err;
};

// Blocks until the process ends, since waitForFinished(-1) has no timeout. A false result is only
// a non-fatal expectation failure, and whatever the streams hold is still returned.
CliRun Check(const QStringList& arguments) {
    QProcess process;
    process.start(TestPaths::Bin(QStringLiteral("brevlo-cli")),
                  QStringList{QStringLiteral("check")} + arguments);
    EXPECT_TRUE(process.waitForFinished(-1));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}
} // namespace

// Text mode must print the model line, a register with its address, and a rule body on its own
// line indented by nine spaces. The error stream is attached to the status failure to show why the
// load failed.
TEST(CheckCommand, PrintsTheSampleModelWithItsRules) {
    const CliRun run = Check({TestPaths::Source(QStringLiteral("data/descriptors"))});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QString out = QString::fromUtf8(run.out);
    EXPECT_TRUE(out.contains(QStringLiteral("PT-300 (PT-300 Pressure Transmitter)")));
    EXPECT_TRUE(out.contains(QStringLiteral("PASSWORD at address 345")));
    EXPECT_TRUE(out.contains(QStringLiteral("\n         IF OUTPUT_MODE <> 2\n")));
}

// The JSON document is an object whose devices array holds objects with a registers array.
// Registers from all devices are gathered, and at least one must have a displayable of kind
// SwitchConditional.
TEST(CheckCommand, JsonListsEveryRegister) {
    const CliRun run =
        Check({QStringLiteral("--json"), TestPaths::Source(QStringLiteral("data/descriptors"))});
    EXPECT_EQ(run.status, 0);
    const QJsonArray devices =
        QJsonDocument::fromJson(run.out).object().value(QStringLiteral("devices")).toArray();
    // Stops here with a plain failure when the output is not JSON or has no devices, rather than
    // only failing later at the sawSwitch check.
    ASSERT_FALSE(devices.isEmpty());
    QJsonArray registers;
    for (const auto& device : devices)
        for (const auto& entry : device.toObject().value(QStringLiteral("registers")).toArray())
            registers.append(entry);
    ASSERT_FALSE(registers.isEmpty());
    // The flags are ORed, so one SwitchConditional anywhere is enough. A register without
    // displayable gives an empty object and an empty kind, which never matches.
    bool sawSwitch = false;
    for (const auto& entry : registers) {
        const QJsonObject displayable =
            entry.toObject().value(QStringLiteral("displayable")).toObject();
        sawSwitch |= displayable.value(QStringLiteral("kind")).toString() ==
                     QStringLiteral("SwitchConditional");
    }
    EXPECT_TRUE(sawSwitch);
}

TEST(CheckCommand, ReportsTheLoadErrorWithStatusOne) {
    const QString broken = TestPaths::Fixtures(QStringLiteral("descriptors/broken-second-file"));
    const CliRun text = Check({broken});
    EXPECT_EQ(text.status, 1);
    EXPECT_TRUE(text.err.contains("b-malformed.dsx: line 5")) << text.err.toStdString();
    const CliRun json = Check({QStringLiteral("--json"), broken});
    EXPECT_EQ(json.status, 1);
    EXPECT_TRUE(QJsonDocument::fromJson(json.out)
                    .object()
                    .value(QStringLiteral("error"))
                    .toString()
                    .contains(QStringLiteral("b-malformed.dsx")));
}

// A mistyped folder once read as "0 device descriptions, no warnings" with status 0.
TEST(CheckCommand, AFolderThatIsNotThereIsAnErrorWithStatusTwo) {
    // The parent folder exists, so missing is a path inside it that is never created.
    QTemporaryDir parent;
    const QString missing = parent.filePath(QStringLiteral("descriptorz"));
    const QString file = parent.filePath(QStringLiteral("file.dsx"));
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement, so the second case names a plain file rather than a folder.
    QFile(file).open(QIODevice::WriteOnly);
    // Each pair is a path and the reason the CLI must print right after it, for example
    // "<parent>/descriptorz does not exist".
    for (const auto& [folder, reason] :
         {std::pair{missing, "does not exist"}, std::pair{file, "is no folder"}}) {
        const CliRun text = Check({folder});
        EXPECT_EQ(text.status, 2) << text.out.toStdString();
        // Standard output must stay empty on this error, so a bad folder can't pass for an empty
        // report.
        EXPECT_TRUE(text.out.isEmpty()) << text.out.toStdString();
        EXPECT_TRUE(text.err.contains((folder + " " + reason).toUtf8())) << text.err.toStdString();
        const CliRun json = Check({QStringLiteral("--json"), folder});
        EXPECT_EQ(json.status, 2);
        // toBool(true) defaults to true, so this fails when ok is true and also when the key or
        // the whole JSON document is missing.
        EXPECT_FALSE(QJsonDocument::fromJson(json.out).object().value("ok").toBool(true));
    }
}

#include "DescriptionFolder.h"

// Chained arg() calls once replaced "%N" inside names: a file PT%2-300.dsx was reported as
// PT632-300.dsx, and an identifier DEC%1IMALS printed as DEC21IMALS.
TEST(CheckCommand, NamesHoldingPercentSignsArePrintedAsTheyAre) {
    DescriptionParts parts;
    parts.physical = RegisterElement("A", 1) + RegisterElement("DEC%1IMALS", 21);
    DescriptionFolder folder;
    // The file name holds %2 and the identifier holds %1, so both must come out of message
    // formatting unchanged.
    folder.Write(QStringLiteral("PT%2-300.dsx"), parts.Text());
    const CliRun good = Check({folder.Path()});
    EXPECT_EQ(good.status, 0) << good.err.toStdString();
    EXPECT_TRUE(good.out.contains("DEC%1IMALS at address 21")) << good.out.toStdString();

    // Turning the Version text into x%1 makes the second load fail, which tests the error path
    // with the same kind of names.
    parts.identification.replace(QStringLiteral("<Version>1</Version>"),
                                 QStringLiteral("<Version>x%1</Version>"));
    folder.Write(QStringLiteral("PT%2-300.dsx"), parts.Text());
    const CliRun bad = Check({folder.Path()});
    EXPECT_NE(bad.status, 0);
    // Either stream may carry the error, so both are searched together.
    const QString error = QString::fromUtf8(bad.out + bad.err);
    EXPECT_TRUE(error.contains(QDir(folder.Path()).filePath(QStringLiteral("PT%2-300.dsx")) +
                               QStringLiteral(": line ")))
        << error.toStdString();
    EXPECT_TRUE(error.contains(QStringLiteral("x%1"))) << error.toStdString();
}

// What loads but is almost surely a mistake is named; the shipped descriptions have none of it.
TEST(CheckCommand, WarnsAboutAddressesThatWrapAndRegistersThatCollide) {
    // Each warning fires once. A at 65536 wraps to 0 and meets C there, -5 wraps to 65531, B
    // appears twice, and LO and ALSO_LO both sit at 8.
    DescriptionParts parts;
    parts.physical = RegisterElement("A", 65536) + RegisterElement("B", -5) +
                     RegisterElement("C", 0) + RegisterElement("B", 7) + RegisterElement("LO", 8) +
                     RegisterElement("ALSO_LO", 8);
    parts.virtuals = QStringLiteral(
        "<V><VirtualInformation><UniqueIdentifier>TWICE</UniqueIdentifier></VirtualInformation>"
        "<Composition><Concatenation><P>C</P><P>C</P></Concatenation></Composition></V>"
        "<V><VirtualInformation><UniqueIdentifier>SAME_WORD</UniqueIdentifier>"
        "</VirtualInformation><Composition><Concatenation><P>LO</P><P>ALSO_LO</P>"
        "</Concatenation></Composition></V>");
    DescriptionFolder folder;
    folder.Write(QStringLiteral("T-1.dsx"), parts.Text());
    const CliRun run = Check({folder.Path()});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QString out = QString::fromUtf8(run.out);
    // The first expected text pins the full form of file, line and element path with index R[1].
    // The rest are matched as fragments.
    for (const char* warning : {
             "T-1.dsx: line 7: "
             "Device/Registers/PhysicalRegisters/R[1]/PhysicalInformation/Address: "
             "address 65536 lies outside 0 to 65535 and is taken as 0",
             "address -5 lies outside 0 to 65535 and is taken as 65531",
             "T-1.dsx: registers A, C share address 0",
             "T-1.dsx: registers LO, ALSO_LO share address 8",
             "T-1.dsx: 2 registers have the identifier \"B\"; only the first is ever found",
             "T-1.dsx: virtual register \"TWICE\" names part \"C\" twice",
             "T-1.dsx: virtual register \"SAME_WORD\" has parts \"LO\" and \"ALSO_LO\" at the "
             "same address 8",
         })
        EXPECT_TRUE(out.contains(QString::fromUtf8(warning))) << warning << "\n"
                                                              << out.toStdString();

    // Each warning phrase is also searched in the output for the shipped folder, and a hit fails
    // with that phrase named.
    const CliRun shipped = Check({TestPaths::Source(QStringLiteral("data/descriptors"))});
    for (const char* text : {"lies outside", "share address", "registers have the identifier",
                             "twice", "at the same address"})
        EXPECT_FALSE(shipped.out.contains(text)) << text;
}
