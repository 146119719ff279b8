/*
 * Drives the application's dialogs (connection parameters, options, about and the generic TDialog)
 * as a user would and checks what they show and what they store. Each dialog is shown with
 * UserPrompts::Exec, and a handler prepared just before works on it while it is modal; Run wraps
 * this pair. The tests then compare the dialog result, the messages the prompts collected and the
 * settings held by Cconfigurationcontroller. The system serial port list is replaced with a fixed
 * list, so the tests do not depend on the ports the machine has. Table-driven cases rebuild the
 * dialog for each case, and each case takes its messages so that none carry over.
 */
#include "BrevloVersion.h"
#include "GuiTest.h"

#include "ChildLookup.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "interface/Cdescriptionscontroller.h"
#include "interface/InterfaceStructure.h"
#include "ui/Dabout.h"
#include "ui/Dcommunication.h"
#include "ui/Dgenericdialog.h"
#include "ui/Doptions.h"
#include "ui/Fmain.h"
#include "ui/Fstart.h"
#include "ui/SerialPortList.h"
#include "ui/UserPrompts.h"

#include <array>

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>

using Ctranslationcontroller::GetString;

namespace {

class DialogsTest : public GuiTest {
protected:
    // The shipped string tables are loaded with language 1, which the later tests treat as English
    // when they pick their expected texts.
    void SetUp() override {
        GuiTest::SetUp();
        UseShippedStrings();
        LoadStrings(1);
    }

