/*
 * Runs each GUI test in its own temporary folder, which the program takes as its own folder, on
 * top of one application object that all tests in the process share. SetUp creates that
 * application if needed, points ApplicationFolder at the folder, resets process state and serial
 * ports, and starts scripting prompts. TearDown first lets pending events run, then undoes those
 * steps. The helpers fill the folder with shipped or fixture files, write single files, build
 * devices and change the port through the configuration controller.
 */
#include "GuiTest.h"

#include "TestPaths.h"
#include "communication/Ccommunicationcontroller.h"
#include "description/Device.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/ProcessState.h"
#include "interface/Cdescriptionscontroller.h"
#include "logic/Cregisterslogiccontroller.h"
#include "ui/BrevloApplication.h"
#include "ui/CurrentScreen.h"
#include "ui/SerialPortList.h"
#include "ui/UserPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QWidget>

namespace {

// The application is created on the first call and never deleted, so every test shares it. argc
// and argv are static because the Qt application object keeps referring to them for as long as it
// lives.
BrevloApplication& Application() {
    static int argc = 1;
    static char name[] = "gui_tests";
    static char* argv[] = {name, nullptr};
    static BrevloApplication* application = new BrevloApplication(argc, argv);
    return *application;
}

} // namespace

void GuiTest::SetUp() {
    Application();
    // QTemporaryDir makes its folder on construction. If that failed, the test stops here, before
    // the override can point at a folder that does not exist.
    ASSERT_TRUE(folder.isValid());
    ApplicationFolder::SetOverride(folder.path());
    ResetProcessStateForTests();
    // An empty list of system ports, so a test sees only the ports it sets itself.
    SerialPortList::SetSystemPortsForTests({});
    UserPrompts::BeginScript();
}

void GuiTest::TearDown() {
    // Deferred deletions and queued calls from the test's widgets run here, while prompts are
    // still scripted.
    Settle();
    UserPrompts::EndScript();
    SerialPortList::ResetForTests();
    Clogcontroller::SetSink(nullptr);
    ResetProcessStateForTests();
    ApplicationFolder::SetOverride(QString());
}

QString GuiTest::Folder(const QString& relative) const {
    // An empty relative path gives the folder itself. "strings" gives the strings folder inside
    // it.
    return relative.isEmpty() ? folder.path() : QDir(folder.path()).filePath(relative);
}

void GuiTest::CopyFolder(const QString& from, const QString& relativeTarget) {
    const QDir source(from);
    ASSERT_TRUE(source.exists()) << from.toStdString();
    QDir().mkpath(Folder(relativeTarget));
    // Only files directly in the source folder are copied, not subfolders. QFile::copy does not
    // overwrite, so a file that already exists in the target fails the test.
    QDirIterator files(from, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        ASSERT_TRUE(QFile::copy(path, QDir(Folder(relativeTarget)).filePath(files.fileName())));
    }
}

void GuiTest::UseShippedStrings() {
    CopyFolder(TestPaths::Bin(QStringLiteral("strings")), QStringLiteral("strings"));
}

void GuiTest::UseShippedDescriptors() {
    CopyFolder(TestPaths::Bin(QStringLiteral("descriptors")), QStringLiteral("descriptors"));
}

void GuiTest::WriteFile(const QString& relative, const QByteArray& content) {
    const QString path = Folder(relative);
    // Parent folders of a nested path are created first. The file is truncated on open and closed
    // when it goes out of scope.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

void GuiTest::LoadStrings(int language) {
    // The language files are loaded before the language is set.
    Ctranslationcontroller::LoadLanguageFiles();
    Cconfigurationcontroller::SetLanguage(language);
}

Device GuiTest::MakeDevice(std::uint16_t identifier, std::uint16_t version, std::uint16_t firmware,
                           std::uint16_t hardware, const QString& comercialName) {
    // The parameters arrive as firmware then hardware, but DeviceIdentification takes hardware
    // before firmware.
    return Device(DeviceIdentification(identifier, version, hardware, firmware),
                  About(QStringLiteral("product"), comercialName, QString()), QString(),
                  DeviceRegisters(), Communication());
}

void GuiTest::SetPort(const QString& port) {
    // Reads the current settings and changes only the port, so every other connection setting is
    // kept.
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    settings.portName = port;
    Cconfigurationcontroller::SetConnectionSettings(settings);
}

void GuiTest::SaveScreenshot(QWidget& widget, const QString& name) {
    // Written below the build folder instead of the temporary one, so the image outlives the test.
    const QString path = TestPaths::Bin(QStringLiteral("screenshots/") + name + ".png");
    QDir().mkpath(QFileInfo(path).path());
    EXPECT_TRUE(widget.grab().save(path)) << path.toStdString();
}

void GuiTest::Settle() {
    // processEvents alone does not deliver deleteLater requests, so they are sent explicitly.
    // Three rounds also let events posted while handling earlier ones run.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}
