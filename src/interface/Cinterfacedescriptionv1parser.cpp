#include "interface/Cinterfacedescriptionv1parser.h"

#include "interface/InterfaceReaderCommon.h"

namespace Cinterfacedescriptionv1parser {

InterfaceStructure ReadInterfaceV1(const QDomElement& root) {
    // Version 1 knows no monitoring: a Monitoring element in such a file is not read.
    return InterfaceStructure(InterfaceReaderCommon::ReadCategories(root),
                              InterfaceReaderCommon::ReadIdentification(root),
                              InterfaceReaderCommon::ReadOrder(root), MonitoringScreen());
}

} // namespace Cinterfacedescriptionv1parser
