#include "GuiTest.h"

#include "ChildLookup.h"
#include "TestPaths.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "ui/Dabout.h"
#include "ui/Dcommunication.h"
#include "ui/Dgenericdialog.h"
#include "ui/Doptions.h"
#include "ui/Ffeatures.h"
#include "ui/Fmain.h"
#include "ui/SerialPortList.h"
#include "ui/UserPrompts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolBar>
#include <exception>
#include <memory>

// Pictures of what a user sees, in English and in Portuguese, saved in the build folder's
// "screenshots" so that anyone can look at them after a test run.
namespace {

class ScreenshotsTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseShippedStrings();
        UseShippedDescriptors();
        QDir().mkpath(TestPaths::Bin(QStringLiteral("screenshots")));
    }

    // The search that the search page starts at once finds no port and talks to no device.
    [[nodiscard]] QString AbsentPort() const { return Folder(QStringLiteral("no-such-port")); }

    void Save(QWidget& widget, const QString& language, const QString& name) {
        QCoreApplication::processEvents();
        SaveScreenshot(widget, language + '-' + name);
    }

    void SaveDialog(QDialog& dialog, const QString& language, const QString& name) {
        UserPrompts::SetNextDialogHandler([&](QDialog& shown) { Save(shown, language, name); });
        UserPrompts::Exec(dialog);
    }

    void SaveBox(QWidget& window, UserPrompts::PromptKind kind, const QString& text,
                 const QString& language, const QString& name) {
        ASSERT_FALSE(text.isEmpty()) << name.toStdString();
        const std::unique_ptr<QMessageBox> box = UserPrompts::MakeMessageBox(&window, kind, text);
        box->show();
        Save(*box, language, name);
        box->close();
    }

    // What the general error handler shows for a description file cut short.
    QString DescriptionError() {
        WriteFile(QStringLiteral("broken/XT-9.dsx"),
                  "<?xml version=\"1.0\"?>\n<Device version=\"6\">\n  <Identification>\n");
        try {
            Cdevicedescriptioncontroller::ReadDescriptionFile(
                Folder(QStringLiteral("broken/XT-9.dsx")));
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

    void TakeAll(int languageNumber, const QString& language) {
        WriteFile(QStringLiteral("default.ini"),
                  QStringLiteral("[INTERFACE]\nLANGUAGE=%1\n[COMMUNICATION]\nPORT=%2\n")
                      .arg(languageNumber)
                      .arg(AbsentPort())
                      .toUtf8());
        SerialPortList::SetSystemPortsForTests(
            {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")});
        TFormMain window;
        window.show();
        Settle();
        Save(window, language, QStringLiteral("start"));
        window.ShowSearchPage();
        Settle();
        Save(window, language, QStringLiteral("features"));
        // The whole bar fits the window: no button hides behind the overflow arrow.
        EXPECT_LE(Child<QToolBar>(*window.FeaturesBar(), "ToolBar").sizeHint().width(),
                  window.width());

        TDialogAbout about(&window);
        SaveDialog(about, language, QStringLiteral("about"));
        TFormOptions options(&window);
        SaveDialog(options, language, QStringLiteral("options"));
        TFormConnectionParameters connection(&window);
        SaveDialog(connection, language, QStringLiteral("connection"));
        TDialog question(&window, 0, 1);
        question.SetTextIds(TextId::FeatureConfigure, TextId::AskWritePendingChanges,
                            TextId::ColumnParameter);
        SaveDialog(question, language, QStringLiteral("question"));
        TDialog prompt(&window, 1, 0);
        prompt.SetTextIds(TextId::FeatureWrite, TextId::PasswordMismatch, TextId::DevicePassword);
        prompt.SetInput(QStringLiteral("1234"));
        SaveDialog(prompt, language, QStringLiteral("prompt"));

        SaveBox(window, UserPrompts::PromptKind::Message,
                Ctranslationcontroller::GetString(TextId::NoSerialPortChosen), language,
                QStringLiteral("message"));
        SaveBox(window, UserPrompts::PromptKind::Warning,
                Ctranslationcontroller::GetString(TextId::AskFileOfAnotherVersion), language,
                QStringLiteral("warning"));
        SaveBox(window, UserPrompts::PromptKind::Error, DescriptionError(), language,
                QStringLiteral("error"));
        window.close();
    }
};

TEST_F(ScreenshotsTest, English) {
    TakeAll(1, QStringLiteral("en"));
}

TEST_F(ScreenshotsTest, Portuguese) {
    TakeAll(0, QStringLiteral("pt"));
}

// The connection dialog with a stored echo, in German and Spanish as well (English and
// Portuguese come with the other pictures): the fields of both groups start in one column,
// whichever label is the longest in the language.
TEST_F(ScreenshotsTest, ConnectionDialogLinesUpItsFieldsInEveryLanguage) {
    SerialPortList::SetSystemPortsForTests({QStringLiteral("/dev/ttyUSB0")});
    const char* const names[] = {"pt", "en", "es", "de"};
    for (int language = 0; language < 4; ++language) {
        LoadStrings(language);
        ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
        settings.echo = 1;
        Cconfigurationcontroller::SetConnectionSettings(settings);
        TFormConnectionParameters dialog(nullptr);
        UserPrompts::SetNextDialogHandler([&](QDialog& shown) {
            EXPECT_EQ(Child<QComboBox>(shown, "ComboEcho").currentText(),
                      Ctranslationcontroller::GetString(TextId::EchoOn));
            const int column = Child<QComboBox>(shown, "ComboPort").mapTo(&shown, QPoint()).x();
            for (const char* field : {"EditAddress", "EditTimeout"})
                EXPECT_EQ(Child<QLineEdit>(shown, field).mapTo(&shown, QPoint()).x(), column)
                    << names[language] << ' ' << field;
            if (language >= 2)
                Save(shown, QString::fromLatin1(names[language]), QStringLiteral("connection"));
        });
        UserPrompts::Exec(dialog);
    }
}

// The connection dialog on the network choice, in English and German, for a gateway and for a
// serial device server: the host and TCP port fields start in the column of the other fields.
TEST_F(ScreenshotsTest, ConnectionDialogOnTheNetworkChoice) {
    SerialPortList::SetSystemPortsForTests({QStringLiteral("/dev/ttyUSB0")});
    const std::pair<int, const char*> languages[] = {{1, "en"}, {3, "de"}};
    for (const auto& [language, name] : languages) {
        LoadStrings(language);
        ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
        settings.portName = QStringLiteral("tcp://192.168.10.20:502");
        Cconfigurationcontroller::SetConnectionSettings(settings);
        Cconfigurationcontroller::RememberNetworkPort(QStringLiteral("rtu+tcp://10.1.4.31:4001"));
        Cconfigurationcontroller::RememberNetworkPort(QStringLiteral("tcp://192.168.10.20:502"));
        TFormConnectionParameters dialog(nullptr);
        UserPrompts::SetNextDialogHandler([&, name = name](QDialog& shown) {
            const int column =
                Child<QComboBox>(shown, "ComboConnection").mapTo(&shown, QPoint()).x();
            EXPECT_EQ(Child<QComboBox>(shown, "ComboRecent").mapTo(&shown, QPoint()).x(), column)
                << name;
            for (const char* field : {"EditHost", "EditTcpPort", "EditTimeout"})
                EXPECT_EQ(Child<QLineEdit>(shown, field).mapTo(&shown, QPoint()).x(), column)
                    << name << ' ' << field;
            Save(shown, QString::fromLatin1(name), QStringLiteral("connection-network"));
            // A serial device server: its bit rate is the one line setting shown.
            Child<QComboBox>(shown, "ComboNetworkKind").setCurrentIndex(1);
            Child<QLineEdit>(shown, "EditTcpPort").setText(QStringLiteral("4001"));
            Save(shown, QString::fromLatin1(name), QStringLiteral("connection-rtu-over-tcp"));
        });
        UserPrompts::Exec(dialog);
    }
}

// The feature bar fits the start size of the window in every language.
TEST_F(ScreenshotsTest, FeatureBarFitsInEveryLanguage) {
    for (int language = 0; language < 4; ++language) {
        WriteFile(QStringLiteral("default.ini"),
                  QStringLiteral("[INTERFACE]\nLANGUAGE=%1\n[COMMUNICATION]\nPORT=%2\n")
                      .arg(language)
                      .arg(AbsentPort())
                      .toUtf8());
        TFormMain window;
        window.show();
        window.ShowSearchPage();
        Settle();
        EXPECT_LE(Child<QToolBar>(*window.FeaturesBar(), "ToolBar").sizeHint().width(),
                  window.width())
            << language;
        window.close();
    }
}

} // namespace
