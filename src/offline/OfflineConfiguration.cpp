#include "OfflineConfiguration.h"

#include "OfflinePort.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/Cconfigurationfilecontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/ProcessState.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "interface/Cdescriptionscontroller.h"
#include "sim/DeviceModel.h"
#include "sim/SimulatedDevice.h"

#include <QFileInfo>
#include <memory>

namespace {

namespace Files = Cconfigurationfilecontroller;

struct OpenFile {
    QString path;
    std::shared_ptr<SimulatedDevice> device;
    ConnectionSettings settingsBefore;
    Device deviceBefore;
    QString passwordBefore;
};

std::unique_ptr<OpenFile> current;

// The line the offline device is reached by: its own name, so that nothing the link learnt
// about a real line is taken for it, and the slave address the model answers at.
ConnectionSettings OfflineSettings(const QString& path) {
    ConnectionSettings settings;
    settings.portName = QStringLiteral("offline:") + path;
    settings.baudIndex = 7;
    settings.dataBitsIndex = 3;
    settings.parityIndex = 2;
    settings.stopBits = 0;
    settings.timeout = Cconfigurationcontroller::DefaultTimeoutMs;
    settings.slaveAddress = 1;
    settings.echo = 2;
    return settings;
}

// The description the file was saved for: the one with all four numbers equal, or else the
// catalogue's best for its identifier and versions.
Device DescriptionFor(const Files::SavedIdentification& saved) {
    for (const Device& device : Cdescriptionscontroller::ListDevices()) {
        const DeviceIdentification& id = device.GetIdentification();
        if (id.GetDeviceIdentifier() == saved.identifier &&
            id.GetFirmwareVersion() == saved.firmware &&
            id.GetHardwareVersion() == saved.hardware && id.GetVersion() == saved.version)
            return device;
    }
    return Cdescriptionscontroller::SelectDevice(saved.identifier, saved.firmware, saved.hardware);
}

QString UnknownModel(const QString& path, int identifier) {
    return TextPlaces::Fill(
        Ctranslationcontroller::GetStringOrEnglish(TextId::OfflineNoDescription),
        {{QStringLiteral("[PARAM]"), path},
         {QStringLiteral("[VALUE]"), QString::number(identifier)}});
}

OfflineConfiguration::OpenResult Refused(const QString& reason) {
    return {OfflineConfiguration::Outcome::Refused, reason};
}

} // namespace

namespace OfflineConfiguration {

OpenResult Open(const QString& path) {
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    if (!QFileInfo(path).isFile())
        return Refused(QStringLiteral("%1: no such file").arg(fullPath));
    const Files::SavedConfiguration saved = Files::ReadConfiguration(path);
    const Device description = DescriptionFor(saved.identification);
    if (description.GetIdentification().GetDeviceIdentifier() == 0)
        return Refused(UnknownModel(fullPath, saved.identification.identifier));
    const Files::Fit fit =
        Files::CheckIdentification(saved.identification, description.GetIdentification());
    if (fit == Files::Fit::OtherDevice)
        return Refused(UnknownModel(fullPath, saved.identification.identifier));
    const QString problem = Files::ValueProblem(saved, description);
    if (!problem.isEmpty())
        return Refused(problem);

    auto device = std::make_shared<SimulatedDevice>(1);
    QString error;
    if (!DeviceModel::Load(*device, description, path, {}, &error))
        return Refused(error);
    // A file holds still: its dynamic values do not move, and its address register is a value
    // like any other, not the address the offline device answers at.
    device->StopMovingRegisters();
    device->SetAddressRegister(std::nullopt);

    Close();
    auto file = std::make_unique<OpenFile>();
    file->path = fullPath;
    file->device = device;
    file->settingsBefore = Cconfigurationcontroller::GetConnectionSettings();
    file->deviceBefore = Cconfigurationcontroller::GetCurrentDevice();
    file->passwordBefore = Cconfigurationcontroller::GetDevicePassword();
    Cconfigurationcontroller::SetConnectionSettings(OfflineSettings(fullPath));
    Cconfigurationcontroller::SetCurrentDevice(description);
    // There is no device to protect: the password presented is the one the file's device
    // holds, so the write path's check passes without asking.
    Cconfigurationcontroller::SetDevicePassword(
        QString::number(static_cast<qint16>(device->Register(SimulatedDevice::PasswordAddress))));
    Ccommunicationcontroller::SetSerialPortFactory([device]() -> std::unique_ptr<SerialPort> {
        return std::make_unique<OfflinePort>(device);
    });
    current = std::move(file);
    return {fit == Files::Fit::Fits ? Outcome::Opened : Outcome::OpenedOtherVersion, QString()};
}

void Close() {
    if (!current)
        return;
    Ccommunicationcontroller::SetSerialPortFactory(nullptr);
    Cconfigurationcontroller::SetConnectionSettings(current->settingsBefore);
    // The file's description was never found on a line: the device identified before comes
    // back (its values are read again, the store forgets the file's).
    Cconfigurationcontroller::SetCurrentDevice(current->deviceBefore);
    Cconfigurationcontroller::SetDevicePassword(current->passwordBefore);
    current.reset();
}

bool IsOpen() {
    return current != nullptr;
}

QString Path() {
    return current ? current->path : QString();
}

std::map<uint16_t, uint16_t> Registers() {
    return current ? current->device->Registers() : std::map<uint16_t, uint16_t>();
}

void ResetForTests() {
    current.reset();
}

} // namespace OfflineConfiguration

namespace {
const bool resetInstalled = ProcessState::AddResetForTests(&OfflineConfiguration::ResetForTests);
} // namespace
