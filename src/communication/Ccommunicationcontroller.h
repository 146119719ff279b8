#pragma once

#include "communication/CommunicationFailure.h"
#include "communication/Modbus.h"
#include "communication/ResultCode.h"
#include "communication/SerialPort.h"
#include "foundation/StringsList.h"
#include "interface/RegisterIdentification.h"

#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Moves register values between the device and the value store: each operation takes the
// connection settings and the current device, opens its own link, sends one request per
// register, closes the link and returns a result code. The device search lives here too.
namespace Ccommunicationcontroller {

// The device keeps its password here, read with code 70 and written with code 71, always at
// slave address 1.
constexpr quint16 PasswordAddress = 345;
constexpr quint16 PasswordSlaveAddress = 1;

// Reads the registers and stores their values, all of them or (on failure) none.
[[nodiscard]] ResultCode ReadRegisters(const RegisterIdentifications& registers);
// Writes values[i] to registers[i] and stores the values when every write succeeded. Values
// that a 16-bit register cannot hold (outside -32768..65535) are refused before anything is
// sent (code 5): their low bits would be written as if they were the value.
[[nodiscard]] ResultCode WriteRegisters(const RegisterIdentifications& registers,
                                        const std::vector<qint64>& values);
// The password the device holds, as a signed 16-bit number; 0 when it could not be read.
qint16 ReadDevicePassword();
// The same, with nothing when it could not be read: a failed read is no password.
[[nodiscard]] std::optional<qint16> TryReadDevicePassword();
// Presents the current device password to the unlock register, then writes the new password,
// on the open port of a running write; true when both were taken. Sends nothing (false) when
// the device password is not a decimal number or the description names no unlock register.
[[nodiscard]] bool ChangeDevicePassword(quint16 newPassword, ModbusRTUPort& port);

// Why the last operation failed (the port, the line or the device); Kind::None after a
// success. LastFailureText gives it in the active language, empty after a success.
const CommunicationFailure& LastFailure();
QString LastFailureText();

// --- Device search -------------------------------------------------------------------------

enum class IdentificationOutcome {
    Found,               // the current device is the identified description
    VersionNotSupported, // an identifier matched, the versions did not (VersionNotSupported)
    NotRecognized,       // no identifier matched (NoSupportedDevice)
    NoCommunication,     // a read failed (NoCommunication)
};

// Called with a string identifier and a position on a scale of progressMaximum.
using ProgressSink = std::function<void(StringsList::String text, int position)>;

// Tries the catalogue's descriptions until one fits the device on the line. On every outcome
// but Found the current device is an empty Device afterwards.
IdentificationOutcome IdentifyDevice(const ProgressSink& progress, int progressMaximum);

// Forgets what the device was known to hold in these registers: a batch pass writes a unit of
// which nothing was read, although the last unit at the same address may have been.
void ForgetKnownValues(const RegisterIdentifications& registers);

// While a session lives, reads and writes keep the port open from one to the next instead of
// opening and closing it for each (a watch that reads every few milliseconds would otherwise
// spend most of its time opening the port and looking for other programs that hold it). A
// failed operation still closes the port, so the next one opens it afresh; other settings
// close it too. The port is closed when the last session ends.
class PortSession {
public:
    PortSession();
    ~PortSession();
    PortSession(const PortSession&) = delete;
    PortSession& operator=(const PortSession&) = delete;
};

// --- Tests ---------------------------------------------------------------------------------

// Where each operation's link gets its serial port; the default is the system's port.
using SerialPortFactory = std::function<std::unique_ptr<SerialPort>()>;
void SetSerialPortFactory(SerialPortFactory factory);
// As if the last operation had failed so; for the texts that report it.
void SetLastFailureForTests(const CommunicationFailure& failure);
void ResetForTests();

} // namespace Ccommunicationcontroller
