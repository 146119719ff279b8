#pragma once

#include "SimulatorThread.h"

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>

class TFormMain;
class TFrameConfiguration;
class TFrameSearch;

// The program's window with the shipped descriptions, strings and pictures in a folder of its
// own, talking to the simulated device on a pseudo-terminal. Every prompt is scripted.
class PagesAgainstSimulator : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The simulator becomes the model of a shipped description ("PT-300"), with the values of
    // its sample configuration where there is one, then the overrides (address to value).
    void LoadModel(const QString& model, const std::map<uint16_t, uint16_t>& overrides = {});
    // The window, opened on its start page.
    void OpenWindow();
    // Extra time allowed for an answer; a silent device costs three of them per register.
    static void SetTimeout(int milliseconds);
    static void Settle();

    // The search page, with its search run; then the configuration page of the device found.
    TFrameSearch* ShowSearchPage();
    TFrameConfiguration* ShowConfigurationPage();
    // The window opened on the configuration page of the model (as LoadModel), found by the
    // search as a user finds it.
    TFrameConfiguration* OpenOnConfigurationPage(const QString& model);
    TFrameSearch* SearchPage() const;
    TFrameConfiguration* ConfigurationPage() const;

    QString Folder(const QString& relative = QString()) const;

    QTemporaryDir folder;
    // Served on its pseudo-terminal and, for the pages over a network port, on 127.0.0.1.
    SimulatorThread simulator{1, 0, true};
    std::unique_ptr<TFormMain> window;
};

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
