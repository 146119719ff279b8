#pragma once

#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ostream>

class Device;
class QWidget;

// Base of the GUI tests: a real application object on the offscreen platform, a fresh program
// folder (settings, strings, descriptors) per test, every controller reset, and all prompts
// scripted so that nothing waits for a person.
class GuiTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    [[nodiscard]] QString Folder(const QString& relative = QString()) const;
    // The language files the program ships, copied into the test's folder.
    void UseShippedStrings();
    // The device and interface descriptions the program ships.
    void UseShippedDescriptors();
    void CopyFolder(const QString& from, const QString& relativeTarget);
    void WriteFile(const QString& relative, const QByteArray& content);
    // Loads the folder's language files and activates a language.
    void LoadStrings(int language);

    static Device MakeDevice(std::uint16_t identifier, std::uint16_t version,
                             std::uint16_t firmware, std::uint16_t hardware,
                             const QString& comercialName);
    static void SetPort(const QString& port);
    // Lets queued calls and deferred deletions run.
    static void Settle();
    // Saves what the widget shows as screenshots/NAME.png in the build folder, for people to
    // look at after a run.
    static void SaveScreenshot(QWidget& widget, const QString& name);

    QTemporaryDir folder;
};

// Readable failure messages for texts.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
