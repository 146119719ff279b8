/*
 * A Google Test fixture that runs the communication controller against a scripted serial line,
 * where a simulated device at address 5 answers every request. SetUp clears process state, points
 * the application folder at the test binaries, loads the translations, sends the log to a
 * TextLogSink and stores fixed connection settings. It then wires the line's responder to the
 * device and installs a port factory. Every port the controller opens shares the one line, so its
 * written frames build up across operations for Sent() to decode. TearDown undoes these steps
 * before the members are destroyed.
 */
#pragma once

#include "ScriptedSerialPort.h"
#include "TestDevices.h"
#include "TestPaths.h"
#include "communication/Ccommunicationcontroller.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/ProcessState.h"
#include "interface/Cdescriptionscontroller.h"
#include "logic/Cregisterslogiccontroller.h"
#include "sim/SimulatedDevice.h"

#include <QStringList>
#include <gtest/gtest.h>

// The log's texts without their time stamps; "SEPARATOR" for a separator line.
class TextLogSink : public LogSink {
public:
    QStringList lines;
    [[nodiscard]] [[nodiscard]] LogPage VisiblePage() const override {
        return LogPage::Configuration;
    }
    void AppendToLog(const QString& entry) override {
        // An entry that begins with a line break is stored only as the marker, not as text.
        if (entry.startsWith('\n')) {
            lines << "SEPARATOR";
            return;
        }
        // The text after the first " - " is kept, minus its last character.
        const int dash = entry.indexOf(QStringLiteral(" - "));
        lines << entry.mid(dash + 3).chopped(1);
    }
    void ProcessPendingEvents() override {}
    void ShowMessage(const QString&) override {}
};

// The controller against a scripted line on which a SimulatedDevice answers.
class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Cleared before anything is set, so state left by an earlier test cannot change this one.
        ResetProcessStateForTests();
        ApplicationFolder::SetOverride(TestPaths::Bin());
        Ctranslationcontroller::LoadLanguageFiles();
        Clogcontroller::SetSink(&log);
        ConnectionSettings settings;
        settings.portName = "ttyTEST";
        settings.baudIndex = 3;
        settings.dataBitsIndex = 3;
        settings.parityIndex = 2;
        settings.timeout = 300;
        settings.slaveAddress = 5;
        settings.echo = 2; // a line known not to echo: the writes need no look at it first
        Cconfigurationcontroller::SetConnectionSettings(settings);
        // The line hears the simulator's echo bytes followed by its reply, as one answer to the
        // request.
        line->responder = [this](const Bytes& request) -> std::optional<Bytes> {
            const SimulatorAnswer answer = device.Handle(request);
            Bytes bytes = answer.echo;
            bytes.insert(bytes.end(), answer.reply.begin(), answer.reply.end());
            return bytes;
        };
        // Each port made here captures the same shared line, so every open, write and read in a
        // test lands on `line`.
        Ccommunicationcontroller::SetSerialPortFactory(
            [this] { return std::make_unique<ScriptedSerialPort>(line); });
    }
    void TearDown() override {
        // The sink is unhooked before the fixture's `log` member is destroyed.
        Ccommunicationcontroller::ResetForTests();
        Clogcontroller::SetSink(nullptr);
        ApplicationFolder::SetOverride(QString());
        ResetProcessStateForTests();
    }

    static QString S(StringsList::String id) { return Ctranslationcontroller::GetString(id); }

    // Codes of the frames sent, as "slave:code:address".
    QStringList Sent() const {
        QStringList frames;
        // Byte 0 is the slave, byte 1 the function, and bytes 2 and 3 the big-endian start
        // address: 05 03 00 02 becomes "5:3:2".
        for (const Bytes& frame : line->written)
            frames << QStringLiteral("%1:%2:%3")
                          .arg(frame[0])
                          .arg(frame[1])
                          .arg((frame[2] << 8) | frame[3]);
        return frames;
    }

    std::shared_ptr<ScriptedLine> line = std::make_shared<ScriptedLine>();
    // Address 5 is the one stored as `slaveAddress` in SetUp, so the device answers the
    // controller's requests.
    SimulatedDevice device{5};
    TextLogSink log;
};
