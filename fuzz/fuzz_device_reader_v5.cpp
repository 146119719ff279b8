// The reader of device description format version 5 on any document: a Device or a
// DescriptionError, nothing else (no crash, no hang, no other exception); and what it read can
// be made the current device and evaluated without anything but a reportable error.
#include "DeviceExercise.h"
#include "description/Cdevicedescriptionv5parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return DeviceExercise::ReadAndExercise(data, size, [](const QDomElement& root) {
        return Cdevicedescriptionv5parser::ReadDevice(root);
    });
}
