/*
 * A dialog editing the stored connection settings: either a serial line or a network address of
 * kind Modbus TCP or RTU over TCP, plus the slave address and the timeout shared by both. The
 * constructor builds two groups of form rows with Portuguese design captions and fills the lists
 * whose items never change. Each showing translates the captions and then loads the stored
 * settings into the controls, in that order. Choosing the connection or network kind shows and
 * hides rows, and editing the host or TCP port reselects the recent entry these fields name. OK
 * checks only the rows shown, writes into a copy of the stored settings so that what the dialog
 * does not show keeps its value, remembers a network port, and accepts.
 */
#include "ui/Dcommunication.h"

#include "communication/NetworkAddress.h"
#include "communication/SlaveAddress.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "ui/ErrorReport.h"
#include "ui/SerialPortList.h"
#include "ui/UserPrompts.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// The one data-bits item "8" stands for the stored data-bits index 3 (data bits minus 5).
constexpr int EightDataBitsIndex = 3;
// The stop-bits items "1" and "2" at the stored values 0 (one) and 1 (two).
constexpr int TwoStopBitsIndex = 1;
// The items of the connection list and of the network kind list.
constexpr int SerialConnection = 0;
// Positions of the items the constructor adds; TranslateCaptions renames the items at these
// positions, and LoadControls and ButtonOkClick compare current indexes against them.
constexpr int NetworkConnection = 1;
constexpr int ModbusTcpKind = 0;
constexpr int RtuOverTcpKind = 1;
// Room between the longest label and its field.
constexpr int FieldSpacing = 12;

// An edit that takes digits only, with an empty text allowed; the validator belongs to the edit
// and goes with it.
QLineEdit* DigitsEdit(QWidget* parent, const QString& name) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
    return edit;
}

// A text that is not a number counts as -1.
int NumberOrMinusOne(const QString& text) {
    bool isNumber = false;
    // An empty text and a number too large for int both fail the conversion: a timeout of
    // "99999999999" becomes -1, which the OK checks refuse.
    const int value = text.toInt(&isNumber);
    return isNumber ? value : -1;
}

QComboBox* AddRow(QFormLayout* form, QWidget* parent, const QString& name, QLabel*& label,
                  const QString& designCaption) {
    // The design caption shows only until TranslateCaptions replaces it; the label is handed back
    // through the reference so the caller keeps it in its member.
    label = new QLabel(designCaption, parent);
    label->setTextFormat(Qt::PlainText);
    label->setObjectName(QStringLiteral("Label") + name);
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("Combo") + name);
    combo->setMinimumWidth(160);
    // The label names the field for a screen reader too; the group's title names none.
    label->setBuddy(combo);
    form->addRow(label, combo);
    return combo;
}

// A position the list has, or none.
void SelectPosition(QComboBox* combo, int position) {
    // A stored index the list lacks, such as baud index 9 against 8 items, or a negative one,
    // selects nothing, and the OK check for that row then asks for a choice.
    combo->setCurrentIndex(position >= 0 && position < combo->count() ? position : -1);
}

} // namespace

