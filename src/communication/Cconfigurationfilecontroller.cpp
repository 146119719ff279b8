#include "communication/Cconfigurationfilecontroller.h"

#include "communication/Ccommunicationcontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/IniFile.h"

#include <QFileInfo>

namespace {

const QString DeviceSection = QStringLiteral("DEVICE");
const QString RegistersSection = QStringLiteral("REGISTERS");
const QString IdentifierKey = QStringLiteral("ID");
const QString FirmwareKey = QStringLiteral("FIRMWARE");
const QString HardwareKey = QStringLiteral("HARDWARE");
const QString VersionKey = QStringLiteral("VERSION");

void LogString(StringsList::String id) {
    Clogcontroller::Log(Ctranslationcontroller::GetString(id));
}

void WriteIdentification(IniFile& file, const DeviceIdentification& identification) {
    file.EraseSection(DeviceSection);
    file.WriteInteger(DeviceSection, IdentifierKey, identification.GetDeviceIdentifier());
    file.WriteInteger(DeviceSection, FirmwareKey, identification.GetFirmwareVersion());
    file.WriteInteger(DeviceSection, HardwareKey, identification.GetHardwareVersion());
    file.WriteInteger(DeviceSection, VersionKey, identification.GetVersion());
}

void WriteValues(IniFile& file, const RegisterIdentifications& list) {
    file.EraseSection(RegistersSection);
    for (const RegisterIdentification& item : list) {
        const QString& identifier = item.GetUniqueIdentifier();
        const qint64 value = Cregisterslogiccontroller::GetCachedValue(identifier);
        Clogcontroller::Log(identifier + QStringLiteral(" = ") + QString::number(value));
        file.WriteInteger(RegistersSection, identifier,
                          Cconfigurationfilecontroller::FileValue(value));
    }
}

} // namespace

namespace Cconfigurationfilecontroller {

RegisterIdentifications AllRegisters() {
    RegisterIdentifications list;
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    for (const RegisterPtr& reg : device.GetRegisters().GetRegisters())
        list.emplace_back(reg->GetUniqueIdentifier());
    return list;
}

qint32 FileValue(qint64 raw) {
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(raw) & 0xFFFFFFFFu));
}

SaveOutcome SaveConfiguration(const QString& path, const RegisterIdentifications& list) {
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    Clogcontroller::LogSeparator();
    LogString(86);
    LogString(113);
    const int code = Ccommunicationcontroller::ReadRegisters(list);
    if (code != 0)
        return {SaveResult::NotRead, code, fullPath};

    // A virtual register has no address, so the read gave it nothing: without this it would
    // keep whatever was last composed for display, or no value at all, and applying the file
    // would split that stale value over the parts written just before it.
    for (const RegisterIdentification& item : list)
        Cregisterslogiccontroller::ComposeVirtualValue(item.GetUniqueIdentifier());

    IniFile file(path);
    LogString(87);
    WriteIdentification(file, Cconfigurationcontroller::GetCurrentDevice().GetIdentification());
    LogString(88);
    WriteValues(file, list);
    const bool written = file.Save();
    if (written)
        Clogcontroller::Log(Ctranslationcontroller::GetString(89) + fullPath);
    Cregisterslogiccontroller::ClearCachedValues();
    return {written ? SaveResult::Saved : SaveResult::NotWritten, 0, fullPath};
}

SavedConfiguration ReadConfiguration(const QString& path) {
    const IniFile file(path);
    SavedConfiguration saved;
    saved.path = path;
    saved.identification.identifier = file.ReadInteger(DeviceSection, IdentifierKey, -1);
    saved.identification.firmware = file.ReadInteger(DeviceSection, FirmwareKey, -1);
    saved.identification.hardware = file.ReadInteger(DeviceSection, HardwareKey, -1);
    saved.identification.version = file.ReadInteger(DeviceSection, VersionKey, -1);
    for (const QString& key : file.SectionKeys(RegistersSection)) {
        saved.registers.emplace_back(key);
        saved.values.push_back(file.ReadInteger(RegistersSection, key, -1));
    }
    return saved;
}

Fit CheckIdentification(const SavedIdentification& saved, const DeviceIdentification& device) {
    if (saved.identifier != device.GetDeviceIdentifier() ||
        saved.firmware != device.GetFirmwareVersion() ||
        saved.hardware != device.GetHardwareVersion())
        return Fit::OtherDevice;
    if (saved.version != device.GetVersion())
        return Fit::OtherVersion;
    return Fit::Fits;
}

} // namespace Cconfigurationfilecontroller