    // Shows the dialog through the prompt seam and lets body work on it while it is shown.
    template <typename Dialog, typename Body> int Run(Dialog& dialog, Body body) {
        // The handler serves only the next dialog shown. It casts the QDialog back to the dialog's
        // own type so that body can reach the members. body is captured by reference; it stays
        // alive until Exec returns, which is after the handler has run. Run returns the dialog's
        // exec result.
        UserPrompts::SetNextDialogHandler(
            [&body](QDialog& shown) { body(static_cast<Dialog&>(shown)); });
        return UserPrompts::Exec(dialog);
    }
};

// --- connection parameters --------------------------------------------------------------

// The default of a fresh installation is two stop bits: the list once offered only "1", so
// OK on a first start asked for the stop bits.
TEST_F(DialogsTest, FirstStartOffersOneAndTwoStopBitsWithTwoChosenAndStoresTheTypedAddress) {
    // The test sees only the two listed ports, whatever the machine has.
    SerialPortList::SetSystemPortsForTests(
        {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyUSB0")});
    Cconfigurationcontroller::LoadSettings(); // no default.ini: the defaults
    TFormConnectionParameters dialog(nullptr);
    const int result = Run(dialog, [](TFormConnectionParameters& shown) {
        EXPECT_EQ(Child<QComboBox>(shown, "ComboPort").currentText(), QStringLiteral("/dev/ttyS0"));
        // ComboSecondBits is the bit rate list (a later test finds BitsPerSecond as its accessible
        // name); a fresh installation shows 115200.
        EXPECT_EQ(Child<QComboBox>(shown, "ComboSecondBits").currentText(),
                  QStringLiteral("115200"));
        EXPECT_EQ(Child<QComboBox>(shown, "ComboDataBits").currentText(), QStringLiteral("8"));
        EXPECT_EQ(Child<QComboBox>(shown, "ComboParity").currentText(),
                  GetString(TextId::ParityNone));
        const QComboBox& stopBits = Child<QComboBox>(shown, "ComboStopBits");
        // Two stop bit items, "1" first, with "2" selected, so OK on a first start needs no choice
        // from the user.
        ASSERT_EQ(stopBits.count(), 2);
        EXPECT_EQ(stopBits.itemText(0), QStringLiteral("1"));
        EXPECT_EQ(stopBits.currentText(), QStringLiteral("2"));
        EXPECT_EQ(Child<QComboBox>(shown, "ComboEcho").currentText(), GetString(TextId::EchoAuto));
        EXPECT_EQ(Child<QLineEdit>(shown, "EditAddress").text(), QStringLiteral("1"));
        EXPECT_EQ(Child<QLineEdit>(shown, "EditTimeout").text(), QStringLiteral("300"));
        Child<QComboBox>(shown, "ComboPort").setCurrentIndex(1);
        Child<QLineEdit>(shown, "EditAddress").selectAll();
        // The address field takes digits only: typing "37x" over the selected "1" leaves "37".
        QTest::keyClicks(&Child<QLineEdit>(shown, "EditAddress"), QStringLiteral("37x"));
        EXPECT_EQ(Child<QLineEdit>(shown, "EditAddress").text(), QStringLiteral("37"));
        QTest::mouseClick(&Child<QPushButton>(shown, "ButtonOk"), Qt::LeftButton);
    });
    // No message was raised, so every check passed with the defaults and the typed address.
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
    const ConnectionSettings stored = Cconfigurationcontroller::GetConnectionSettings();
    // Settings are stored as item positions: 115200 is stored as index 7, "2" stop bits as index 1
    // of {"1", "2"}, and None parity as index 2 because the parity list reads Even, Odd, None.
    EXPECT_EQ(stored.portName, QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(stored.baudIndex, 7);
    EXPECT_EQ(stored.dataBitsIndex, 3);
    EXPECT_EQ(stored.parityIndex, 2);
    EXPECT_EQ(stored.stopBits, 1);
    EXPECT_EQ(stored.timeout, 300);
    EXPECT_EQ(stored.slaveAddress, 37);
    EXPECT_EQ(stored.echo, 0);
}

TEST_F(DialogsTest, ConnectionChecksComeInOrderWithTheirMessages) {
    // One check per case; address defaults to "1", so only the cases that set it test the address.
    struct Case {
        const char* name;
        QStringList ports;
        ConnectionSettings stored;
        QString timeout;
        StringsList::String message;
        QString address = QStringLiteral("1");
    };
    const ConnectionSettings valid{QStringLiteral("/dev/ttyS0"), 3, 3, 0, 0, 500, 1};
    // Each stored setting is the valid record with one lambda's change, so the case shows which
    // stored value the dialog refuses.
    auto with = [&valid](auto change) {
        ConnectionSettings settings = valid;
        change(settings);
        return settings;
    };
    const QStringList ports{QStringLiteral("/dev/ttyS0")};
    // A stored index that has no item leaves that list without a choice, and OK asks for it. The
    // cases also fix the order of the checks: data bits before the address, the address before the
    // timeout, and the bit rate before the stop bits. The valid addresses exclude 0 and 248; an
    // empty address, and a timeout that is empty or too big for an int, are refused too.
    const Case cases[] = {
        {"no ports at all",
         {},
         with([this](auto& s) { s.portName = Folder(QStringLiteral("absent")); }),
         QStringLiteral("500"),
         TextId::ChooseSerialPort},
        {"256000 bit/s has no item", ports, with([](auto& s) { s.baudIndex = 8; }),
         QStringLiteral("500"), TextId::ChooseBitsPerSecond},
        {"7 data bits have no item", ports, with([](auto& s) { s.dataBitsIndex = 2; }),
         QStringLiteral("500"), TextId::ChooseDataBits},
        {"mark parity has no item", ports, with([](auto& s) { s.parityIndex = 3; }),
         QStringLiteral("500"), TextId::ChooseParity},
        {"address 0", ports, valid, QStringLiteral("500"), TextId::AddressOutOfRange,
         QStringLiteral("0")},
        {"address 248 is reserved", ports, valid, QStringLiteral("500"), TextId::AddressOutOfRange,
         QStringLiteral("248")},
        {"empty address", ports, valid, QStringLiteral("500"), TextId::AddressOutOfRange,
         QString()},
        {"data bits come before the address", ports, with([](auto& s) { s.dataBitsIndex = 4; }),
         QStringLiteral("500"), TextId::ChooseDataBits, QStringLiteral("0")},
        {"the address comes before the timeout", ports, valid, QString(), TextId::AddressOutOfRange,
         QStringLiteral("999")},
        {"empty timeout", ports, valid, QString(), TextId::TimeoutNotValid},
        {"timeout beyond an integer", ports, valid, QStringLiteral("99999999999"),
         TextId::TimeoutNotValid},
        // The first failing check is the one reported.
        {"baud and stop bits both missing", ports, with([](auto& s) {
             // Both stored values lack items; only the bit rate message is expected, so the check
             // stops at the first failure.
             s.baudIndex = 9;
             s.stopBits = 2;
         }),
         QString(), TextId::ChooseBitsPerSecond},
    };
    // The port list, the stored settings and the dialog are rebuilt for each case, so one case
    // cannot affect the next.
    for (const Case& test : cases) {
        SerialPortList::SetSystemPortsForTests(test.ports);
        Cconfigurationcontroller::SetConnectionSettings(test.stored);
        TFormConnectionParameters dialog(nullptr);
        Run(dialog, [&test](TFormConnectionParameters& shown) {
            Child<QLineEdit>(shown, "EditAddress").setText(test.address);
            Child<QLineEdit>(shown, "EditTimeout").setText(test.timeout);
            Child<QPushButton>(shown, "ButtonOk").click();
        });
        // Exactly one message is expected per case, and the stored settings are unchanged, so a
        // refused OK stores nothing.
        EXPECT_EQ(UserPrompts::TakeMessages(), QStringList{GetString(test.message)}) << test.name;
        EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings(), test.stored) << test.name;
    }
}

// The network choice: host and TCP port typed in, the kind chosen; what is stored is the port
// name every operation takes. A wrong host or a missing port keeps the dialog open.
TEST_F(DialogsTest, TheNetworkChoiceStoresTheTypedHostAndPortAsAPortName) {
    // The dialog starts from serial settings each time, so the network choice has to be made by
    // key inside each case.
    SerialPortList::SetSystemPortsForTests({QStringLiteral("/dev/ttyS0")});
    const ConnectionSettings serial{QStringLiteral("/dev/ttyS0"), 3, 3, 0, 0, 500, 1};
    struct Case {
        const char* name;
        int kind; // 0 Modbus TCP, 1 RTU over TCP
        QString host;
        QString port;
        QString name_; // the port name the fields make
        bool accepted;
    };
    const Case cases[] = {
        {"a gateway at its default port", 0, "10.0.0.5", "", "tcp://10.0.0.5", true},
        {"a serial device server", 1, "gw-1.plant", "4001x", "rtu+tcp://gw-1.plant:4001", true},
        {"an IPv6 gateway", 0, "fd00::5", "1502", "tcp://[fd00::5]:1502", true},
        {"a server without its port", 1, "10.0.0.7", "", "rtu+tcp://10.0.0.7", false},
        {"a host that is no name", 0, "bad..host", "502", "tcp://bad..host:502", false},
        {"a port beyond 65535", 0, "10.0.0.5", "70000", "tcp://10.0.0.5:70000", false},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        Cconfigurationcontroller::SetConnectionSettings(serial);
        TFormConnectionParameters dialog(nullptr);
        const int result = Run(dialog, [&test](TFormConnectionParameters& shown) {
            QComboBox& connection = Child<QComboBox>(shown, "ComboConnection");
            QLineEdit& host = Child<QLineEdit>(shown, "EditHost");
            QLineEdit& port = Child<QLineEdit>(shown, "EditTcpPort");
            // Stored serial settings open the dialog on the serial choice, with the port list
            // shown and the host field hidden.
            EXPECT_EQ(connection.currentText(), GetString(TextId::ConnectionSerialPort));
            EXPECT_FALSE(host.isVisible());
            EXPECT_TRUE(Child<QComboBox>(shown, "ComboPort").isVisible());
            connection.setFocus();
            // Key_Down moves the connection list to the network item, which swaps which rows are
            // visible.
            QTest::keyClick(&connection, Qt::Key_Down);
            EXPECT_EQ(connection.currentText(), GetString(TextId::ConnectionNetwork));
            EXPECT_TRUE(host.isVisible());
            EXPECT_FALSE(Child<QComboBox>(shown, "ComboPort").isVisible());
            Child<QComboBox>(shown, "ComboNetworkKind").setCurrentIndex(test.kind);
            QTest::keyClicks(&host, test.host);
            QTest::keyClicks(&port, test.port);
            QTest::mouseClick(&Child<QPushButton>(shown, "ButtonOk"), Qt::LeftButton);
            // A refused OK leaves the dialog open. reject ends its modal loop, since otherwise
            // Exec would not return.
            if (shown.isVisible())
                shown.reject();
        });
        if (!test.accepted) {
            EXPECT_NE(result, QDialog::Accepted);
            // The message names the refused port name, which the fields build the same way as for
            // an accepted one.
            EXPECT_EQ(UserPrompts::TakeMessages(),
                      QStringList{GetString(TextId::NetworkAddressInvalid)
                                      .replace(QStringLiteral("[PARAM]"), test.name_)});
            EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings(), serial);
            continue;
        }
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
        // Only the port name differs from the serial settings; every other stored value is kept.
        ConnectionSettings expected = serial;
        expected.portName = test.name_;
        EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings(), expected);
    }
}

// On the network only the rows that count are shown: a gateway's line settings are its own, and
// of a serial device server's only the bit rate sets the link's waits. Choosing the kind by key
// changes the rows; a line setting the dialog cannot show (mark parity, 256000 bit/s) is kept
// on OK where its row is hidden, and asked for where it is shown.
TEST_F(DialogsTest, TheNetworkChoiceShowsOnlyTheLineSettingsThatCount) {
    SerialPortList::SetSystemPortsForTests({QStringLiteral("/dev/ttyS0")});
    // The rows are listed in the order of Case::shown.
    static const char* const lineRows[] = {"ComboSecondBits", "ComboDataBits", "ComboParity",
                                           "ComboStopBits", "ComboEcho"};
    struct Case {
        const char* name;
        int connection; // 0 serial port, 1 network
        int kind;       // 0 Modbus TCP, 1 RTU over TCP
        std::array<bool, 5> shown;
        StringsList::String title;
        StringsList::String rateLabel;
        bool acceptedWithSettingsItCannotShow;
    };
    // Serial shows all five line rows, Modbus TCP shows none of them, and RTU over TCP shows only
    // the bit rate and echo rows. Only Modbus TCP hides the bit rate row whose list lacks the
    // stored rate, so only that case is accepted.
    const Case cases[] = {
        {"serial port",
         0,
         0,
         {true, true, true, true, true},
         TextId::SerialPortSettings,
         TextId::BitsPerSecond,
         false},
        {"Modbus TCP",
         1,
         0,
         {false, false, false, false, false},
         TextId::NetworkSettings,
         TextId::BitsPerSecond,
         true},
        {"RTU over TCP",
         1,
         1,
         {true, false, false, false, true},
         TextId::NetworkSettings,
         TextId::ServerBitRate,
         false},
    };
    // Language 1 and language 3 are both checked, so the layout check below meets two different
    // widths of the bit rate label.
    for (const int language : {1, 3}) {
        LoadStrings(language);
        for (const Case& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (language == 1 ? " en" : " de"));
            // 256000 bit/s and mark parity: stored by hand, offered by no list.
            const ConnectionSettings stored{QStringLiteral("/dev/ttyS0"), 8, 3, 3, 1, 500, 1, 2};
            Cconfigurationcontroller::SetConnectionSettings(stored);
            TFormConnectionParameters dialog(nullptr);
            const int result = Run(dialog, [&test](TFormConnectionParameters& shown) {
                QComboBox& connection = Child<QComboBox>(shown, "ComboConnection");
                connection.setFocus();
                if (test.connection == 1)
                    QTest::keyClick(&connection, Qt::Key_Down);
                QComboBox& kind = Child<QComboBox>(shown, "ComboNetworkKind");
                kind.setFocus();
                // The kind list gets focus in every case, but Key_Down is pressed only to choose
                // RTU over TCP.
                if (test.kind == 1)
                    QTest::keyClick(&kind, Qt::Key_Down);
                for (size_t row = 0; row < test.shown.size(); ++row)
                    EXPECT_EQ(Child<QComboBox>(shown, lineRows[row]).isVisible(), test.shown[row])
                        << lineRows[row];
                EXPECT_EQ(Child<QGroupBox>(shown, "GroupSerial").title(), GetString(test.title));
                EXPECT_EQ(Child<QComboBox>(shown, "ComboSecondBits").accessibleName(),
                          GetString(test.rateLabel));
                // The fields stay in one column whatever the label of the bit rate says.
                EXPECT_EQ(Child<QComboBox>(shown, "ComboSecondBits").mapTo(&shown, QPoint()).x(),
                          connection.mapTo(&shown, QPoint()).x());
                // The host is typed only on the network choice. A port is typed only for RTU over
                // TCP, which refuses an empty port.
                if (test.connection == 1)
                    QTest::keyClicks(&Child<QLineEdit>(shown, "EditHost"),
                                     QStringLiteral("10.0.0.5"));
                if (test.kind == 1)
                    QTest::keyClicks(&Child<QLineEdit>(shown, "EditTcpPort"),
                                     QStringLiteral("4001"));
                QTest::mouseClick(&Child<QPushButton>(shown, "ButtonOk"), Qt::LeftButton);
                // Cases where OK is refused leave the dialog open; reject ends its modal loop.
                if (shown.isVisible())
                    shown.reject();
            });
            const QStringList messages = UserPrompts::TakeMessages();
            if (test.acceptedWithSettingsItCannotShow) {
                EXPECT_EQ(result, QDialog::Accepted);
                EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
                // Accepted with hidden rows: the stored bit rate and parity survive, and only the
                // port name, with no ":port", is new.
                ConnectionSettings expected = stored;
                expected.portName = QStringLiteral("tcp://10.0.0.5");
                EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings(), expected);
            } else {
                EXPECT_NE(result, QDialog::Accepted);
                EXPECT_EQ(messages, QStringList{GetString(TextId::ChooseBitsPerSecond)});
                EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings(), stored);
            }
        }
    }
}

