/*
 * Saves the current device's register values to an INI configuration file and reads such a file
 * back for checking. Saving first opens the target file, then reads the listed registers from the
 * device and composes the virtual ones. It then replaces the identification and register sections,
 * saves, and clears the cached values. Reading collects the identification and, for each register
 * key in file order, its value, raw text and line. ValueProblem checks those against RangeOf, and
 * CheckIdentification compares the identification with the device. FileValue folds the 64-bit
 * cached values into the 32 bits a file stores.
 */
#include "communication/Cconfigurationfilecontroller.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/DevicePassword.h"
#include "description/PhysicalRegister.h"
#include "description/VirtualRegister.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/IniFile.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"

#include <QFileInfo>

namespace {

// SaveConfiguration writes and ReadConfiguration reads with these same section and key names, so
// any change here must keep files written earlier readable.
const QString DeviceSection = QStringLiteral("DEVICE");
const QString RegistersSection = QStringLiteral("REGISTERS");
const QString IdentifierKey = QStringLiteral("ID");
const QString FirmwareKey = QStringLiteral("FIRMWARE");
const QString HardwareKey = QStringLiteral("HARDWARE");
const QString VersionKey = QStringLiteral("VERSION");

// Logs the text of id in the active language.
void LogString(StringsList::String id) {
    Clogcontroller::Log(Ctranslationcontroller::GetString(id));
}

// The section is erased before writing, so keys left by an earlier save of another model do not
// remain beside the new four.
void WriteIdentification(IniFile& file, const DeviceIdentification& identification) {
    file.EraseSection(DeviceSection);
    file.WriteInteger(DeviceSection, IdentifierKey, identification.GetDeviceIdentifier());
    file.WriteInteger(DeviceSection, FirmwareKey, identification.GetFirmwareVersion());
    file.WriteInteger(DeviceSection, HardwareKey, identification.GetHardwareVersion());
    file.WriteInteger(DeviceSection, VersionKey, identification.GetVersion());
}

// Writes one key per register in list order, taking each value from the cache that the device read
// filled just before. Erasing the section first means a register no longer in the list leaves no
// key behind.
void WriteValues(IniFile& file, const RegisterIdentifications& list) {
    file.EraseSection(RegistersSection);
    for (const RegisterIdentification& item : list) {
        const QString& identifier = item.GetUniqueIdentifier();
        const qint64 value = Cregisterslogiccontroller::GetCachedValue(identifier);
        // Not read (a virtual register with a part no read gives): no line, so a batch never
        // writes a made-up number for it.
        if (value == Cregisterslogiccontroller::NoValue) {
            Clogcontroller::Log(identifier + QStringLiteral(" = "));
            continue;
        }
        // The file keeps the password (a batch writes it); the log does not show it.
        Clogcontroller::Log(identifier + QStringLiteral(" = ") +
                            (DevicePassword::IsPasswordRegister(identifier)
                                 ? DevicePassword::Masked()
                                 : QString::number(value)));
        // Stored through FileValue, so only the low 32 bits of the raw value reach the file: 65535
        // stays 65535 and 4294967295 becomes -1.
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
    // Going through unsigned types keeps the narrowing well defined. For example, -5 keeps its low
    // 32 bits 0xFFFFFFFB and reads back as -5, 70000 stays 70000, and 4294967296 (2^32) becomes 0.
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint64>(raw) & 0xFFFFFFFFu));
}

SaveResult SaveConfiguration(const QString& path, const RegisterIdentifications& list) {
    // The absolute path is computed once for the log line and for every returned result, whatever
    // the outcome.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    Clogcontroller::LogSeparator();
    LogString(TextId::SavingConfiguration);
    LogString(TextId::LogReadingAll);
    // A target that cannot be read (a device, a folder, a file too large to be a configuration)
    // is refused before the device is read.
    IniFile file(path);
    if (!file.WasReadable())
        return {SaveOutcome::NotWritten, Ccommunicationcontroller::ResultCode::Success, fullPath,
                file.ErrorText()};
    // ReadRegisters fills the cache that WriteValues takes its values from. On failure the
    // function returns before anything is written, and the cache is not cleared on this path.
    const Ccommunicationcontroller::ResultCode code = Ccommunicationcontroller::ReadRegisters(list);
    if (code != Ccommunicationcontroller::ResultCode::Success)
        return {SaveOutcome::NotRead, code, fullPath, QString()};

    // A virtual register has no address, so the read gave it nothing: without this it would
    // keep whatever was last composed for display, or no value at all, and applying the file
    // would split that stale value over the parts written just before it.
    for (const RegisterIdentification& item : list)
        Cregisterslogiccontroller::ComposeVirtualValue(item.GetUniqueIdentifier());

    LogString(TextId::SavingIdentification);
    WriteIdentification(file, Cconfigurationcontroller::GetCurrentDevice().GetIdentification());
    LogString(TextId::SavingValues);
    WriteValues(file, list);
    // The IniFile opened above only read the file; the actual write happens here. A failure here
    // gives NotWritten together with the file's own error text.
    const bool written = file.Save();
    if (written)
        Clogcontroller::Log(Ctranslationcontroller::GetString(TextId::ConfigurationSavedTo) +
                            fullPath);
    // The cache is cleared on both the saved and the not-written outcome.
    Cregisterslogiccontroller::ClearCachedValues();
    return {written ? SaveOutcome::Saved : SaveOutcome::NotWritten,
            Ccommunicationcontroller::ResultCode::Success, fullPath,
            written ? QString() : file.ErrorText()};
}

