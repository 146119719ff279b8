/*
 * Adds warnings about a device description's register layout to the caller's list. One pass
 * rereads the raw XML for Address values outside 16 bits; the others work on the loaded Device and
 * look for physical registers sharing an address, repeated identifiers, and virtual registers
 * whose parts overlap. Check runs these passes in a fixed order, so the warnings come grouped by
 * kind, each one tagged with the file name as given.
 */
#include "RegisterLayoutCheck.h"

#include "description/DescriptionReaderCommon.h"
#include "description/PhysicalRegister.h"
#include "description/VirtualRegister.h"
#include "description/XmlDocument.h"

#include <QDomElement>
#include <QDomNodeList>
#include <QSet>
#include <map>

namespace RegisterLayoutCheck {

namespace {

QString Quoted(const QString& text) {
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// The reader keeps the low 16 bits of an address; the file's own text tells what was meant.
void CheckAddressTexts(const QString& path, const QString& file,
                       std::vector<CatalogueCheck::Warning>& warnings) {
    const XmlDocument document = XmlDocument::Load(path);
    const QDomNodeList addresses = document.Root().elementsByTagName(QStringLiteral("Address"));
    for (int i = 0; i < addresses.size(); ++i) {
        const QDomNode element = addresses.at(i);
        const auto value = DescriptionReaderCommon::ParseInteger(XmlDocument::Text(element));
        // Values that do not parse are skipped here; an out-of-range value shows its 16-bit
        // result, so 70000 is reported as taken as 4464 and -1 as 65535.
        if (!value || (*value >= 0 && *value <= 0xFFFF))
            continue;
        warnings.push_back(
            {file, QStringLiteral("%1: address %2 lies outside 0 to 65535 and is taken as %3")
                       .arg(XmlDocument::Describe(element), QString::number(*value),
                            QString::number(std::uint16_t(*value)))});
    }
}

void CheckSharedAddressesAndIdentifiers(const Device& device, const QString& file,
                                        std::vector<CatalogueCheck::Warning>& warnings) {
    // byAddress is keyed by address, so its warnings come in ascending address order; order keeps
    // each identifier's first appearance, so duplicate warnings follow the file's order.
    std::map<std::uint16_t, QStringList> byAddress;
    std::map<QString, int> identifiers;
    QStringList order;
    for (const RegisterPtr& entry : device.GetRegisters().GetRegisters()) {
        const QString identifier = entry->GetUniqueIdentifier();
        // Empty identifiers are never counted as duplicates, but a physical register with one
        // still goes into byAddress under an empty name.
        if (!identifier.isEmpty() && identifiers[identifier]++ == 0)
            order << identifier;
        if (const auto* physical = dynamic_cast<const PhysicalRegister*>(entry.get()))
            byAddress[physical->GetPhysicalInformation().GetAddress()] << identifier;
    }
    // For example, registers A and B both at address 100 give "registers A, B share address 100".
    for (const auto& [address, names] : byAddress)
        if (names.size() > 1)
            warnings.push_back(
                {file, QStringLiteral("registers %1 share address %2")
                           .arg(names.join(QStringLiteral(", ")), QString::number(address))});
    for (const QString& identifier : order)
        if (identifiers[identifier] > 1)
            warnings.push_back(
                {file, QStringLiteral("%1 registers have the identifier %2; only the first is "
                                      "ever found")
                           .arg(QString::number(identifiers[identifier]), Quoted(identifier))});
}

// Parts that name one register twice, or two registers at one address, write the same word
// twice with different digits.
void CheckVirtualParts(const Device& device, const QString& file,
                       std::vector<CatalogueCheck::Warning>& warnings) {
    for (const RegisterPtr& entry : device.GetRegisters().GetRegisters()) {
        const auto* virtualRegister = dynamic_cast<const VirtualRegister*>(entry.get());
        if (!virtualRegister || !virtualRegister->GetComposition())
            continue;
        // Both sets are reset for each virtual register, so overlaps are only looked for among the
        // parts of the same register.
        QSet<QString> seenIdentifiers;
        std::map<std::uint16_t, QString> seenAddresses;
        for (const Concatenation& part : virtualRegister->GetComposition()->GetParts()) {
            const QString& identifier = part.GetUniqueIdentifier();
            QString overlap;
            // A repeated name is reported without looking up its address; a part that is not a
            // physical register is given no address check.
            if (seenIdentifiers.contains(identifier)) {
                overlap = QStringLiteral("names part %1 twice").arg(Quoted(identifier));
            } else if (const auto* physical = dynamic_cast<const PhysicalRegister*>(
                           device.FindRegister(identifier).get())) {
                const std::uint16_t address = physical->GetPhysicalInformation().GetAddress();
                if (seenAddresses.count(address))
                    overlap = QStringLiteral("has parts %1 and %2 at the same address %3")
                                  .arg(Quoted(seenAddresses[address]), Quoted(identifier),
                                       QString::number(address));
                // emplace keeps the first part found at an address: parts X, Y and Z all at 10
                // give warnings "X and Y" and then "X and Z".
                seenAddresses.emplace(address, identifier);
            }
            // Each part adds at most one warning.
            seenIdentifiers.insert(identifier);
            if (!overlap.isEmpty())
                warnings.push_back({file, QStringLiteral("virtual register %1 %2")
                                              .arg(Quoted(entry->GetUniqueIdentifier()), overlap)});
        }
    }
}

} // namespace

// Runs the address-text pass first, then shared addresses and identifiers, then virtual parts, all
// appending to the same list.
void Check(const Device& device, const QString& path, const QString& file,
           std::vector<CatalogueCheck::Warning>& warnings) {
    CheckAddressTexts(path, file, warnings);
    CheckSharedAddressesAndIdentifiers(device, file, warnings);
    CheckVirtualParts(device, file, warnings);
}

} // namespace RegisterLayoutCheck