// A stored network port opens the dialog on the network choice, every field named.
TEST_F(DialogsTest, AStoredNetworkPortIsShownInItsFieldsEachWithAName) {
    SerialPortList::SetSystemPortsForTests({QStringLiteral("/dev/ttyS0")});
    // The port name holds the kind, host and port that the dialog must split into its fields.
    const ConnectionSettings stored{QStringLiteral("rtu+tcp://10.0.0.7:4001"), 3, 3, 0, 0, 500, 1};
    Cconfigurationcontroller::SetConnectionSettings(stored);
    for (const int language : {1, 3}) {
        LoadStrings(language);
        TFormConnectionParameters dialog(nullptr);
        const int result = Run(dialog, [](TFormConnectionParameters& shown) {
            EXPECT_EQ(Child<QComboBox>(shown, "ComboConnection").currentText(),
                      GetString(TextId::ConnectionNetwork));
            EXPECT_EQ(Child<QComboBox>(shown, "ComboNetworkKind").currentText(),
                      GetString(TextId::NetworkKindRtuOverTcp));
            EXPECT_EQ(Child<QLineEdit>(shown, "EditHost").text(), QStringLiteral("10.0.0.7"));
            EXPECT_EQ(Child<QLineEdit>(shown, "EditTcpPort").text(), QStringLiteral("4001"));
            const std::pair<const char*, StringsList::String> named[] = {
                {"ComboConnection", TextId::ConnectionKind},
                {"ComboNetworkKind", TextId::NetworkKind},
                {"EditHost", TextId::NetworkHost},
                {"EditTcpPort", TextId::NetworkTcpPort}};
            for (const auto& [name, text] : named)
                EXPECT_EQ(Child<QWidget>(shown, name).accessibleName(), GetString(text)) << name;
            QTest::mouseClick(&Child<QPushButton>(shown, "ButtonOk"), Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        // OK without any change builds the same port name again, so the stored settings compare
        // equal.
        EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings(), stored) << "kept as it was";
    }
}

// The network ports confirmed before are offered, the latest first; choosing one fills the
// fields, and a hand-edited entry that would not connect is left out.
TEST_F(DialogsTest, TheLastNetworkPortsAreOfferedAndChoosingOneFillsTheFields) {
    SerialPortList::SetSystemPortsForTests({QStringLiteral("/dev/ttyS0")});
    const ConnectionSettings serial{QStringLiteral("/dev/ttyS0"), 3, 3, 0, 0, 500, 1};
    Cconfigurationcontroller::SetConnectionSettings(serial);
    {
        TFormConnectionParameters dialog(nullptr);
        Run(dialog, [](TFormConnectionParameters& shown) {
            QComboBox& connection = Child<QComboBox>(shown, "ComboConnection");
            connection.setCurrentIndex(1);
            EXPECT_FALSE(Child<QComboBox>(shown, "ComboRecent").isVisible()) << "none yet";
            QTest::keyClicks(&Child<QLineEdit>(shown, "EditHost"), QStringLiteral("10.0.0.5"));
            QTest::mouseClick(&Child<QPushButton>(shown, "ButtonOk"), Qt::LeftButton);
        });
    }
    // The stored port name has no port, but the list below offers it with the default ":502"
    // added.
    EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings().portName,
              QStringLiteral("tcp://10.0.0.5"));
    Cconfigurationcontroller::SetConnectionSettings(serial);

    for (const int language : {1, 3}) {
        LoadStrings(language);
        // Remembered whole, with the default port: one entry per address however it was typed.
        Cconfigurationcontroller::RememberNetworkPort(QStringLiteral("tcp://bad..host"));
        Cconfigurationcontroller::RememberNetworkPort(QStringLiteral("rtu+tcp://gw-1.plant:4001"));
        TFormConnectionParameters dialog(nullptr);
        const int result = Run(dialog, [](TFormConnectionParameters& shown) {
            QComboBox& recent = Child<QComboBox>(shown, "ComboRecent");
            EXPECT_FALSE(recent.isVisible()) << "the serial choice shows no network rows";
            Child<QComboBox>(shown, "ComboConnection").setCurrentIndex(1);
            ASSERT_TRUE(recent.isVisible());
            EXPECT_EQ(recent.accessibleName(), GetString(TextId::NetworkRecent));
            QStringList offered;
            for (int i = 0; i < recent.count(); ++i)
                offered << recent.itemText(i);
            // The same two entries show in both language passes: remembering the same port again
            // adds no second entry.
            EXPECT_EQ(offered, QStringList({QStringLiteral("rtu+tcp://gw-1.plant:4001"),
                                            QStringLiteral("tcp://10.0.0.5:502")}));
            // With no choice the list stays at -1; the first Key_Down moves to index 0 and fills
            // kind, host and port from it, and the second moves to index 1.
            EXPECT_EQ(recent.currentIndex(), -1) << "nothing chosen until the user chooses";
            recent.setFocus();
            QTest::keyClick(&recent, Qt::Key_Down);
            EXPECT_EQ(Child<QComboBox>(shown, "ComboNetworkKind").currentText(),
                      GetString(TextId::NetworkKindRtuOverTcp));
            EXPECT_EQ(Child<QLineEdit>(shown, "EditHost").text(), QStringLiteral("gw-1.plant"));
            EXPECT_EQ(Child<QLineEdit>(shown, "EditTcpPort").text(), QStringLiteral("4001"));
            QTest::keyClick(&recent, Qt::Key_Down);
            EXPECT_EQ(Child<QComboBox>(shown, "ComboNetworkKind").currentText(),
                      GetString(TextId::NetworkKindModbusTcp));
            EXPECT_EQ(Child<QLineEdit>(shown, "EditHost").text(), QStringLiteral("10.0.0.5"));
            EXPECT_EQ(Child<QLineEdit>(shown, "EditTcpPort").text(), QStringLiteral("502"));
            QTest::mouseClick(&Child<QPushButton>(shown, "ButtonOk"), Qt::LeftButton);
        });
        EXPECT_EQ(result, QDialog::Accepted);
        // The port field now holds 502, so the stored name carries it, unlike the first
        // confirmation.
        EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings().portName,
                  QStringLiteral("tcp://10.0.0.5:502"));
        // Opened again on that port, the list shows it as the one in use; once the fields name
        // another port it shows none, and again the one they name when they are typed back.
        TFormConnectionParameters again(nullptr);
        // The list follows the fields. Backspace makes the port 50, which no entry matches, so the
        // list shows -1; typing 2 again selects the entry once more. Changing the kind to RTU over
        // TCP changes the scheme, so again no entry matches. reject stores nothing.
        Run(again, [](TFormConnectionParameters& shown) {
            QComboBox& recent = Child<QComboBox>(shown, "ComboRecent");
            EXPECT_EQ(recent.currentText(), QStringLiteral("tcp://10.0.0.5:502"));
            QLineEdit& port = Child<QLineEdit>(shown, "EditTcpPort");
            port.setFocus();
            QTest::keyClick(&port, Qt::Key_Backspace);
            EXPECT_EQ(recent.currentIndex(), -1) << "tcp://10.0.0.5:50 is no recent port";
            QTest::keyClick(&port, Qt::Key_2);
            EXPECT_EQ(recent.currentText(), QStringLiteral("tcp://10.0.0.5:502"));
            QComboBox& kind = Child<QComboBox>(shown, "ComboNetworkKind");
            kind.setFocus();
            QTest::keyClick(&kind, Qt::Key_Down);
            EXPECT_EQ(recent.currentIndex(), -1) << "rtu+tcp://10.0.0.5:502 is none either";
            shown.reject();
        });
        // Serial settings again, so the next pass opens on the serial choice and checks that the
        // recent list is hidden.
        Cconfigurationcontroller::SetConnectionSettings(serial);
    }
    // The last OK confirmed this port after the last RememberNetworkPort, so it is the latest
    // entry.
    EXPECT_EQ(Cconfigurationcontroller::GetRecentNetworkPorts().first(),
              QStringLiteral("tcp://10.0.0.5:502"));
}

