// default.ini and saved configuration files through IniFile, on any file content.
// Settings: loading what was saved gives the settings again, and the file settles after one
// save. Configuration: the sections DEVICE and REGISTERS, written anew from what was read as
// the save step writes them, read back with the same keys in the same order and the same values.
#include "FuzzSupport.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/IniFile.h"

#include <utility>
#include <vector>

namespace {

// The file's lines that hold anything: the library may move blank lines around a comment from
// one save to the next, which changes nothing that is read.
QList<QByteArray> Lines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lines;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (!line.trimmed().isEmpty())
            lines.push_back(line);
    return lines;
}

void Settings(const QByteArray& bytes) {
    const QString folder = FuzzSupport::Folder(QStringLiteral("settings"));
    ApplicationFolder::SetOverride(folder);
    const QString path = folder + QStringLiteral("/default.ini");
    FuzzSupport::WriteFile(path, bytes);

    Cconfigurationcontroller::ResetForTests();
    Cconfigurationcontroller::LoadSettings();
    const ConnectionSettings connection = Cconfigurationcontroller::GetConnectionSettings();
    const int preferences[] = {Cconfigurationcontroller::GetAutoWrite(),
                               Cconfigurationcontroller::GetAutoSave(),
                               Cconfigurationcontroller::GetLanguage()};
    if (!Cconfigurationcontroller::SaveSettings())
        return; // a file the library cannot read is left as it is
    // The first save may still tidy the file (an empty section); from then on a save must write
    // the same lines again, or the file would grow or change at every start.
    QList<QByteArray> saved;
    for (int save = 0; save < 2; ++save) {
        Cconfigurationcontroller::ResetForTests();
        Cconfigurationcontroller::LoadSettings();
        const int again[] = {Cconfigurationcontroller::GetAutoWrite(),
                             Cconfigurationcontroller::GetAutoSave(),
                             Cconfigurationcontroller::GetLanguage()};
        if (Cconfigurationcontroller::GetConnectionSettings() != connection ||
            !std::equal(std::begin(preferences), std::end(preferences), std::begin(again)))
            std::abort();
        if (!Cconfigurationcontroller::SaveSettings() || (save == 1 && Lines(path) != saved))
            std::abort();
        saved = Lines(path);
    }
}

const QString Device = QStringLiteral("DEVICE");
const QString Registers = QStringLiteral("REGISTERS");
const QStringList DeviceKeys = {QStringLiteral("ID"), QStringLiteral("FIRMWARE"),
                                QStringLiteral("HARDWARE"), QStringLiteral("VERSION")};

using Values = std::vector<std::pair<QString, qint64>>;

Values RegisterValues(const IniFile& file) {
    Values values;
    for (const QString& key : file.SectionKeys(Registers))
        values.emplace_back(key, file.ReadInteger(Registers, key, -1));
    return values;
}

void Configuration(const QByteArray& bytes) {
    // Names are UTF-8; a byte sequence that is not (left to the file's author) is read with
    // replacement characters and cannot name its key again.
    if (!QUtf8StringView(bytes).isValidUtf8())
        return;
    const QString path =
        FuzzSupport::Folder(QStringLiteral("configuration")) + QStringLiteral("/saved.cfg");
    FuzzSupport::WriteFile(path, bytes);
    Values values;
    std::vector<int> identification;
    {
        IniFile file(path);
        if (!file.WasReadable())
            return;
        for (const QString& key : DeviceKeys)
            identification.push_back(file.ReadInteger(Device, key, -1));
        values = RegisterValues(file);
        file.EraseSection(Device);
        for (int i = 0; i < DeviceKeys.size(); ++i)
            file.WriteInteger(Device, DeviceKeys[i], identification[std::size_t(i)]);
        file.EraseSection(Registers);
        for (const auto& [key, value] : values)
            file.WriteInteger(Registers, key, value);
        if (!file.Save())
            std::abort();
    }
    const IniFile reread(path);
    for (int i = 0; i < DeviceKeys.size(); ++i)
        if (reread.ReadInteger(Device, DeviceKeys[i], -1) != identification[std::size_t(i)])
            std::abort();
    if (RegisterValues(reread) != values)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes = FuzzSupport::Bytes(data, size);
    Settings(bytes);
    Configuration(bytes);
    return 0;
}
