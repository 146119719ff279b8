/*
 * Reads version 2 interface descriptions. The shared readers supply categories, identification and
 * order, and a local reader adds the monitoring list.
 */
#include "interface/Cinterfacedescriptionv2parser.h"

#include "description/XmlDocument.h"
#include "interface/InterfaceReaderCommon.h"

namespace Cinterfacedescriptionv2parser {

namespace {
MonitoringScreen ReadMonitoring(const QDomElement& root) {
    const QDomElement monitoring = XmlDocument::Child(root, QStringLiteral("Monitoring"));
    // When RefreshInterval has no integer text, NoRefreshInterval is used. The registers are the
    // child elements of Registers under Monitoring.
    return MonitoringScreen(
        InterfaceReaderCommon::ChildInteger(monitoring, QStringLiteral("RefreshInterval"))
            .value_or(MonitoringScreen::NoRefreshInterval),
        InterfaceReaderCommon::ReadRegisterList(monitoring, QStringLiteral("Registers")));
}
} // namespace

InterfaceStructure ReadInterfaceV2(const QDomElement& root) {
    return InterfaceStructure(InterfaceReaderCommon::ReadCategories(root),
                              InterfaceReaderCommon::ReadIdentification(root),
                              InterfaceReaderCommon::ReadOrder(root), ReadMonitoring(root));
}

} // namespace Cinterfacedescriptionv2parser