TEST_F(DialogsTest, AStoredPortThatExistsButIsNotListedIsOfferedAndSelected) {
    // The file exists on disk but is not among the listed ports; the dialog still offers it as a
    // second item and selects it.
    const QString pseudoTerminal = Folder(QStringLiteral("tty-sim"));
    WriteFile(QStringLiteral("tty-sim"), "");
    SerialPortList::SetSystemPortsForTests({QStringLiteral("/dev/ttyS0")});
    Cconfigurationcontroller::SetConnectionSettings({pseudoTerminal, 3, 3, 2, 0, 100, 7});
    TFormConnectionParameters dialog(nullptr);
    Run(dialog, [&](TFormConnectionParameters& shown) {
        ASSERT_EQ(Child<QComboBox>(shown, "ComboPort").count(), 2);
        EXPECT_EQ(Child<QComboBox>(shown, "ComboPort").currentText(), pseudoTerminal);
        EXPECT_EQ(Child<QLineEdit>(shown, "EditAddress").text(), QStringLiteral("7"));
        Child<QPushButton>(shown, "ButtonOk").click();
    });
    EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings().portName, pseudoTerminal);
    // The stored address survives OK: forcing another one would lose the device.
    EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings().slaveAddress, 7);
}

TEST_F(DialogsTest, AStoredPortThatIsGoneSelectsTheFirstPortAndCancelStoresNothing) {
    SerialPortList::SetSystemPortsForTests(
        {QStringLiteral("/dev/ttyS0"), QStringLiteral("/dev/ttyS1")});
    // The stored path is never created, so the dialog falls back to the first listed port.
    const ConnectionSettings stored{Folder(QStringLiteral("gone")), 3, 3, 2, 0, 100, 1};
    Cconfigurationcontroller::SetConnectionSettings(stored);
    TFormConnectionParameters dialog(nullptr);
    const int result = Run(dialog, [](TFormConnectionParameters& shown) {
        EXPECT_EQ(Child<QComboBox>(shown, "ComboPort").count(), 2);
        EXPECT_EQ(Child<QComboBox>(shown, "ComboPort").currentIndex(), 0);
        // A changed bit rate followed by Escape checks that cancelling drops edits as well.
        Child<QComboBox>(shown, "ComboSecondBits").setCurrentIndex(0);
        QTest::keyClick(&shown, Qt::Key_Escape);
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_EQ(Cconfigurationcontroller::GetConnectionSettings(), stored);
}

// With ECHO=1 stored, opening the dialog and pressing OK once left ECHO=0 in default.ini: OK
// stored a fresh record in which every setting the dialog does not show had its default. A
// person opens the dialog from the start page, picks the echo with the keyboard or leaves
// everything, presses OK and closes the window; the file keeps what the dialog did not change.
TEST_F(DialogsTest, OkKeepsTheStoredSettingsTheDialogDoesNotChange) {
    struct Case {
        const char* name;
        const char* echoLine; // as stored in [COMMUNICATION], empty for none
        Qt::Key key;          // pressed on the echo list, Key_unknown for none
        QString shown;        // the echo item shown when the dialog opens
        const char* written;  // ECHO in the file afterwards, none for no key
    };
    const QString autoItem = GetString(TextId::EchoAuto), on = GetString(TextId::EchoOn),
                  off = GetString(TextId::EchoOff);
    const Case cases[] = {
        {"echo on stays on", "ECHO=1\n", Qt::Key_unknown, on, "1"},
        {"echo off stays off", "ECHO=2\n", Qt::Key_unknown, off, "2"},
        {"no echo key: none is added", "", Qt::Key_unknown, autoItem, nullptr},
        {"a value of no item is kept", "ECHO=7\n", Qt::Key_unknown, QString(), "7"},
        {"off chosen", "ECHO=0\n", Qt::Key_End, autoItem, "2"},
        {"auto chosen", "ECHO=1\n", Qt::Key_Home, on, "0"},
        {"on chosen without a key in the file", "", Qt::Key_Down, autoItem, "1"},
    };
    SerialPortList::SetSystemPortsForTests({QStringLiteral("/dev/ttyS0")});
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The file also holds keys the dialog does not show and a [USER] section; the checks at
        // the end expect them to survive OK.
        WriteFile(QStringLiteral("default.ini"),
                  QByteArray("[INTERFACE]\nLANGUAGE=1\nAUTOSAVE=2\n[COMMUNICATION]\n"
                             "PORT=/dev/ttyS0\nBAUDRATE=3\nSTOPBITS=0\nTIMEOUT=750\nTRACE=1\n"
                             "RETRIES=4\n") +
                      test.echoLine + "[USER]\nmine=1\n");
        TFormMain window;
        window.show();
        Settle();
        int result = -1;
        // The handler runs while the Communication button's click is being handled. It records the
        // result after OK, because the checks come after the click returns.
        UserPrompts::SetNextDialogHandler([&](QDialog& shown) {
            auto& echo = Child<QComboBox>(shown, "ComboEcho");
            ASSERT_EQ(echo.count(), 3);
            EXPECT_EQ(echo.currentText(), test.shown);
            if (test.key != Qt::Key_unknown)
                QTest::keyClick(&echo, test.key);
            QTest::mouseClick(&Child<QPushButton>(shown, "ButtonOk"), Qt::LeftButton);
            result = shown.result();
        });
        QTest::mouseClick(&Child<QToolButton>(*window.StartPage(), "ButtonCommTask"),
                          Qt::LeftButton);
        EXPECT_EQ(result, QDialog::Accepted);
        EXPECT_TRUE(UserPrompts::TakeMessages().isEmpty());
        // The file is read only after the window is closed.
        window.close();
        const QSettings written(Folder(QStringLiteral("default.ini")), QSettings::IniFormat);
        EXPECT_EQ(written.contains(QStringLiteral("COMMUNICATION/ECHO")), test.written != nullptr);
        if (test.written) {
            EXPECT_EQ(written.value(QStringLiteral("COMMUNICATION/ECHO")).toString(), test.written);
        }
        EXPECT_EQ(written.value(QStringLiteral("COMMUNICATION/TRACE")).toString(), "1");
        EXPECT_EQ(written.value(QStringLiteral("COMMUNICATION/TIMEOUT")).toString(), "750");
        EXPECT_EQ(written.value(QStringLiteral("COMMUNICATION/RETRIES")).toString(), "4");
        EXPECT_EQ(written.value(QStringLiteral("COMMUNICATION/BAUDRATE")).toString(), "3");
        EXPECT_EQ(written.value(QStringLiteral("USER/mine")).toString(), "1");
    }
}

// Language 0 is set, so the captions are checked against a table other than the fixture's language
// 1.
TEST_F(DialogsTest, ConnectionDialogTakesItsCaptionsAndParityItemsFromTheTables) {
    Cconfigurationcontroller::SetLanguage(0);
    TFormConnectionParameters dialog(nullptr);
    Run(dialog, [](TFormConnectionParameters& shown) {
        EXPECT_EQ(shown.windowTitle(), GetString(TextId::ConnectionParameters));
        EXPECT_EQ(Child<QGroupBox>(shown, "GroupSerial").title(),
                  GetString(TextId::SerialPortSettings));
        EXPECT_EQ(Child<QLabel>(shown, "LabelStopBits").text(), GetString(TextId::StopBits));
        EXPECT_EQ(Child<QLabel>(shown, "LabelAddress").text(), GetString(TextId::SlaveAddress));
        EXPECT_EQ(Child<QLabel>(shown, "LabelTimeout").text(), GetString(TextId::TimeoutMs));
        EXPECT_EQ(Child<QPushButton>(shown, "ButtonCancel").text(), GetString(TextId::Cancel));
        // Three parity items in the order Even, Odd, None, which is why None is stored as index 2.
        ASSERT_EQ(Child<QComboBox>(shown, "ComboParity").count(), 3);
        const StringsList::String parities[] = {TextId::ParityEven, TextId::ParityOdd,
                                                TextId::ParityNone};
        for (int item = 0; item < 3; ++item)
            EXPECT_EQ(Child<QComboBox>(shown, "ComboParity").itemText(item),
                      GetString(parities[item]));
        EXPECT_EQ(Child<QComboBox>(shown, "ComboSecondBits").count(), 8);
        // The timeout takes digits only.
        Child<QLineEdit>(shown, "EditTimeout").clear();
        // Only the digits of "1x2-3" get into the field, which leaves "123".
        QTest::keyClicks(&Child<QLineEdit>(shown, "EditTimeout"), QStringLiteral("1x2-3"));
        EXPECT_EQ(Child<QLineEdit>(shown, "EditTimeout").text(), QStringLiteral("123"));
    });
}

// --- options ----------------------------------------------------------------------------

TEST_F(DialogsTest, OptionsShowTheSettingsAndOkStoresAllFour) {
    // The radio buttons are named by the value they store. AutoWrite 1 checks
    // GroupConfigurationItem1 and AutoSave 0 checks GroupFilesItem0; the language list shows the
    // language number as its index.
    Cconfigurationcontroller::SetAutoWrite(1);
    Cconfigurationcontroller::SetAutoSave(0);
    Cconfigurationcontroller::SetDevicePassword(QStringLiteral("1234"));
    TFormOptions dialog(nullptr);
    Run(dialog, [](TFormOptions& shown) {
        EXPECT_TRUE(Child<QRadioButton>(shown, "GroupConfigurationItem1").isChecked());
        EXPECT_TRUE(Child<QRadioButton>(shown, "GroupFilesItem0").isChecked());
        EXPECT_EQ(Child<QComboBox>(shown, "ComboLanguage").currentIndex(), 1);
        EXPECT_EQ(Child<QLineEdit>(shown, "EditPassword").text(), QStringLiteral("1234"));
        EXPECT_EQ(shown.windowTitle(), GetString(TextId::FeatureOptions));
        EXPECT_EQ(Child<QGroupBox>(shown, "GroupFiles").title(), GetString(TextId::FeatureBatch));
        EXPECT_EQ(Child<QRadioButton>(shown, "GroupConfigurationItem2").text(),
                  GetString(TextId::AutoWriteAsk));
        EXPECT_EQ(Child<QLabel>(shown, "LabelPassword").text(), GetString(TextId::DevicePassword));
        // Item 2, item 1 and language 2 chosen here come back from the getters as 2, 1 and 2.
        Child<QRadioButton>(shown, "GroupConfigurationItem2").setChecked(true);
        Child<QRadioButton>(shown, "GroupFilesItem1").setChecked(true);
        Child<QComboBox>(shown, "ComboLanguage").setCurrentIndex(2);
        // Letters are refused; an empty password is a password too.
        Child<QLineEdit>(shown, "EditPassword").clear();
        QTest::keyClicks(&Child<QLineEdit>(shown, "EditPassword"), QStringLiteral("a"));
        EXPECT_TRUE(Child<QLineEdit>(shown, "EditPassword").text().isEmpty());
        Child<QPushButton>(shown, "ButtonOk").click();
    });
    EXPECT_EQ(Cconfigurationcontroller::GetAutoWrite(), 2);
    EXPECT_EQ(Cconfigurationcontroller::GetAutoSave(), 1);
    EXPECT_EQ(Cconfigurationcontroller::GetLanguage(), 2);
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), QString());
}

