/*
 * Formats an identified device for output: readable text with hexadecimal identifier and firmware,
 * and a JSON object carrying the same four numbers as plain integers.
 */
#include "DeviceReport.h"

namespace DeviceReport {

// Pads to four upper-case hex digits, so 300 becomes "0x012C".
QString Hex(quint16 value) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QString IdentificationText(const Device& device) {
    const DeviceIdentification& id = device.GetIdentification();
    return QStringLiteral("identifier %1, version %2, hardware %3, firmware %4")
        .arg(Hex(id.GetDeviceIdentifier()), QString::number(id.GetVersion()),
             QString::number(id.GetHardwareVersion()), Hex(id.GetFirmwareVersion()));
}

// The numbers stay decimal integers here; only the text form uses Hex.
QJsonObject Json(const Device& device) {
    const DeviceIdentification& id = device.GetIdentification();
    return {{"productName", device.GetAbout().GetProductName()},
            {"comercialName", device.GetAbout().GetComercialName()},
            {"identifier", int(id.GetDeviceIdentifier())},
            {"version", int(id.GetVersion())},
            {"hardwareVersion", int(id.GetHardwareVersion())},
            {"firmwareVersion", int(id.GetFirmwareVersion())}};
}

} // namespace DeviceReport
