#pragma once

#include "ChildProcess.h"

#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

// brevlo-sim serving a shipped description behind a symbolic link in a temporary folder, and
// brevlo-cli run against it as a separate program. The line options are always given, so a
// default.ini that other tests leave beside the programs changes nothing.
class CliSimulatorFixture : public ::testing::Test {
protected:
    struct Run {
        int status = -1;
        QString output;
    };

    // Starts the simulator with the description (a file name under descriptors/) and options.
    void StartSimulator(const QStringList& options, const QString& description = "PT-300.dsx");
    // brevlo-cli with arguments, then --port and the line options unless lineOptions is false.
    Run Cli(const QStringList& arguments, bool lineOptions = true);
    // A copy of brevlo-cli in the temporary folder, beside the shipped descriptions and
    // languages and a default.ini of its own holding settingsText; returns its path.
    QString ProgramWithSettings(const QString& settingsText);
    // The JSON document a --json run printed.
    static QJsonObject Json(const Run& run);

    QTemporaryDir folder;
    QString link;
    std::unique_ptr<ChildProcess> simulator;
};