// Auto-write 2, auto-save 1 and language 1 are the values the fixture starts with; after Cancel
// each still holds them.
TEST_F(DialogsTest, OptionsCancelLeavesEveryValueAsItWas) {
    Cconfigurationcontroller::SetDevicePassword(QStringLiteral("77"));
    TFormOptions dialog(nullptr);
    Run(dialog, [](TFormOptions& shown) {
        Child<QRadioButton>(shown, "GroupConfigurationItem0").setChecked(true);
        Child<QRadioButton>(shown, "GroupFilesItem0").setChecked(true);
        Child<QComboBox>(shown, "ComboLanguage").setCurrentIndex(3);
        QTest::keyClicks(&Child<QLineEdit>(shown, "EditPassword"), QStringLiteral("9"));
        Child<QPushButton>(shown, "ButtonCancel").click();
    });
    EXPECT_EQ(Cconfigurationcontroller::GetAutoWrite(), 2);
    EXPECT_EQ(Cconfigurationcontroller::GetAutoSave(), 1);
    EXPECT_EQ(Cconfigurationcontroller::GetLanguage(), 1);
    EXPECT_EQ(Cconfigurationcontroller::GetDevicePassword(), QStringLiteral("77"));
}

// A LANGUAGE of default.ini that names no language shows the first language, and OK stores
// it: never a position of "no item".
TEST_F(DialogsTest, OptionsWithALanguageOutOfRangeStoreTheFirstLanguage) {
    // The list has four items, numbered 0 to 3. Value 4 is one past the last item, and -1 is the
    // index a combo box uses for no item. LoadSettings keeps each value as written, as the assert
    // checks.
    for (int stored : {7, 4, -1, -3}) {
        WriteFile(QStringLiteral("default.ini"),
                  QStringLiteral("[INTERFACE]\nLANGUAGE=%1\n").arg(stored).toUtf8());
        Cconfigurationcontroller::LoadSettings();
        ASSERT_EQ(Cconfigurationcontroller::GetLanguage(), stored);
        TFormOptions dialog(nullptr);
        Run(dialog, [stored](TFormOptions& shown) {
            EXPECT_EQ(Child<QComboBox>(shown, "ComboLanguage").currentIndex(), 0) << stored;
            Child<QPushButton>(shown, "ButtonOk").click();
        });
        // Any out-of-range language shows item 0 and is stored as 0, never as -1.
        EXPECT_EQ(Cconfigurationcontroller::GetLanguage(), 0) << stored;
    }
}

