#include "CliSimulatorFixture.h"

#include "TestPaths.h"

#include <QFile>
#include <QTextStream>

namespace {

using CliIdentifyTest = CliSimulatorFixture;

// A copy of brevlo-cli in a folder of its own reads the default.ini beside it: the port and
// address come from there when the command line does not give them.
TEST_F(CliIdentifyTest, TheSettingsBesideTheProgramNameThePort) {
    StartSimulator({"--slave", "7"});
    const QString program =
        ProgramWithSettings("[INTERFACE]\nLANGUAGE=1\n[COMMUNICATION]\nPORT=" + link +
                            "\nBAUDRATE=7\nDATABITS=3\nPARITY=2\nSTOPBITS=1\nTIMEOUT=300\n"
                            "ADDRESS=7\n");

    ChildProcess found(program, {"identify"});
    const QString output = found.ReadAll();
    EXPECT_EQ(found.Wait(), 0);
    EXPECT_EQ(output, "Device recognized.\nPT-300\tPT-300 Pressure Transmitter\n"
                      "identifier 0x0300, version 1, hardware 2, firmware 0x0105\n");

    // The command line wins over the file: nobody answers at address 3.
    ChildProcess elsewhere(program, {"identify", "--address", "3", "--json", "--timeout", "0"});
    Run run;
    run.output = elsewhere.ReadAll();
    run.status = elsewhere.Wait();
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(Json(run)["ok"].toBool());
    // The reason names the slave and the rate tried.
    EXPECT_EQ(Json(run)["error"].toString(),
              "No communication. Check the connection and the communication settings. No "
              "answer from slave 3 at 115200 bit/s.");
}

TEST_F(CliIdentifyTest, TheModelFoundInJson) {
    StartSimulator({});
    const Run run = Cli({"identify", "--json"});
    EXPECT_EQ(run.status, 0);
    const QJsonObject device = Json(run)["device"].toObject();
    EXPECT_EQ(device["productName"].toString(), "PT-300");
    EXPECT_EQ(device["identifier"].toInt(), 0x0300);
    EXPECT_EQ(device["firmwareVersion"].toInt(), 0x0105);
}

TEST_F(CliIdentifyTest, BadOptionsAreRefusedBeforeTheLineIsTouched) {
    StartSimulator({});
    for (const QStringList& arguments :
         {QStringList{"identify", "--baud", "1000"}, QStringList{"identify", "--parity", "high"},
          QStringList{"identify", "--stop-bits", "3"}, QStringList{"identify", "--address", "0"},
          QStringList{"identify", "--password", "12a"}, QStringList{"identify", "--timeout"}}) {
        const Run run = Cli(arguments, false);
        EXPECT_EQ(run.status, 2) << arguments.join(' ').toStdString();
    }
}

} // namespace
