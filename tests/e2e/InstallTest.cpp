/*
 * Installs the build into a temporary prefix with cmake and checks the result. The listed
 * programs, descriptions, texts and desktop files must exist, and no settings file may be
 * installed. The desktop entry's Exec and Icon lines must name absolute paths under the prefix.
 * The installed command-line tool's check must exit 0 and mention PT-300.
 */
#include "ChildProcess.h"
#include "TestPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// "cmake --install" of this build into a fresh folder gives a folder that runs by itself: the
// programs find their descriptions and texts beside them, and the desktop entry points at it.
TEST(InstallTest, TheInstalledFolderRunsByItself) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    // The folder containing TestPaths::Bin() is the one handed to cmake as the build folder.
    const QString buildFolder = QFileInfo(TestPaths::Bin()).dir().absolutePath();
    ChildProcess install("cmake", {"--install", buildFolder, "--prefix", prefix.path()});
    // The log is read before Wait so it can be printed when the exit code is not 0; both steps
    // allow up to two minutes.
    const QString log = install.ReadAll(120000);
    ASSERT_EQ(install.Wait(120000), 0) << log.toStdString();

    const QDir folder(prefix.path());
    for (const char* file :
         {"brevlo", "brevlo-cli", "brevlo-sim", "descriptors/PT-300.dsx", "descriptors/PT-300.isx",
          "strings/english.lsx", "images/generic.bmp", "README.md",
          "share/icons/hicolor/256x256/apps/brevlo.png", "share/applications/brevlo.desktop"})
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(file))) << file;
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("default.ini")))
        << "the settings are the user's: the program writes them on first close";

    QFile entry(folder.filePath("share/applications/brevlo.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    // Exec quotes the program path and Icon does not; both must match the prefix exactly, so an
    // entry pointing anywhere else fails.
    EXPECT_TRUE(text.contains("\nExec=\"" + prefix.path() + "/brevlo\"\n")) << text.toStdString();
    EXPECT_TRUE(
        text.contains("\nIcon=" + prefix.path() + "/share/icons/hicolor/256x256/apps/brevlo.png\n"))
        << text.toStdString();

    // Runs the installed copy rather than the built one, so it must find its descriptions beside
    // itself.
    ChildProcess check(folder.filePath("brevlo-cli"), {"check"});
    const QString checked = check.ReadAll();
    EXPECT_EQ(check.Wait(), 0) << checked.toStdString();
    EXPECT_TRUE(checked.contains("PT-300")) << checked.toStdString();
}

} // namespace