TEST_F(DialogsTest, OptionsOpenedAgainSpeakTheNewLanguageButKeepTheLanguageNames) {
    // Language 3 makes the captions come from table 3, while each language's name keeps its own
    // spelling.
    Cconfigurationcontroller::SetLanguage(3);
    TFormOptions dialog(nullptr);
    Run(dialog, [](TFormOptions& shown) {
        EXPECT_EQ(shown.windowTitle(),
                  Ctranslationcontroller::GetStringIn(TextId::FeatureOptions, 3));
        EXPECT_EQ(Child<QLabel>(shown, "LabelLanguage").text(),
                  Ctranslationcontroller::GetStringIn(TextId::Language, 3));
        const QStringList names{QStringLiteral("Português"), QStringLiteral("English"),
                                QStringLiteral("Español"), QStringLiteral("Deustch")};
        for (int item = 0; item < 4; ++item)
            EXPECT_EQ(Child<QComboBox>(shown, "ComboLanguage").itemText(item), names[item]);
    });
}

// --- about ------------------------------------------------------------------------------

TEST_F(DialogsTest, AboutShowsTitleVersionAndCaptions) {
    TDialogAbout dialog(nullptr);
    Run(dialog, [](TDialogAbout& shown) {
        EXPECT_EQ(Child<QLabel>(shown, "LabelName").text(), QStringLiteral("Brevlo"));
        EXPECT_EQ(Child<QLabel>(shown, "LabelVersionNumber").text(),
                  QStringLiteral(BREVLO_VERSION));
        EXPECT_EQ(shown.windowTitle(), GetString(TextId::FeatureAbout));
        EXPECT_EQ(Child<QLabel>(shown, "LabelVersion").text(), GetString(TextId::Version));
        EXPECT_EQ(Child<QGroupBox>(shown, "GroupDevices").title(),
                  GetString(TextId::SupportedDevices));
        EXPECT_EQ(Child<QPushButton>(shown, "ButtonOk").text(), GetString(TextId::Ok));
        // With an empty catalogue the list is empty.
        EXPECT_TRUE(Child<QPlainTextEdit>(shown, "MemoDevices").toPlainText().isEmpty());
        QTest::keyClick(&shown, Qt::Key_Escape);
        EXPECT_FALSE(shown.isVisible());
    });
}

