/*
 * Cross-checks a folder's device descriptions against its interface descriptions and collects
 * warnings about what the program would ignore or fail on. Check lists and selects files the same
 * way the loaders do, so devices[d] must come from the d-th selected device path. It pairs each
 * device with every interface that Pairs accepts and runs the per-device checks. It then flags
 * files left unpaired, replays the base-register pools over all devices and groups the warnings by
 * file name. ReportText and AddToJson turn the resulting Report into terminal lines or JSON keys.
 */
#include "CatalogueCheck.h"
#include "RegisterLayoutCheck.h"

#include "description/Cdevicedescriptioncontroller.h"
#include "description/DescriptionReaderCommon.h"
#include "description/RegisterInformation.h"
#include "description/XmlDocument.h"
#include "interface/Cdescriptionscontroller.h"
#include "interface/Cinterfacedescriptioncontroller.h"
#include "logic/ExpressionText.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QSet>
#include <algorithm>
#include <map>

namespace CatalogueCheck {

namespace {
QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Warnings and pairings name a file by its last path component only, without its folder.
QString FileName(const QString& path) {
    return QFileInfo(path).fileName();
}

// True when the register the device finds for the identifier carries information; every check of a
// named register goes through this.
bool HasRegister(const Device& device, const QString& identifier) {
    return device.FindRegister(identifier)->GetInformation() != nullptr;
}

// The register pool a format's reader resolves base registers in; version 1 has none.
QString PoolOf(const QString& path) {
    // The format generation comes from the root element's version attribute; a value that does not
    // parse as an integer counts as 6.
    const QString version = XmlDocument::Attribute(XmlDocument::Load(path).Root(), "version");
    const std::int32_t number = DescriptionReaderCommon::ParseInteger(version).value_or(6);
    if (number == 1)
        return QString();
    // Every version other than 1 and 5 shares pool "6": a file of version 4 or 7, for example,
    // resolves base registers together with the version 6 files.
    return number == 5 ? QStringLiteral("5") : QStringLiteral("6");
}

// Each register named in one of the description's roles must exist in it; each missing one gives a
// warning naming the role and the identifier.
void CheckConfigurationRegisters(const Device& device, const QString& file,
                                 std::vector<Warning>& warnings) {
    const DeviceRegisters& registers = device.GetRegisters();
    const std::pair<QString, QString> named[] = {
        {QStringLiteral("identification register DeviceIdentifier"),
         registers.GetIdentification().GetDeviceIdentifier()},
        {QStringLiteral("identification register HardwareVersion"),
         registers.GetIdentification().GetHardwareVersion()},
        {QStringLiteral("identification register FirmwareVersion"),
         registers.GetIdentification().GetFirmwareVersion()},
        {QStringLiteral("address register"), registers.GetCommunication().GetAddress()},
        {QStringLiteral("protection register Autentication"),
         registers.GetProtection().GetAutentication()},
        {QStringLiteral("protection register Personalization"),
         registers.GetProtection().GetPersonalization()},
    };
    // An identifier used by two roles and missing from the description gives two warnings, one per
    // role.
    for (const auto& [role, identifier] : named)
        if (!HasRegister(device, identifier))
            warnings.push_back(
                {file, role + QStringLiteral(" ") + Quoted(identifier) +
                           QStringLiteral(" names no register of this description")});
}

// Every evaluation defines one variable per register, named by its identifier: one name the
// evaluator refuses makes every evaluation on that device fail.
void CheckVariableNames(const Device& device, const QString& file, std::vector<Warning>& warnings) {
    // Every register is checked, not only those an evaluation uses, since each one becomes a
    // variable.
    for (const RegisterPtr& entry : device.GetRegisters().GetRegisters()) {
        const QString identifier = entry->GetUniqueIdentifier();
        if (!ExpressionText::IsValidName(identifier))
            warnings.push_back({file, QStringLiteral("register identifier ") + Quoted(identifier) +
                                          QStringLiteral(" is no valid expression variable name: "
                                                         "every evaluation on this device fails")});
    }
}

// Replays the readers' register pools: a base register must name a register read before, in
// this file or an earlier one of the same format generation.
void CheckBaseRegisters(const std::vector<Device>& devices, const QStringList& paths,
                        std::vector<Warning>& warnings) {
    // One set of already-read identifiers per pool name, kept across files, so a later file of the
    // same generation may name a base register from an earlier file but not the reverse.
    std::map<QString, QSet<QString>> pools;
    for (std::size_t i = 0; i < devices.size(); ++i) {
        // Relies on paths being in the same order as devices: path i is the file devices[i] was
        // read from.
        const QString pool = PoolOf(paths[static_cast<qsizetype>(i)]);
        // Version 1 files have no pool: their base registers are not checked, and their registers
        // are not available to later files.
        if (pool.isEmpty())
            continue;
        QSet<QString>& read = pools[pool];
        for (const RegisterPtr& entry : devices[i].GetRegisters().GetRegisters()) {
            const QString& base = entry->GetSpecialDependency().GetBaseRegister();
            if (!base.isEmpty() && !read.contains(base))
                warnings.push_back({FileName(paths[static_cast<qsizetype>(i)]),
                                    QStringLiteral("register ") +
                                        Quoted(entry->GetUniqueIdentifier()) +
                                        QStringLiteral(": base register ") + Quoted(base) +
                                        QStringLiteral(" names no register read before it")});
            // The register is added only after its own base was checked, so a register naming
            // itself as its base is flagged unless an earlier register had the same identifier.
            read.insert(entry->GetUniqueIdentifier());
        }
    }
}

void CheckInterfaceRegisters(const Device& device, const QString& deviceFile,
                             const InterfaceStructure& interface, const QString& interfaceFile,
                             std::vector<Warning>& warnings) {
    // Each register named by a screen or by the monitoring list that the paired device lacks is
    // reported under the interface file's name, so the author knows which interface to edit.
    const auto check = [&](const RegisterIdentifications& registers, const QString& where) {
        for (const RegisterIdentification& entry : registers)
            if (!HasRegister(device, entry.GetUniqueIdentifier()))
                warnings.push_back({interfaceFile, where + QStringLiteral(" names register ") +
                                                       Quoted(entry.GetUniqueIdentifier()) +
                                                       QStringLiteral(", which ") + deviceFile +
                                                       QStringLiteral(" lacks")});
    };
    // Every screen of every category is checked, then the monitoring list once.
    for (const Category& category : interface.GetCategories())
        for (const InterfaceScreen& screen : category.GetScreens())
            check(screen.GetRegisters(), QStringLiteral("screen ") +
                                             Quoted(screen.GetInformation().GetUniqueIdentifier()));
    check(interface.GetMonitoring().GetRegisters(), QStringLiteral("the monitoring list"));
}
} // namespace

Report Check(const QString& folder, const std::vector<Device>& devices) {
    // Listing plus selection matches the device loader, so these paths line up index by index with
    // devices.
    const QStringList devicePaths = Cdevicedescriptioncontroller::SelectDescriptionFiles(
        Cdevicedescriptioncontroller::ListDescriptionFiles(folder));
    // Same for interfaces: interfacePaths[i] is the file interfaces[i] was loaded from.
    const QStringList interfacePaths = Cinterfacedescriptioncontroller::SelectInterfaceFiles(
        Cinterfacedescriptioncontroller::ListInterfaceFiles(folder));
    const std::vector<InterfaceStructure> interfaces =
        Cinterfacedescriptioncontroller::LoadInterfaceDescriptions(folder);

    Report report;
    // Marks each interface that paired with at least one device, so the interfaces left unpaired
    // can be reported after the loop.
    std::vector<bool> interfacePaired(interfaces.size(), false);
    for (std::size_t d = 0; d < devices.size(); ++d) {
        const QString deviceFile = FileName(devicePaths[static_cast<qsizetype>(d)]);
        bool paired = false;
        // A device may pair with several interfaces; each pairing is recorded and checked on its
        // own, so one device can appear in several pairings.
        for (std::size_t i = 0; i < interfaces.size(); ++i) {
            if (!Cdescriptionscontroller::Pairs(devices[d], interfaces[i]))
                continue;
            const QString interfaceFile = FileName(interfacePaths[static_cast<qsizetype>(i)]);
            report.pairings.push_back({deviceFile, interfaceFile});
            CheckInterfaceRegisters(devices[d], deviceFile, interfaces[i], interfaceFile,
                                    report.warnings);
            paired = true;
            interfacePaired[i] = true;
        }
        // An unpaired device still goes through the remaining checks below.
        if (!paired)
            report.warnings.push_back(
                {deviceFile, QStringLiteral("pairs with no interface description, so the program "
                                            "ignores it")});
        CheckConfigurationRegisters(devices[d], deviceFile, report.warnings);
        CheckVariableNames(devices[d], deviceFile, report.warnings);
        RegisterLayoutCheck::Check(devices[d], devicePaths[static_cast<qsizetype>(d)], deviceFile,
                                   report.warnings);
    }
    // Only after all devices were tried is it known which interfaces paired with none.
    for (std::size_t i = 0; i < interfaces.size(); ++i)
        if (!interfacePaired[i])
            report.warnings.push_back(
                {FileName(interfacePaths[static_cast<qsizetype>(i)]),
                 QStringLiteral("pairs with no device description, so the program ignores it")});
    // Base registers are checked over all devices at once because a pool carries over from one
    // file to the next.
    CheckBaseRegisters(devices, devicePaths, report.warnings);
    // One file's warnings together, in the order they were found.
    std::stable_sort(report.warnings.begin(), report.warnings.end(),
                     [](const Warning& a, const Warning& b) { return a.file < b.file; });
    // Only the warnings are sorted; the pairings keep the loader's order.
    return report;
}

QString ReportText(const Report& report) {
    QString text = QStringLiteral("pairings:\n");
    // An empty pairing list prints "none" rather than nothing, so the heading never stands alone.
    if (report.pairings.empty())
        text += QStringLiteral("  none\n");
    for (const Pairing& pairing : report.pairings)
        text += QStringLiteral("  ") + pairing.deviceFile + QStringLiteral(" <-> ") +
                pairing.interfaceFile + QLatin1Char('\n');
    // With no warnings the text ends in "no warnings" and has no warnings heading.
    if (report.warnings.empty())
        return text + QStringLiteral("no warnings\n");
    text += QStringLiteral("warnings:\n");
    for (const Warning& warning : report.warnings)
        text += QStringLiteral("  warning: ") + warning.file + QStringLiteral(": ") + warning.text +
                QLatin1Char('\n');
    return text;
}

// Both arrays are always inserted, empty when there is nothing; insert replaces any key of the
// same name already in the object.
void AddToJson(const Report& report, QJsonObject& object) {
    QJsonArray pairings;
    for (const Pairing& pairing : report.pairings)
        pairings.append(QJsonObject{{QStringLiteral("device"), pairing.deviceFile},
                                    {QStringLiteral("interface"), pairing.interfaceFile}});
    QJsonArray warnings;
    for (const Warning& warning : report.warnings)
        warnings.append(QJsonObject{{QStringLiteral("file"), warning.file},
                                    {QStringLiteral("text"), warning.text}});
    object.insert(QStringLiteral("pairings"), pairings);
    object.insert(QStringLiteral("warnings"), warnings);
}

} // namespace CatalogueCheck
