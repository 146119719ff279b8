/*
 * Gives each test a temporary application folder holding copies of the built strings, descriptors
 * and images, plus a default.ini whose port is the simulator's pseudo-terminal. SetUp points the
 * application folder there and resets process state before prompts are scripted. Tests then load a
 * model into the simulator, open the main window and move through the search and configuration
 * pages, with a Settle after each step so widgets are inspected only after their events have run.
 * TearDown undoes SetUp in reverse order.
 */
#include "PagesAgainstSimulator.h"

#include "TestPaths.h"
#include "communication/Ccommunicationcontroller.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/ProcessState.h"
#include "interface/Cdescriptionscontroller.h"
#include "logic/Cregisterslogiccontroller.h"
#include "sim/DeviceModel.h"
#include "ui/BrevloApplication.h"
#include "ui/CurrentScreen.h"
#include "ui/Fconfiguration.h"
#include "ui/Fmain.h"
#include "ui/Fsearch.h"
#include "ui/UserPrompts.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// The arguments are static so they stay valid for as long as the application object, which is
// created on the first call only and never deleted, so every test in the process shares it.
void Application() {
    static int argc = 1;
    static char name[] = "e2e_tests";
    static char* argv[] = {name, nullptr};
    static BrevloApplication* application = new BrevloApplication(argc, argv);
    Q_UNUSED(application);
}

// Copies only the files directly inside the folder, not subfolders; QFile::copy does not overwrite
// an existing target, and a missing source folder just yields an empty target.
void CopyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator files(from, QDir::Files);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile::copy(path, QDir(to).filePath(files.fileName()));
    }
}

// Called from both SetUp and TearDown, so each test starts and ends with fresh process state.
void ResetControllers() {
    ResetProcessStateForTests();
}

} // namespace

// The application object must exist before any other step; the data files and default.ini are in
// place before the folder override and the reset, so anything read afterwards from the application
// folder finds them.
void PagesAgainstSimulator::SetUp() {
    Application();
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(simulator.IsRunning()) << simulator.Error().toStdString();
    for (const QString& data :
         {QStringLiteral("strings"), QStringLiteral("descriptors"), QStringLiteral("images")})
        CopyFolder(TestPaths::Bin(data), Folder(data));
    // English; changes are asked about when a screen is left; no save offer.
    QFile settings(Folder(QStringLiteral("default.ini")));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write(QStringLiteral("[INTERFACE]\nAUTOWRITE=2\nAUTOSAVE=2\nLANGUAGE=1\n"
                                  "[COMMUNICATION]\nPORT=%1\nBAUDRATE=7\nDATABITS=3\nPARITY=2\n"
                                  "STOPBITS=0\nTIMEOUT=5000\nADDRESS=1\n")
                       .arg(simulator.PortPath())
                       .toUtf8());
    settings.close();
    // Cleared again with an empty string in TearDown.
    ApplicationFolder::SetOverride(folder.path());
    ResetControllers();
    // Scripting begins before any window exists, so prompts raised while pages open are scripted
    // too.
    UserPrompts::BeginScript();
}

// The window is closed and released before Settle so its deferred deletions run while the prompt
// script and state are still set.
void PagesAgainstSimulator::TearDown() {
    if (window) {
        window->close();
        window.reset();
    }
    Settle();
    UserPrompts::EndScript();
    Clogcontroller::SetSink(nullptr);
    ResetControllers();
    ApplicationFolder::SetOverride(QString());
}

// An empty argument gives the folder itself; "default.ini" gives that file inside it.
QString PagesAgainstSimulator::Folder(const QString& relative) const {
    return relative.isEmpty() ? folder.path() : QDir(folder.path()).filePath(relative);
}

// A failed ASSERT returns only from this function, so callers such as OpenOnConfigurationPage
// carry on after it; the sample values are passed only when their file exists, otherwise an empty
// path.
void PagesAgainstSimulator::LoadModel(const QString& model,
                                      const std::map<uint16_t, uint16_t>& overrides) {
    const Device description = Cdevicedescriptioncontroller::ReadDescriptionFile(
        TestPaths::Bin(QStringLiteral("descriptors/%1.dsx").arg(model)));
    const QString values = TestPaths::Source(QStringLiteral("tools/sim/samples/%1.cfg").arg(model));
    QString error;
    ASSERT_TRUE(DeviceModel::Load(simulator.Device(), description,
                                  QFile::exists(values) ? values : QString(), overrides, &error))
        << error.toStdString();
}

void PagesAgainstSimulator::OpenWindow() {
    window = std::make_unique<TFormMain>();
    window->show();
    Settle();
}

// Reads the stored settings and writes them back with only the timeout changed, so the port and
// line settings stay.
void PagesAgainstSimulator::SetTimeout(int milliseconds) {
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    settings.timeout = milliseconds;
    Cconfigurationcontroller::SetConnectionSettings(settings);
}

// processEvents does not deliver DeferredDelete outside an event loop, so each round sends those
// first; three rounds let events posted by handlers of an earlier round run too.
void PagesAgainstSimulator::Settle() {
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

// Settle runs before the current page is read so the page switch has taken effect; the result is
// null when the current page is of another type.
TFrameSearch* PagesAgainstSimulator::ShowSearchPage() {
    window->ShowSearchPage();
    Settle();
    return SearchPage();
}

TFrameConfiguration* PagesAgainstSimulator::ShowConfigurationPage() {
    window->ShowConfigurationPage();
    Settle();
    return ConfigurationPage();
}

TFrameConfiguration* PagesAgainstSimulator::OpenOnConfigurationPage(const QString& model) {
    LoadModel(model);
    OpenWindow();
    ShowSearchPage();
    return ShowConfigurationPage();
}

// qobject_cast gives nullptr when the current page is not a search page; the window must already
// be open.
TFrameSearch* PagesAgainstSimulator::SearchPage() const {
    return qobject_cast<TFrameSearch*>(window->CurrentPage());
}

TFrameConfiguration* PagesAgainstSimulator::ConfigurationPage() const {
    return qobject_cast<TFrameConfiguration*>(window->CurrentPage());
}
