/*
 * Runs the check command: it accepts at most one folder operand, loads the device descriptions,
 * runs the catalogue and display checks on them, and prints either text or one JSON document. A
 * DescriptionError raised while loading or checking ends the command with status 1 and no report.
 * A missing or non-folder path ends it with status 2 before anything is loaded.
 */
#include "CatalogueCheck.h"
#include "CliCommand.h"
#include "CliSession.h"
#include "DescriptionPrinter.h"
#include "DisplayCheck.h"

#include "description/Cdevicedescriptioncontroller.h"
#include "description/DescriptionError.h"
#include "foundation/ApplicationFolder.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

// Loads a descriptors folder exactly as the program does at start-up and shows the result,
// so a description author sees what the program makes of the files.
int RunCheck(const CommandLine& commandLine) {
    QTextStream& out = CliSession::Out();
    QTextStream& err = CliSession::Err();
    const bool json = commandLine.Line().json;
    // Extra operands are a usage error, found before anything is loaded.
    if (commandLine.Operands().size() > 1)
        return commandLine.UsageError(QStringLiteral("give at most one DIR"));
    // value(0) gives an empty string when no operand was given, which selects the program's
    // descriptors folder.
    QString folder = commandLine.Operands().value(0);
    if (folder.isEmpty())
        folder = ApplicationFolder::Sub(QStringLiteral("descriptors"));
    // A folder that is not there holds no descriptions, which is no clean bill: most likely
    // the path is mistyped.
    if (!QFileInfo(folder).isDir())
        return CliSession::Fail(
            QStringLiteral("check"), commandLine.Line(),
            QStringLiteral("%1 %2").arg(folder, QFileInfo::exists(folder)
                                                    ? QStringLiteral("is no folder")
                                                    : QStringLiteral("does not exist")),
            2);

    // Declared before the try so the results outlive it; they are used only when none of the three
    // steps throws.
    std::vector<Device> devices;
    CatalogueCheck::Report catalogue;
    DisplayCheck::Report display;
    try {
        devices = Cdevicedescriptioncontroller::LoadDeviceDescriptions(folder);
        catalogue = CatalogueCheck::Check(folder, devices);
        display = DisplayCheck::Check(folder, devices);
    } catch (const DescriptionError& error) {
        // In JSON mode the error goes only into the document, together with the folder, and not to
        // standard error.
        if (json)
            CliSession::PrintJson({{"ok", false}, {"folder", folder}, {"error", error.Message()}});
        else
            err << "error: " << error.Message() << Qt::endl;
        return 1;
    }
    if (json) {
        QJsonObject result{{QStringLiteral("ok"), true},
                           {QStringLiteral("folder"), folder},
                           {QStringLiteral("devices"), DescriptionPrinter::DevicesJson(devices)}};
        // The checks add their keys to the same document after ok, folder and devices.
        CatalogueCheck::AddToJson(catalogue, result);
        DisplayCheck::AddToJson(display, result);
        CliSession::PrintJson(result);
    } else {
        // Text order: the models with their registers, then the display report, then pairings and
        // warnings.
        out << DescriptionPrinter::DevicesText(devices) << DisplayCheck::ReportText(display)
            << CatalogueCheck::ReportText(catalogue) << Qt::flush;
    }
    return 0;
}

// Constructing this static object at start-up adds the command to CliCommands().
const CliCommandRegistration registration(
    {QStringLiteral("check"), QStringLiteral("[--json] [DIR]"),
     QStringLiteral("load the device and interface descriptions of DIR (default: the program's "
                    "descriptors folder) and print every model with its registers and rules, "
                    "which descriptions pair, what the program would ignore and what is almost "
                    "surely a mistake (addresses outside 0 to 65535, registers sharing an address "
                    "or an identifier, overlapping parts); or the error"),
     [](CommandLine& commandLine) {
         // DIR is the command's only operand; RunCheck turns away more than one.
         commandLine.AddOperand("DIR", "The descriptions folder.", "[DIR]");
     },
     RunCheck});

} // namespace
