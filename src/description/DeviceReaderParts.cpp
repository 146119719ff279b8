/*
 * Reads the parts of a device description that every format version writes alike, taking each from
 * a Qt DOM element and building a description value object. Each public function receives the
 * element its caller has already found. It pulls named children through the
 * DescriptionReaderCommon helpers and XmlDocument, then returns the object by value or, for the
 * Modbus parameters, by shared pointer. Two local helpers turn repeated list entries into integer
 * vectors; parity words become the 0/1/2 codes that SerialParameters documents. Nothing is kept
 * between calls, so the functions can be called in any order.
 */
#include "description/DeviceReaderParts.h"

#include "description/DescriptionReaderCommon.h"
#include "description/XmlDocument.h"

using namespace DescriptionReaderCommon;

namespace DeviceReaderParts {

namespace {
// Returns one integer per entry called name under serial, in document order. If there are no such
// entries, the vector is empty.
std::vector<std::int32_t> ReadIntegerList(const QDomElement& serial, const QString& name) {
    std::vector<std::int32_t> values;
    for (const QDomNode& entry : ListEntries(serial, name))
        values.push_back(ReadEntryInteger(entry));
    return values;
}

// The same as ReadIntegerList, but each parity entry is a word that is trimmed and then compared
// without regard to case.
std::vector<std::int32_t> ReadParityList(const QDomElement& serial) {
    std::vector<std::int32_t> values;
    for (const QDomNode& entry : ListEntries(serial, QStringLiteral("Parity"))) {
        const QString word = XmlDocument::Text(entry).trimmed();
        auto is = [&word](const char* text) {
            return word.compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
        };
        // Because ?: groups to the right, "par" or "even" gives 2, "mpar" or "odd" gives 1, and
        // any other word gives 0, including an empty one. For example, " ODD " is trimmed to "ODD"
        // and stored as 1.
        values.push_back(is("par") || is("even") ? 2 : is("mpar") || is("odd") ? 1 : 0);
    }
    return values;
}
} // namespace

bool NameIs(const QDomNode& node, const char* name) {
    return node.nodeName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

DeviceIdentification MakeIdentification(std::int32_t identifier, std::int32_t version,
                                        std::int32_t hardware, std::int32_t firmware) {
    // Each int32 is cut to its low 16 bits. For example, 65537 is stored as 1 and -1 is stored as
    // 65535.
    return DeviceIdentification(
        static_cast<std::uint16_t>(identifier), static_cast<std::uint16_t>(version),
        static_cast<std::uint16_t>(hardware), static_cast<std::uint16_t>(firmware));
}

About ReadAbout(const QDomElement& about) {
    return About(ReadText(about, QStringLiteral("ProductName")),
                 ReadText(about, QStringLiteral("ComercialName")),
                 ReadText(about, QStringLiteral("Description")));
}

SerialParameters ReadSerialParameters(const QDomElement& serial) {
    std::vector<std::int32_t> baudRates = ReadIntegerList(serial, QStringLiteral("BaudRate"));
    std::vector<std::int32_t> dataBits = ReadIntegerList(serial, QStringLiteral("DataBits"));
    std::vector<std::int32_t> parity = ReadParityList(serial);
    std::vector<std::int32_t> stopBits = ReadIntegerList(serial, QStringLiteral("StopBits"));
    // The four lists are moved into the result because they are not used again here.
    return SerialParameters(std::move(baudRates), std::move(dataBits), std::move(parity),
                            std::move(stopBits));
}

std::shared_ptr<ModbusRTUParameters> ReadModbusParameters(const QDomElement& modbusRTU) {
    const bool multipleWrite = ReadBoolean(modbusRTU, QStringLiteral("AllowsMultipleWrite"));
    const bool multipleRead = ReadBoolean(modbusRTU, QStringLiteral("AllowsMultipleRead"));
    const std::int32_t writeCommand = ReadInteger(modbusRTU, QStringLiteral("DefaultWriteCommand"));
    const std::int32_t readCommand = ReadInteger(modbusRTU, QStringLiteral("DefaultReadCommand"));
    // The constructor takes the read command, then the write command, then multiple read, then
    // multiple write, which is not the order the values are read above. Keep the arguments matched
    // by name.
    return std::make_shared<ModbusRTUParameters>(readCommand, writeCommand, multipleRead,
                                                 multipleWrite);
}

// The three texts are read from the IdentificationRegisters child of configuration, in firmware,
// hardware, identifier order. They are passed to the constructor in identifier, hardware, firmware
// order.
IdentificationRegisters ReadIdentificationRegisters(const QDomElement& configuration) {
    const QDomElement element =
        XmlDocument::Child(configuration, QStringLiteral("IdentificationRegisters"));
    QString firmware = ReadText(element, QStringLiteral("FirmwareVersion"));
    QString hardware = ReadText(element, QStringLiteral("HardwareVersion"));
    QString identifier = ReadText(element, QStringLiteral("DeviceIdentifier"));
    return IdentificationRegisters(std::move(identifier), std::move(hardware), std::move(firmware));
}

// Only the Address text of the CommunicationRegisters child is read.
CommunicationRegisters ReadCommunicationRegisters(const QDomElement& configuration) {
    return CommunicationRegisters(
        ReadText(XmlDocument::Child(configuration, QStringLiteral("CommunicationRegisters")),
                 QStringLiteral("Address")));
}

// Every child node counts as an entry whatever its name, and the entries are kept in document
// order.
std::vector<QString> ReadRegistersListEntries(const QDomNode& registersList) {
    std::vector<QString> identifiers;
    for (const QDomNode& entry : XmlDocument::ChildNodes(registersList))
        identifiers.push_back(ReadRequiredEntryText(entry));
    return identifiers;
}

} // namespace DeviceReaderParts
