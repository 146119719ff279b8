#include "interface/Cinterfacedescriptioncontroller.h"

#include "description/DescriptionError.h"
#include "description/DescriptionReaderCommon.h"
#include "description/XmlDocument.h"
#include "foundation/ApplicationFolder.h"
#include "interface/Cinterfacedescriptionv1parser.h"
#include "interface/Cinterfacedescriptionv2parser.h"

#include <QDir>
#include <algorithm>
#include <vector>

namespace Cinterfacedescriptioncontroller {

QStringList ListInterfaceFiles(const QString& folder) {
    // Only regular files (and links to them): opening a pipe or device that happens to carry
    // the extension would block the start-up.
    const QDir directory(folder);
    QStringList names =
        directory.entryList({QStringLiteral("*.isx")}, QDir::Files | QDir::Hidden, QDir::NoSort);
    // Plain name order, as for the device descriptions: it decides which of two equal
    // revisions wins, so it must not depend on the file system.
    std::sort(names.begin(), names.end());
    QStringList paths;
    for (const QString& name : names)
        paths.push_back(directory.filePath(name));
    return paths;
}

std::vector<InterfaceStructure> LoadInterfaceDescriptions() {
    return LoadInterfaceDescriptions(ApplicationFolder::Sub(QStringLiteral("descriptors")));
}

std::vector<InterfaceStructure> LoadInterfaceDescriptions(const QString& folder) {
    // Every file is parsed before any is read, so a malformed file anywhere in the folder
    // stops the load before anything is delivered.
    const QStringList paths = SelectInterfaceFiles(ListInterfaceFiles(folder));
    std::vector<InterfaceStructure> interfaces;
    interfaces.reserve(static_cast<std::size_t>(paths.size()));
    for (const QString& path : paths)
        interfaces.push_back(ReadInterfaceFile(path));
    return interfaces;
}

QStringList SelectInterfaceFiles(const QStringList& paths) {
    QStringList selected;
    for (const QString& path : paths)
        if (XmlDocument::Load(path).Root().tagName() == QLatin1String("Interface"))
            selected.push_back(path);
    return selected;
}

InterfaceStructure ReadInterfaceFile(const QString& path) {
    const XmlDocument document = XmlDocument::Load(path);
    const QDomElement root = document.Root();
    qint32 version = 0;
    try {
        version = DescriptionReaderCommon::ReadIntegerAttribute(root, QStringLiteral("version"));
    } catch (const DescriptionError& error) {
        // The reader knows the element, only the loader knows the file.
        throw DescriptionError(path + QStringLiteral(": ") + error.Message());
    }
    if (version == 1)
        return Cinterfacedescriptionv1parser::ReadInterfaceV1(root);
    return Cinterfacedescriptionv2parser::ReadInterfaceV2(root);
}

} // namespace Cinterfacedescriptioncontroller
