/*
 * Loads device descriptions from a folder in a fixed order of steps. It lists the *.dsx files in
 * name order, keeps those whose root element is Device, and parses each with the reader its
 * version attribute selects. The v5 and v6 register pools are emptied at the start of every load
 * and by the process-wide test reset. Base-register references therefore never resolve against a
 * previous load.
 */
#include "description/Cdevicedescriptioncontroller.h"

#include "description/Cdevicedescriptionv1parser.h"
#include "description/Cdevicedescriptionv5parser.h"
#include "description/Cdevicedescriptionv6parser.h"
#include "description/DescriptionError.h"
#include "description/DescriptionReaderCommon.h"
#include "description/XmlDocument.h"
#include "foundation/ApplicationFolder.h"
#include "foundation/ProcessState.h"

#include <QDir>
#include <algorithm>

namespace Cdevicedescriptioncontroller {

std::vector<Device> LoadDeviceDescriptions() {
    return LoadDeviceDescriptions(ApplicationFolder::Sub(QStringLiteral("descriptors")));
}

std::vector<Device> LoadDeviceDescriptions(const QString& folder) {
    ResetForTests();
    const QStringList paths = SelectDescriptionFiles(ListDescriptionFiles(folder));
    std::vector<Device> devices;
    devices.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString& path : paths)
        devices.push_back(ReadDescriptionFile(path));
    return devices;
}

QStringList ListDescriptionFiles(const QString& folder) {
    QDir directory(folder);
    // Name order, so the catalogue and base-register look-ups never depend on the file system.
    const QStringList names =
        directory.entryList({QStringLiteral("*.dsx")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    // The names are sorted by QString comparison, which is case-sensitive and does not depend on
    // the locale, so "B.dsx" comes before "a.dsx".
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end());
    QStringList paths;
    for (const QString& name : sorted)
        paths << directory.filePath(name);
    return paths;
}

QStringList SelectDescriptionFiles(const QStringList& paths) {
    QStringList selected;
    for (const QString& path : paths)
        if (XmlDocument::Load(path).Root().tagName() == QLatin1String("Device"))
            selected << path;
    return selected;
}

Device ReadDescriptionFile(const QString& path) {
    const XmlDocument document = XmlDocument::Load(path);
    const QDomElement root = document.Root();
    try {
        const std::int32_t version =
            DescriptionReaderCommon::ReadIntegerAttribute(root, QStringLiteral("version"));
        // Versions 1 and 5 have their own readers. Any other value, including versions above 6,
        // goes to the v6 reader.
        Device device = version == 1   ? Cdevicedescriptionv1parser::ReadDevice(root)
                        : version == 5 ? Cdevicedescriptionv5parser::ReadDevice(root)
                                       : Cdevicedescriptionv6parser::ReadDevice(root);
        device.SetSourceFile(path);
        return device;
    } catch (const DescriptionError& error) {
        // The readers know the element, only the loader knows the file.
        throw DescriptionError(path + QStringLiteral(": ") + error.Message());
    }
}

void ResetForTests() {
    Cdevicedescriptionv5parser::ResetRegisterPool();
    Cdevicedescriptionv6parser::ResetRegisterPool();
}

} // namespace Cdevicedescriptioncontroller

namespace {
// Registers ResetForTests with ProcessState during static initialization; the bool exists only to
// make that call.
const bool resetInstalled =
    ProcessState::AddResetForTests(&Cdevicedescriptioncontroller::ResetForTests);
} // namespace