TEST_F(DialogsTest, AboutListsEveryPairingOnOneLineWithTheNameTranslated) {
    // A commercial name that is a text of the tables is shown in the active language.
    const Device translated =
        MakeDevice(9, 12, 3, 0, Ctranslationcontroller::GetStringIn(TextId::Monitoring, 0));
    const Device plain = MakeDevice(4, 2, 7, 1, QStringLiteral("LT-10 Level"));
    auto interfaceFor = [](const Device& device, qint32 version) {
        return InterfaceStructure({}, InterfaceIdentification(version, device.GetIdentification()),
                                  {}, MonitoringScreen());
    };
    // The translated model has two interface descriptions and is listed twice.
    Cdescriptionscontroller::PairDescriptions(
        {translated, plain},
        {interfaceFor(translated, 1), interfaceFor(plain, 1), interfaceFor(translated, 2)});
    const QStringList expected{QStringLiteral("LT-10 Level - f7 - v2"),
                               GetString(TextId::Monitoring) + QStringLiteral(" - f3 - v12"),
                               GetString(TextId::Monitoring) + QStringLiteral(" - f3 - v12")};
    EXPECT_EQ(TDialogAbout::DeviceLines(), expected);
    TDialogAbout dialog(nullptr);
    Run(dialog, [&expected](TDialogAbout& shown) {
        EXPECT_EQ(Child<QPlainTextEdit>(shown, "MemoDevices").toPlainText(),
                  expected.join(QLatin1Char('\n')));
    });
}

