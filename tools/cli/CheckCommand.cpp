#include "CatalogueCheck.h"
#include "CliCommand.h"
#include "DescriptionPrinter.h"
#include "DisplayCheck.h"

#include "description/Cdevicedescriptioncontroller.h"
#include "description/DescriptionError.h"
#include "foundation/ApplicationFolder.h"

#include <QJsonDocument>
#include <QTextStream>

namespace {

// Loads a descriptors folder exactly as the program does at start-up and shows the result,
// so a description author sees what the program makes of the files.
int RunCheck(const QStringList& arguments) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    bool json = false;
    QString folder;
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--json")) {
            json = true;
        } else if (argument.startsWith(QLatin1Char('-')) || !folder.isEmpty()) {
            err << "usage: brevlo-cli check [--json] [DIR]\n";
            return 2;
        } else {
            folder = argument;
        }
    }
    if (folder.isEmpty())
        folder = ApplicationFolder::Sub(QStringLiteral("descriptors"));

    std::vector<Device> devices;
    CatalogueCheck::Report catalogue;
    DisplayCheck::Report display;
    try {
        devices = Cdevicedescriptioncontroller::LoadDeviceDescriptions(folder);
        catalogue = CatalogueCheck::Check(folder, devices);
        display = DisplayCheck::Check(folder, devices);
    } catch (const DescriptionError& error) {
        if (json)
            out << QJsonDocument(QJsonObject{{QStringLiteral("folder"), folder},
                                             {QStringLiteral("error"), error.Message()}})
                       .toJson();
        else
            err << "error: " << error.Message() << "\n";
        return 1;
    }
    if (json) {
        QJsonObject result{{QStringLiteral("folder"), folder},
                           {QStringLiteral("devices"), DescriptionPrinter::DevicesJson(devices)}};
        CatalogueCheck::AddToJson(catalogue, result);
        DisplayCheck::AddToJson(display, result);
        out << QJsonDocument(result).toJson();
    } else {
        out << DescriptionPrinter::DevicesText(devices) << DisplayCheck::ReportText(display)
            << CatalogueCheck::ReportText(catalogue);
    }
    return 0;
}

const CliCommandRegistration registration(
    {QStringLiteral("check"), QStringLiteral("check [--json] [DIR]"),
     QStringLiteral("load the device and interface descriptions of DIR (default: the program's "
                    "descriptors folder) and print every model with its registers and rules, "
                    "which descriptions pair, what the program would ignore and what is almost "
                    "surely a mistake (addresses outside 0 to 65535, registers sharing an address "
                    "or an identifier, overlapping parts); or the error"),
     RunCheck});

} // namespace
