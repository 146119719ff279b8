// The device description loader on a folder of up to four files (the input cut at lines
// holding only "%%"): either every file with the root "Device" gives one Device, or the load
// ends with a DescriptionError; base registers may name registers of earlier files.
#include "DeviceExercise.h"
#include "FuzzSupport.h"
#include "description/Cdevicedescriptioncontroller.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString folder = FuzzSupport::Folder(QStringLiteral("descriptors"));
    const QList<QByteArray> pieces = FuzzSupport::Pieces(FuzzSupport::Bytes(data, size), 4);
    FuzzSupport::WriteFiles(folder, QStringLiteral("dsx"), pieces, 4);
    DeviceExercise::Reset();
    std::vector<Device> devices;
    try {
        devices = Cdevicedescriptioncontroller::LoadDeviceDescriptions(folder);
    } catch (const DescriptionError&) {
        return 0;
    }
    int rootsNamedDevice = 0;
    for (const QByteArray& piece : pieces) {
        QDomDocument document;
        if (FuzzSupport::ParseRoot(piece, document).tagName() == QLatin1String("Device"))
            ++rootsNamedDevice;
    }
    if (devices.size() != std::size_t(rootsNamedDevice))
        std::abort();
    for (const Device& device : devices)
        DeviceExercise::Exercise(device);
    return 0;
}
