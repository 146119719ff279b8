// The reader of device description format version 1 on any document: a Device or a
// DescriptionError, nothing else (no crash, no hang, no other exception); and what it read can
// be made the current device and evaluated without anything but a reportable error.
#include "DeviceExercise.h"
#include "FuzzSupport.h"
#include "description/Cdevicedescriptioncontroller.h"
#include "description/Cdevicedescriptionv1parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    QDomDocument document;
    const QDomElement root = FuzzSupport::ParseRoot(FuzzSupport::Bytes(data, size), document);
    if (root.isNull())
        return 0;
    // The register pools would otherwise grow from one input to the next.
    Cdevicedescriptioncontroller::ResetForTests();
    DeviceExercise::Reset();
    try {
        DeviceExercise::Exercise(Cdevicedescriptionv1parser::ReadDevice(root));
    } catch (const DescriptionError&) {
    }
    return 0;
}
