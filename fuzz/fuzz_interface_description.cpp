// The interface description readers and their loader. Both readers take any document without
// raising and read everything but the monitoring list alike; the version 1 reader never has a
// monitoring list. The loader, on a folder of up to three files (the input cut at lines holding
// only "%%"), gives one structure per file with the root "Interface" or a DescriptionError.
#include "FuzzSupport.h"
#include "description/DescriptionError.h"
#include "interface/Cinterfacedescriptioncontroller.h"
#include "interface/Cinterfacedescriptionv1parser.h"
#include "interface/Cinterfacedescriptionv2parser.h"

namespace {

bool SameIdentification(const InterfaceIdentification& a, const InterfaceIdentification& b) {
    const DeviceIdentification& x = a.GetDeviceIdentification();
    const DeviceIdentification& y = b.GetDeviceIdentification();
    return a.GetVersion() == b.GetVersion() && x.GetDeviceIdentifier() == y.GetDeviceIdentifier() &&
           x.GetVersion() == y.GetVersion() && x.GetHardwareVersion() == y.GetHardwareVersion() &&
           x.GetFirmwareVersion() == y.GetFirmwareVersion();
}

bool SameCategories(const InterfaceStructure& a, const InterfaceStructure& b) {
    if (a.GetCategories().size() != b.GetCategories().size() ||
        a.GetOrder().size() != b.GetOrder().size())
        return false;
    for (std::size_t i = 0; i < a.GetCategories().size(); ++i) {
        const Category& x = a.GetCategories()[i];
        const Category& y = b.GetCategories()[i];
        if (x.GetScreens().size() != y.GetScreens().size())
            return false;
        for (std::size_t s = 0; s < x.GetScreens().size(); ++s)
            if (x.GetScreens()[s].GetRegisters().size() != y.GetScreens()[s].GetRegisters().size())
                return false;
    }
    return true;
}

void ReadBoth(const QByteArray& bytes) {
    QDomDocument document;
    const QDomElement root = FuzzSupport::ParseRoot(bytes, document);
    if (root.isNull())
        return;
    const InterfaceStructure first = Cinterfacedescriptionv1parser::ReadInterfaceV1(root);
    const InterfaceStructure second = Cinterfacedescriptionv2parser::ReadInterfaceV2(root);
    if (first.GetMonitoring().GetRefreshInterval() != MonitoringScreen::NoRefreshInterval ||
        !first.GetMonitoring().GetRegisters().empty())
        std::abort();
    if (!SameIdentification(first.GetIdentification(), second.GetIdentification()) ||
        !SameCategories(first, second))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> pieces = FuzzSupport::Pieces(FuzzSupport::Bytes(data, size), 3);
    ReadBoth(pieces.front());

    const QString folder = FuzzSupport::Folder(QStringLiteral("descriptors"));
    FuzzSupport::WriteFiles(folder, QStringLiteral("isx"), pieces, 3);
    std::vector<InterfaceStructure> structures;
    try {
        structures = Cinterfacedescriptioncontroller::LoadInterfaceDescriptions(folder);
    } catch (const DescriptionError&) {
        return 0;
    }
    int rootsNamedInterface = 0;
    for (const QByteArray& piece : pieces) {
        QDomDocument document;
        if (FuzzSupport::ParseRoot(piece, document).tagName() == QLatin1String("Interface"))
            ++rootsNamedInterface;
    }
    if (structures.size() != std::size_t(rootsNamedInterface))
        std::abort();
    return 0;
}