// --- generic dialog ---------------------------------------------------------------------

TEST_F(DialogsTest, GenericDialogButtonsAndLayouts) {
    struct Case {
        int buttons;
        int layout;
        QString positive;
        QString negative;
        bool inputShown;
    };
    // Buttons 0 give Yes/No and 1 give OK/Cancel, while 7 leaves both button texts empty. Layout 1
    // hides the input row; layouts 0 and 5 show it.
    const Case cases[] = {
        {0, 1, GetString(TextId::Yes), GetString(TextId::No), false},
        {1, 0, GetString(TextId::Ok), GetString(TextId::Cancel), true},
        {7, 0, QString(), QString(), true},
        {0, 5, GetString(TextId::Yes), GetString(TextId::No), true},
    };
    for (const Case& test : cases) {
        TDialog dialog(nullptr, test.buttons, test.layout);
        Run(dialog, [&test](TDialog& shown) {
            EXPECT_EQ(Child<QPushButton>(shown, "ButtonPositive").text(), test.positive)
                << test.buttons;
            EXPECT_EQ(Child<QPushButton>(shown, "ButtonNegative").text(), test.negative)
                << test.buttons;
            EXPECT_EQ(Child<QLineEdit>(shown, "EditInput").isVisible(), test.inputShown)
                << test.layout;
            EXPECT_EQ(Child<QLabel>(shown, "LabelEdit").isVisible(), test.inputShown)
                << test.layout;
            // The message label must not take focus.
            EXPECT_EQ(Child<QLabel>(shown, "LabelText").focusPolicy(), Qt::NoFocus);
        });
    }
}

TEST_F(DialogsTest, GenericDialogResults) {
    struct Case {
        const char* how;
        std::function<void(TDialog&)> close;
        int result;
    };
    // Only the positive button returns 1; the negative button, Escape and closing the window all
    // return 2.
    const Case cases[] = {
        {"positive button", [](TDialog& d) { Child<QPushButton>(d, "ButtonPositive").click(); }, 1},
        {"negative button", [](TDialog& d) { Child<QPushButton>(d, "ButtonNegative").click(); }, 2},
        {"Escape", [](TDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }, 2},
        {"window closed", [](TDialog& d) { d.close(); }, 2},
    };
    for (const Case& test : cases) {
        TDialog dialog(nullptr, 0, 1);
        EXPECT_EQ(Run(dialog, test.close), test.result) << test.how;
    }
}

TEST_F(DialogsTest, GenericDialogTextsAndInput) {
    TDialog prompt(nullptr, 1, 0);
    // The three ids fill the title, the message and the input label in that order; SetInput fills
    // the field before the dialog is shown.
    prompt.SetTextIds(TextId::FeatureWrite, TextId::PasswordMismatch, TextId::DevicePassword);
    prompt.SetInput(QStringLiteral("1234"));
    Run(prompt, [](TDialog& shown) {
        EXPECT_EQ(shown.windowTitle(), GetString(TextId::FeatureWrite));
        EXPECT_EQ(Child<QLabel>(shown, "LabelText").text(), GetString(TextId::PasswordMismatch));
        EXPECT_EQ(Child<QLabel>(shown, "LabelEdit").text(), GetString(TextId::DevicePassword));
        Child<QLineEdit>(shown, "EditInput").setText(QStringLiteral("4321"));
        Child<QPushButton>(shown, "ButtonPositive").click();
    });
    // GetInput returns what the field held when the positive button closed the dialog, not what
    // SetInput gave.
    EXPECT_EQ(prompt.GetInput(), QStringLiteral("4321"));

    // Texts from descriptions are translated when a table holds them, else shown as they are;
    // the message layout keeps what SetInput gave.
    TDialog question(nullptr, 0, 1);
    // Before SetInput the input is empty.
    EXPECT_EQ(question.GetInput(), QString());
    question.SetTexts(Ctranslationcontroller::GetStringIn(TextId::FeatureConfigure, 0),
                      QStringLiteral("Zero the sensor?"), QString());
    question.SetInput(QStringLiteral("kept"));
    // A title found in table 0 is shown in the active language, while text found in no table is
    // shown as given.
    EXPECT_EQ(question.windowTitle(), GetString(TextId::FeatureConfigure));
    EXPECT_EQ(Child<QLabel>(question, "LabelText").text(), QStringLiteral("Zero the sensor?"));
    EXPECT_EQ(question.GetInput(), QStringLiteral("kept"));
}

TEST_F(DialogsTest, ConfirmationBeforeWriteIsAnOkCancelMessage) {
    UserPrompts::SetNextDialogHandler([](QDialog& shown) {
        auto& dialog = static_cast<TDialog&>(shown);
        EXPECT_EQ(dialog.windowTitle(), QString());
        EXPECT_EQ(Child<QLabel>(dialog, "LabelText").text(), QStringLiteral("Really?"));
        EXPECT_EQ(Child<QPushButton>(dialog, "ButtonPositive").text(), GetString(TextId::Ok));
        EXPECT_FALSE(Child<QLineEdit>(dialog, "EditInput").isVisible());
        Child<QPushButton>(dialog, "ButtonPositive").click();
    });
    // ConfirmBeforeWrite shows an OK/Cancel message with no title and no input. It returns true on
    // the positive button and false on the negative one.
    EXPECT_TRUE(TDialog::ConfirmBeforeWrite(QStringLiteral("Really?")));
    UserPrompts::SetNextDialogHandler([](QDialog& shown) {
        Child<QPushButton>(static_cast<TDialog&>(shown), "ButtonNegative").click();
    });
    EXPECT_FALSE(TDialog::ConfirmBeforeWrite(QStringLiteral("Really?")));
}

} // namespace
