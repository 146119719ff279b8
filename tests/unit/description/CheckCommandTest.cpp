#include "TestPaths.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
struct CliRun {
    int status;
    QByteArray out;
    QByteArray err;
};

CliRun Check(const QStringList& arguments) {
    QProcess process;
    process.start(TestPaths::Bin(QStringLiteral("brevlo-cli")),
                  QStringList{QStringLiteral("check")} + arguments);
    EXPECT_TRUE(process.waitForFinished(-1));
    return {process.exitCode(), process.readAllStandardOutput(), process.readAllStandardError()};
}
} // namespace

TEST(CheckCommand, PrintsTheSampleModelWithItsRules) {
    const CliRun run = Check({TestPaths::Source(QStringLiteral("data/descriptors"))});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    const QString out = QString::fromUtf8(run.out);
    EXPECT_TRUE(out.contains(QStringLiteral("PT-300 (PT-300 Pressure Transmitter)")));
    EXPECT_TRUE(out.contains(QStringLiteral("PASSWORD at address 345")));
    EXPECT_TRUE(out.contains(QStringLiteral("\n         IF OUTPUT_MODE <> 2\n")));
}

TEST(CheckCommand, JsonListsEveryRegister) {
    const CliRun run =
        Check({QStringLiteral("--json"), TestPaths::Source(QStringLiteral("data/descriptors"))});
    EXPECT_EQ(run.status, 0);
    const QJsonArray devices =
        QJsonDocument::fromJson(run.out).object().value(QStringLiteral("devices")).toArray();
    ASSERT_FALSE(devices.isEmpty());
    QJsonArray registers;
    for (const auto& device : devices)
        for (const auto& entry : device.toObject().value(QStringLiteral("registers")).toArray())
            registers.append(entry);
    ASSERT_FALSE(registers.isEmpty());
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