// Builds the four register vectors in step, so index i of registers, values, texts and lines
// always belongs to the same key. An identification key that is missing reads as -1.
SavedConfiguration ReadConfiguration(const QString& path) {
    const IniFile file(path);
    SavedConfiguration saved;
    saved.identification.identifier = file.ReadInteger(DeviceSection, IdentifierKey, -1);
    saved.identification.firmware = file.ReadInteger(DeviceSection, FirmwareKey, -1);
    saved.identification.hardware = file.ReadInteger(DeviceSection, HardwareKey, -1);
    saved.identification.version = file.ReadInteger(DeviceSection, VersionKey, -1);
    saved.path = QFileInfo(path).absoluteFilePath();
    for (const QString& key : file.SectionKeys(RegistersSection)) {
        saved.registers.emplace_back(key);
        // -1 is also the default for text that is not an integer, so the raw text is kept as well.
        // With it, ValueProblem can tell a written -1 from an unreadable value.
        saved.values.push_back(file.ReadInteger(RegistersSection, key, -1));
        saved.texts << file.ReadText(RegistersSection, key);
        saved.lines.push_back(file.LineOf(RegistersSection, key));
    }
    return saved;
}

// The two limits are the extremes of a 32-bit value read as signed or as unsigned. A physical
// register is tested first and gets one 16-bit word. Any other register, including one the device
// lacks or a virtual register without parts, gets the whole 32-bit span.
ValueRange RangeOf(const Device& device, const QString& identifier) {
    constexpr qint64 FileLowest = -2147483648ll;
    constexpr qint64 FileHighest = 4294967295ll;
    const RegisterPtr reg = device.FindRegister(identifier);
    if (dynamic_cast<const PhysicalRegister*>(reg.get()))
        return {-32768, 65535};
    const auto* virtualRegister = dynamic_cast<const VirtualRegister*>(reg.get());
    if (!virtualRegister || !virtualRegister->GetComposition() ||
        virtualRegister->GetComposition()->GetParts().empty())
        return {FileLowest, FileHighest};
    qint64 highest = 0;
    for (size_t part = 0; part < virtualRegister->GetComposition()->GetParts().size(); ++part) {
        // Each part adds four decimal digits: one part gives 9999 and two give 99999999. Three
        // would give 999999999999, which passes 4294967295, so the limit is capped there. The
        // lowest value is -1, so the no-value marker always fits.
        highest = highest * 10000 + 9999;
        if (highest >= FileHighest)
            return {-1, FileHighest};
    }
    return {-1, highest};
}

// Walks the keys in file order and stops at the shorter of registers and texts. Each text is
// trimmed and parsed in base 10, so " 42 " passes but "0x1234" fails. -1 passes for any register.
// The first failing key returns a location sentence followed by either the range message (a
// number) or the not-an-integer message.
QString ValueProblem(const SavedConfiguration& saved, const Device& device) {
    for (size_t i = 0; i < saved.registers.size() && i < size_t(saved.texts.size()); ++i) {
        const QString& identifier = saved.registers[i].GetUniqueIdentifier();
        const QString& text = saved.texts[int(i)];
        const ValueRange range = RangeOf(device, identifier);
        bool isNumber = false;
        const qint64 value = text.trimmed().toLongLong(&isNumber, 10);
        if (isNumber && (value == -1 || (value >= range.lowest && value <= range.highest)))
            continue;
        const int line = i < saved.lines.size() ? saved.lines[i] : 0;
        const QString where =
            TextPlaces::Fill(Ctranslationcontroller::GetStringOrEnglish(TextId::SavedValueAt),
                             {{QStringLiteral("[PARAM]"), saved.path},
                              {QStringLiteral("[VALUE]"), QString::number(line)}});
        return where +
               TextPlaces::Fill(
                   Ctranslationcontroller::GetStringOrEnglish(
                       isNumber ? TextId::SavedValueDoesNotFit : TextId::SavedValueNotAnInteger),
                   {{QStringLiteral("[PARAM]"), identifier},
                    {QStringLiteral("[VALUE]"), text},
                    {QStringLiteral("[LOWEST]"), QString::number(range.lowest)},
                    {QStringLiteral("[HIGHEST]"), QString::number(range.highest)}});
    }
    return QString();
}

// The device fields are compared before the version. A file from another device that also has
// another version therefore gives OtherDevice, not OtherVersion.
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