TFormConnectionParameters::TFormConnectionParameters(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FormConnectionParameters"));
    auto* layout = new QVBoxLayout(this);
    // The dialog takes its layout's size, so it grows and shrinks as ShowConnectionRows shows and
    // hides rows.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);

    GroupSerial = new QGroupBox(QStringLiteral("Parâmetros da porta serial"), this);
    GroupSerial->setObjectName(QStringLiteral("GroupSerial"));
    auto* serialForm = new QFormLayout(GroupSerial);
    // Kept so ShowConnectionRows can show and hide single rows of this form.
    SerialForm = serialForm;
    serialForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    serialForm->setHorizontalSpacing(FieldSpacing);
    ComboConnection = AddRow(serialForm, GroupSerial, QStringLiteral("Connection"), LabelConnection,
                             QStringLiteral("Conexão:"));
    ComboRecent = AddRow(serialForm, GroupSerial, QStringLiteral("Recent"), LabelRecent,
                         QStringLiteral("Recentes:"));
    ComboPort = AddRow(serialForm, GroupSerial, QStringLiteral("Port"), LabelPort,
                       QStringLiteral("Porta:"));
    ComboNetworkKind = AddRow(serialForm, GroupSerial, QStringLiteral("NetworkKind"),
                              LabelNetworkKind, QStringLiteral("Tipo:"));
    // Host and TCP port are edits, not lists, so their rows are built here rather than with
    // AddRow.
    LabelHost = new QLabel(QStringLiteral("Host:"), GroupSerial);
    LabelHost->setObjectName(QStringLiteral("LabelHost"));
    LabelHost->setTextFormat(Qt::PlainText);
    EditHost = new QLineEdit(GroupSerial);
    EditHost->setObjectName(QStringLiteral("EditHost"));
    // A host name, an IPv4 address or an IPv6 address: nothing else is ever sent anywhere.
    EditHost->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[A-Za-z0-9.:\\-\\[\\]]*")), EditHost));
    // What the validator lets through is only the first filter: OK refuses any name that
    // NetworkAddress::Parse rejects.
    EditHost->setMaxLength(255);
    LabelHost->setBuddy(EditHost);
    serialForm->addRow(LabelHost, EditHost);
    LabelTcpPort = new QLabel(QStringLiteral("Porta TCP:"), GroupSerial);
    LabelTcpPort->setObjectName(QStringLiteral("LabelTcpPort"));
    LabelTcpPort->setTextFormat(Qt::PlainText);
    EditTcpPort = DigitsEdit(GroupSerial, QStringLiteral("EditTcpPort"));
    // At most 5 digits; whether the number makes a usable address is left to NetworkAddress::Parse
    // at OK.
    EditTcpPort->setMaxLength(5);
    LabelTcpPort->setBuddy(EditTcpPort);
    serialForm->addRow(LabelTcpPort, EditTcpPort);
    ComboSecondBits = AddRow(serialForm, GroupSerial, QStringLiteral("SecondBits"), LabelSecondBits,
                             QStringLiteral("Bits por segundo:"));
    ComboDataBits = AddRow(serialForm, GroupSerial, QStringLiteral("DataBits"), LabelDataBits,
                           QStringLiteral("Bits de dados:"));
    ComboParity = AddRow(serialForm, GroupSerial, QStringLiteral("Parity"), LabelParity,
                         QStringLiteral("Paridade:"));
    ComboStopBits = AddRow(serialForm, GroupSerial, QStringLiteral("StopBits"), LabelStopBits,
                           QStringLiteral("Bits de parada:"));
    // Items in the order of the stored values: 0 find out, 1 the line echoes, 2 it does not.
    ComboEcho = AddRow(serialForm, GroupSerial, QStringLiteral("Echo"), LabelEcho,
                       QStringLiteral("Eco das requisições:"));
    layout->addWidget(GroupSerial);

    GroupModbus = new QGroupBox(QStringLiteral("Parâmetros da conexão ModBus"), this);
    GroupModbus->setObjectName(QStringLiteral("GroupModbus"));
    auto* modbusForm = new QFormLayout(GroupModbus);
    modbusForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    modbusForm->setHorizontalSpacing(FieldSpacing);
    LabelAddress = new QLabel(QStringLiteral("Endereço do escravo:"), GroupModbus);
    LabelAddress->setObjectName(QStringLiteral("LabelAddress"));
    LabelAddress->setTextFormat(Qt::PlainText);
    EditAddress = DigitsEdit(GroupModbus, QStringLiteral("EditAddress"));
    // At most 3 digits; OK then requires the range SlaveAddress::First to SlaveAddress::Last.
    EditAddress->setMaxLength(3);
    LabelAddress->setBuddy(EditAddress);
    modbusForm->addRow(LabelAddress, EditAddress);
    LabelTimeout = new QLabel(QStringLiteral("Timeout (ms):"), GroupModbus);
    LabelTimeout->setTextFormat(Qt::PlainText);
    LabelTimeout->setObjectName(QStringLiteral("LabelTimeout"));
    // No length limit here: a number too long for int reads as -1 and is refused at OK.
    EditTimeout = DigitsEdit(GroupModbus, QStringLiteral("EditTimeout"));
    LabelTimeout->setBuddy(EditTimeout);
    modbusForm->addRow(LabelTimeout, EditTimeout);
    layout->addWidget(GroupModbus);
    // Aligned with the design captions now, and again after every translation.
    AlignFields();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ButtonOk = new QPushButton(QStringLiteral("Ok"), this);
    ButtonOk->setObjectName(QStringLiteral("ButtonOk"));
    ButtonOk->setDefault(true);
    ButtonCancel = new QPushButton(QStringLiteral("Cancelar"), this);
    ButtonCancel->setObjectName(QStringLiteral("ButtonCancel"));
    buttons->addWidget(ButtonOk);
    buttons->addWidget(ButtonCancel);
    layout->addLayout(buttons);

    // Gathered anew for every dialog.
    ComboPort->addItems(
        SerialPortList::Ports(Cconfigurationcontroller::GetConnectionSettings().portName));
    // The item's position is the stored baud index: position 3 is 9600, position 7 is 115200.
    ComboSecondBits->addItems({QStringLiteral("1200"), QStringLiteral("2400"),
                               QStringLiteral("4800"), QStringLiteral("9600"),
                               QStringLiteral("19200"), QStringLiteral("38400"),
                               QStringLiteral("57600"), QStringLiteral("115200")});
    // The only item stands for index 3; LoadControls selects it only when that is stored, and OK
    // always stores 3.
    ComboDataBits->addItem(QStringLiteral("8"));
    // Order even, odd, none gives the stored parity values 0, 1 and 2; TranslateCaptions replaces
    // these items with translated ones in the same order.
    ComboParity->addItems(
        {QStringLiteral("Par"), QStringLiteral("Impar"), QStringLiteral("Nenhuma")});
    ComboStopBits->addItems({QStringLiteral("1"), QStringLiteral("2")});
    // These two lists keep their items for good; only their texts change in TranslateCaptions, so
    // the position constants stay valid.
    ComboConnection->addItems({QStringLiteral("Porta serial"), QStringLiteral("Rede")});
    ComboNetworkKind->addItems({QStringLiteral("Modbus TCP"), QStringLiteral("RTU sobre TCP")});
    connect(ComboConnection, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this] { ShowConnectionRows(); });
    // The kind changes the scheme of the network name, so which recent entry matches may change
    // too.
    connect(ComboNetworkKind, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        ShowConnectionRows();
        ShowRecentChoice();
    });
    connect(EditHost, &QLineEdit::textChanged, this, [this] { ShowRecentChoice(); });
    connect(EditTcpPort, &QLineEdit::textChanged, this, [this] { ShowRecentChoice(); });
    // activated comes only from the user's choice, not from setCurrentIndex, so ShowRecentChoice
    // selecting an entry does not call back into ShowNetworkPort.
    connect(ComboRecent, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index >= 0)
            ShowNetworkPort(ComboRecent->itemText(index));
    });

    connect(ButtonOk, &QPushButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ButtonOkClick(); }); });
    connect(ButtonCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TFormConnectionParameters::showEvent(QShowEvent* event) {
    // Translation comes first: it clears and refills the parity and echo lists, which drops their
    // selection, and LoadControls then selects the stored values.
    TranslateCaptions();
    LoadControls();
    QDialog::showEvent(event);
}

void TFormConnectionParameters::TranslateCaptions() {
    using Ctranslationcontroller::GetString;
    setWindowTitle(GetString(TextId::ConnectionParameters));
    GroupSerial->setTitle(GetString(TextId::SerialPortSettings));
    LabelConnection->setText(GetString(TextId::ConnectionKind));
    LabelRecent->setText(GetString(TextId::NetworkRecent));
    LabelPort->setText(GetString(TextId::Port));
    LabelNetworkKind->setText(GetString(TextId::NetworkKind));
    LabelHost->setText(GetString(TextId::NetworkHost));
    LabelTcpPort->setText(GetString(TextId::NetworkTcpPort));
    LabelSecondBits->setText(GetString(TextId::BitsPerSecond));
    LabelDataBits->setText(GetString(TextId::DataBits));
    LabelParity->setText(GetString(TextId::Parity));
    LabelStopBits->setText(GetString(TextId::StopBits));
    LabelEcho->setText(GetString(TextId::EchoOfRequests));
    const QString echoHint = GetString(TextId::EchoOfRequestsHint);
    LabelEcho->setToolTip(echoHint);
    ComboEcho->setToolTip(echoHint);
    ComboEcho->setAccessibleDescription(echoHint);
    GroupModbus->setTitle(GetString(TextId::ModbusConnectionSettings));
    LabelAddress->setText(GetString(TextId::SlaveAddress));
    LabelTimeout->setText(GetString(TextId::TimeoutMs));
    ButtonOk->setText(GetString(TextId::Ok));
    ButtonCancel->setText(GetString(TextId::Cancel));
    // Clearing leaves no item chosen; the selection comes back in LoadControls, which showEvent
    // runs next.
    ComboParity->clear();
    ComboParity->addItems({GetString(TextId::ParityEven), GetString(TextId::ParityOdd),
                           GetString(TextId::ParityNone)});
    ComboEcho->clear();
    ComboEcho->addItems(
        {GetString(TextId::EchoAuto), GetString(TextId::EchoOn), GetString(TextId::EchoOff)});
    // setItemText keeps the current item, unlike the clear and refill above.
    ComboConnection->setItemText(SerialConnection, GetString(TextId::ConnectionSerialPort));
    ComboConnection->setItemText(NetworkConnection, GetString(TextId::ConnectionNetwork));
    ComboNetworkKind->setItemText(ModbusTcpKind, GetString(TextId::NetworkKindModbusTcp));
    ComboNetworkKind->setItemText(RtuOverTcpKind, GetString(TextId::NetworkKindRtuOverTcp));
    // The labels name their fields through their buddies; the names are set as well, so that
    // a screen reader finds them whatever the layout does.
    const std::pair<QWidget*, QLabel*> named[] = {{ComboConnection, LabelConnection},
                                                  {ComboRecent, LabelRecent},
                                                  {ComboPort, LabelPort},
                                                  {ComboNetworkKind, LabelNetworkKind},
                                                  {EditHost, LabelHost},
                                                  {EditTcpPort, LabelTcpPort}};
    for (const auto& [field, label] : named)
        field->setAccessibleName(label->text());
    // The labels' widths change with the language, so the shared column width is worked out again.
    AlignFields();
}

void TFormConnectionParameters::AlignFields() {
    // Both groups line their fields up in one column, whichever label is the longest in the
    // language shown.
    const QList<QLabel*> labels{LabelConnection, LabelRecent,   LabelPort,       LabelNetworkKind,
                                LabelHost,       LabelTcpPort,  LabelSecondBits, LabelDataBits,
                                LabelParity,     LabelStopBits, LabelEcho,       LabelAddress,
                                LabelTimeout};
    int width = 0;
    for (QLabel* label : labels) {
        // Each label's minimum is cleared and its width taken from its size hint; the widest, say
        // 140 against 90 and 120, then becomes every label's minimum.
        label->setMinimumWidth(0);
        width = qMax(width, label->sizeHint().width());
    }
    for (QLabel* label : labels)
        label->setMinimumWidth(width);
}

void TFormConnectionParameters::LoadControls() {
    const ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    // The first port is the fallback when the stored name is not in the list; an empty list leaves
    // nothing chosen.
    ComboPort->setCurrentIndex(ComboPort->count() > 0 ? 0 : -1);
    const int stored = ComboPort->findText(settings.portName, Qt::MatchExactly);
    if (stored >= 0)
        ComboPort->setCurrentIndex(stored);
    LoadRecentPorts();
    // A stored name that parses as a network address makes this a network connection; any other
    // name is taken as a serial port.
    const auto storedNetwork = NetworkAddress::Parse(settings.portName);
    const bool network = storedNetwork.has_value();
    // The port in use shows as the recent one it is; otherwise nothing is chosen.
    if (storedNetwork)
        ComboRecent->setCurrentIndex(ComboRecent->findText(storedNetwork->Url(), Qt::MatchExactly));
    ComboConnection->setCurrentIndex(network ? NetworkConnection : SerialConnection);
    // For a serial connection the empty name clears host and TCP port and sets the kind to Modbus
    // TCP.
    ShowNetworkPort(network ? settings.portName : QString());
    ShowConnectionRows();
    SelectPosition(ComboSecondBits, settings.baudIndex);
    // Any stored data-bits index other than 3 shows nothing chosen; OK stores 3 either way.
    ComboDataBits->setCurrentIndex(settings.dataBitsIndex == EightDataBitsIndex ? 0 : -1);
    SelectPosition(ComboParity, settings.parityIndex);
    // Any stored value but 0 means two stop bits.
    ComboStopBits->setCurrentIndex(settings.stopBits == 0 ? 0 : TwoStopBitsIndex);
    // An echo value of no item leaves the list empty, and OK keeps it as stored.
    SelectPosition(ComboEcho, settings.echo);
    // Address and timeout show as stored, even out of range; OK checks them.
    EditAddress->setText(QString::number(settings.slaveAddress));
    EditTimeout->setText(QString::number(settings.timeout));
}

void TFormConnectionParameters::LoadRecentPorts() {
    ComboRecent->clear();
    // Only what would connect: default.ini may have been edited by hand.
    for (const QString& port : Cconfigurationcontroller::GetRecentNetworkPorts()) {
        // An entry NetworkAddress::Parse rejects is left out of the list, not removed from the
        // stored list.
        if (NetworkAddress::Parse(port))
            ComboRecent->addItem(port);
    }
    // Filling the list leaves nothing chosen; LoadControls picks the entry of the port in use.
    ComboRecent->setCurrentIndex(-1);
}

void TFormConnectionParameters::ShowNetworkPort(const QString& portName) {
    const auto network = NetworkAddress::Parse(portName);
    // A name that does not parse, the empty one included, gives Modbus TCP and empty host and
    // port.
    ComboNetworkKind->setCurrentIndex(network && network->kind == NetworkAddress::Kind::RtuOverTcp
                                          ? RtuOverTcpKind
                                          : ModbusTcpKind);
    EditHost->setText(network ? network->host : QString());
    EditTcpPort->setText(network ? QString::number(network->port) : QString());
}

// The recent port the fields name, if they name one: a recent entry left shown after the
// fields were changed would claim a port that is not the one OK stores.
void TFormConnectionParameters::ShowRecentChoice() {
    const auto named = NetworkAddress::Parse(NetworkPortName());
    ComboRecent->setCurrentIndex(named ? ComboRecent->findText(named->Url(), Qt::MatchExactly)
                                       : -1);
}

// On the network the line settings are the gateway's or the server's and are never sent. Only
// a serial device server's bit rate stays: the link's waits follow it, as do the echoes of a
// two-wire line behind the server.
void TFormConnectionParameters::ShowConnectionRows() {
    using Ctranslationcontroller::GetString;
    const bool network = ComboConnection->currentIndex() == NetworkConnection;
    // RTU over TCP counts only on the network, so a kind left chosen from earlier does not matter
    // for a serial line.
    const bool rtuOverTcp = network && ComboNetworkKind->currentIndex() == RtuOverTcpKind;
    GroupSerial->setTitle(
        GetString(network ? TextId::NetworkSettings : TextId::SerialPortSettings));
    // The recent row appears only when there is at least one usable entry.
    SerialForm->setRowVisible(ComboRecent, network && ComboRecent->count() > 0);
    SerialForm->setRowVisible(ComboPort, !network);
    SerialForm->setRowVisible(ComboNetworkKind, network);
    SerialForm->setRowVisible(EditHost, network);
    SerialForm->setRowVisible(EditTcpPort, network);
    // Bit rate and echo rows show for a serial line and for RTU over TCP, and hide for Modbus TCP
    // alone.
    SerialForm->setRowVisible(ComboSecondBits, !network || rtuOverTcp);
    SerialForm->setRowVisible(ComboDataBits, !network);
    SerialForm->setRowVisible(ComboParity, !network);
    SerialForm->setRowVisible(ComboStopBits, !network);
    SerialForm->setRowVisible(ComboEcho, !network || rtuOverTcp);
    LabelSecondBits->setText(GetString(rtuOverTcp ? TextId::ServerBitRate : TextId::BitsPerSecond));
    const QString rateHint = rtuOverTcp ? GetString(TextId::ServerBitRateHint) : QString();
    LabelSecondBits->setToolTip(rateHint);
    ComboSecondBits->setToolTip(rateHint);
    // The accessible name follows the label, which has just changed between the two bit-rate
    // captions.
    ComboSecondBits->setAccessibleName(LabelSecondBits->text());
    ComboSecondBits->setAccessibleDescription(rateHint);
    AlignFields();
}

QString TFormConnectionParameters::NetworkPortName() const {
    const QString host = EditHost->text().trimmed();
    // An IPv6 host gets brackets unless it has them: "fe80::1" becomes "[fe80::1]", while
    // "[fe80::1]" and "plc1" stay as they are.
    const QString shownHost = host.contains(QLatin1Char(':')) && !host.startsWith(QLatin1Char('['))
                                  ? QLatin1Char('[') + host + QLatin1Char(']')
                                  : host;
    const QString port = EditTcpPort->text();
    return (ComboNetworkKind->currentIndex() == RtuOverTcpKind ? QStringLiteral("rtu+tcp://")
                                                               : QStringLiteral("tcp://")) +
           shownHost + (port.isEmpty() ? QString() : QLatin1Char(':') + port);
}

void TFormConnectionParameters::ButtonOkClick() {
    const bool network = ComboConnection->currentIndex() == NetworkConnection;
    // The serial choice, empty when no port is chosen; on the network it is replaced below.
    QString port = ComboPort->currentIndex() >= 0 ? ComboPort->currentText() : QString();
    if (network) {
        // A network port stands where the serial port would, checked before anything else.
        port = NetworkPortName();
        if (!NetworkAddress::Parse(port)) {
            // The message shows the refused name in place of [PARAM]; nothing is stored.
            UserPrompts::ShowMessage(this, TextPlaces::Fill(Ctranslationcontroller::GetString(
                                                                TextId::NetworkAddressInvalid),
                                                            {{QStringLiteral("[PARAM]"), port}}));
            return;
        }
    }
    // Only the rows shown must be filled in (see ShowConnectionRows).
    const bool modbusTcp = network && ComboNetworkKind->currentIndex() == ModbusTcpKind;
    const int address = NumberOrMinusOne(EditAddress->text());
    const int timeout = NumberOrMinusOne(EditTimeout->text());

    struct Check {
        bool passed;
        StringsList::String message;
    };
    // Checked in this order; the first that fails shows its message and returns, and nothing is
    // stored.
    const Check checks[] = {
        {!port.isEmpty(), TextId::ChooseSerialPort},
        {modbusTcp || ComboSecondBits->currentIndex() >= 0, TextId::ChooseBitsPerSecond},
        {network || ComboDataBits->currentIndex() >= 0, TextId::ChooseDataBits},
        {network || ComboParity->currentIndex() >= 0, TextId::ChooseParity},
        {network || ComboStopBits->currentIndex() >= 0, TextId::ChooseStopBits},
        {address >= SlaveAddress::First && address <= SlaveAddress::Last,
         TextId::AddressOutOfRange},
        {timeout >= 0, TextId::TimeoutNotValid},
    };
    for (const Check& check : checks) {
        if (!check.passed) {
            UserPrompts::ShowMessage(this, Ctranslationcontroller::GetString(check.message));
            return;
        }
    }

    // Whatever the dialog does not show (the echo when no item fits it, settings added later)
    // stays as stored: a fresh record would reset it to its default on OK.
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    settings.portName = port;
    // A row the network choice hides keeps what is stored, even where nothing fits it.
    if (ComboSecondBits->currentIndex() >= 0)
        settings.baudIndex = ComboSecondBits->currentIndex();
    // Data bits are always stored as index 3, the only item offered.
    settings.dataBitsIndex = EightDataBitsIndex;
    if (ComboParity->currentIndex() >= 0)
        settings.parityIndex = ComboParity->currentIndex();
    if (ComboStopBits->currentIndex() >= 0)
        settings.stopBits = ComboStopBits->currentIndex();
    settings.timeout = timeout;
    settings.slaveAddress = address;
    if (ComboEcho->currentIndex() >= 0)
        settings.echo = ComboEcho->currentIndex();
    Cconfigurationcontroller::SetConnectionSettings(settings);
    // Remembered in one form (the default port written out), so an address is offered once.
    if (network)
        Cconfigurationcontroller::RememberNetworkPort(NetworkAddress::Parse(port)->Url());
    // Accepted only after the settings are stored, so a caller sees them on return.
    accept();
}
