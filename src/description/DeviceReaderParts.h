#pragma once

#include "description/About.h"
#include "description/CommunicationRegisters.h"
#include "description/DeviceIdentification.h"
#include "description/IdentificationRegisters.h"
#include "description/ModbusRTUParameters.h"
#include "description/SerialParameters.h"

#include <QDomElement>
#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// Parts of a device description that every format version writes alike. The readers differ
// around them (which elements carry a "version" attribute, what replaces a failed part);
// those differences stay in each reader.
namespace DeviceReaderParts {

// Whether a node has this name, compared without regard to letter case.
bool NameIs(const QDomNode& node, const char* name);

// The four numbers, each stored as its low 16 bits.
DeviceIdentification MakeIdentification(std::int32_t identifier, std::int32_t version,
                                        std::int32_t hardware, std::int32_t firmware);

// ProductName, ComercialName, Description.
About ReadAbout(const QDomElement& about);

// The Serial element of SupportedConfiguration: BaudRate, DataBits, Parity and StopBits.
SerialParameters ReadSerialParameters(const QDomElement& serial);

// The ModbusRTU element of SupportedProtocols, which must exist.
std::shared_ptr<ModbusRTUParameters> ReadModbusParameters(const QDomElement& modbusRTU);

// IdentificationRegisters and CommunicationRegisters of ConfigurationRegisters.
IdentificationRegisters ReadIdentificationRegisters(const QDomElement& configuration);
CommunicationRegisters ReadCommunicationRegisters(const QDomElement& configuration);

// The identifiers of a RegistersList after-write rule: every entry a required text.
std::vector<QString> ReadRegistersListEntries(const QDomNode& registersList);

} // namespace DeviceReaderParts
