// The reader of device description format version 1 on any document: a Device or a
// DescriptionError, nothing else (no crash, no hang, no other exception); and what it read can
// be made the current device and evaluated without anything but a reportable error.
#include "DeviceExercise.h"
#include "description/Cdevicedescriptionv1parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return DeviceExercise::ReadAndExercise(data, size, [](const QDomElement& root) {
        return Cdevicedescriptionv1parser::ReadDevice(root);
    });
}
