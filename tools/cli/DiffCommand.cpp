// brevlo-cli diff FILE: the device on the line against a saved configuration, register by
// register, in display texts.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"

#include "communication/Cconfigurationfilecontroller.h"
#include "communication/ConfigurationComparison.h"
#include "communication/ReadBackVerification.h"
#include "communication/ResultCodeTexts.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"

#include <QFileInfo>
#include <QJsonArray>
#include <exception>

namespace {

namespace Files = Cconfigurationfilecontroller;
using namespace Cregisterslogiccontroller;
using Ctranslationcontroller::GetString;

// Used as the command name in every failure message and in the registration.
const QString Command = QStringLiteral("diff");

// Gives the result column word for each comparison outcome. An outcome not listed yields an empty
// string.
QString Word(ReadBackVerification::Outcome result) {
    switch (result) {
    case ReadBackVerification::Outcome::Match:
        return QStringLiteral("same");
    case ReadBackVerification::Outcome::Mismatch:
        return QStringLiteral("differs");
    case ReadBackVerification::Outcome::NotRead:
        return QStringLiteral("not read");
    case ReadBackVerification::Outcome::Skipped:
        return QStringLiteral("dynamic");
    case ReadBackVerification::Outcome::NotReadBack:
        return QStringLiteral("password");
    }
    return QString();
}

int Diff(const CommandLine& commandLine) {
    const QStringList arguments = commandLine.Operands();
    const bool writableOnly = commandLine.IsSet("writable");
    const CliOptions::LineOptions& options = commandLine.Line();
    // Exactly one operand is accepted; none or several is a usage error.
    if (arguments.size() != 1)
        return commandLine.UsageError(QStringLiteral("give one FILE"));
    const QString& file = arguments.first();
    // A missing file is said before the line is used; a device not found is trouble (2), as
    // the exit status says.
    const auto fileExists = [&] {
        return QFileInfo(file).isFile()
                   ? 0
                   : CliSession::Fail(Command, options,
                                      QStringLiteral("no configuration file %1").arg(file), 2);
    };
    // fileExists runs after the session has started but before the line is searched. The fixed 2
    // makes an unrecognised device count as trouble even when the port opened fine.
    if (const int status = DeviceConnection::OpenAndIdentify(Command, options, fileExists, 2))
        return status;
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    const Files::SavedConfiguration saved = Files::ReadConfiguration(file);
    const Files::Fit fit =
        Files::CheckIdentification(saved.identification, device.GetIdentification());
    // A file for another device stops the command with 2. A file for another version only warns
    // and the comparison goes on.
    if (fit == Files::Fit::OtherDevice)
        return CliSession::Fail(Command, options, GetString(TextId::FileOfAnotherDevice), 2);
    if (fit == Files::Fit::OtherVersion)
        CliSession::Err() << "brevlo-cli diff: the file was saved for another version of the "
                             "description"
                          << Qt::endl;
    // A value that is no integer its register can hold cannot be compared: it once read as -1.
    const QString unfit = Files::ValueProblem(saved, device);
    // Stops before the comparison, so no row is printed for a file with a value that does not fit.
    if (!unfit.isEmpty())
        return CliSession::Fail(Command, options, unfit);

    // Any std::exception from the comparison or the output ends the command with 2.
    try {
        const ConfigurationComparison::Result outcome =
            ConfigurationComparison::Compare(saved, writableOnly);
        // A result code other than Success is only reported on standard error. The rows and the
        // difference count that follow are still printed and still decide the exit status.
        if (outcome.code != Ccommunicationcontroller::ResultCode::Success)
            CliSession::Err() << "brevlo-cli diff: " << ResultCodeTexts::Explained(outcome.code)
                              << Qt::endl;
        const int differences = outcome.Differences();
        const QStringList& unknownKeys = outcome.unknown;
        QJsonArray registers;
        for (const ConfigurationComparison::Row& check : outcome.rows) {
            // apply gives every device its own address instead of the file's.
            const QString result =
                check.ownAddress ? QStringLiteral("own address") : Word(check.outcome);
            QJsonObject row{{"identifier", check.identifier},
                            {"file", check.file == NoValue ? QJsonValue() : QJsonValue(check.file)},
                            {"fileText", check.fileText},
                            {"deviceText", check.deviceText},
                            {"result", result}};
            row.insert("device", check.device == NoValue ? QJsonValue() : QJsonValue(check.device));
            registers.append(row);
            // One tab-separated line per row: identifier, device text, file text, result, for
            // example "ADDR\t5\t7\town address".
            if (!options.json)
                CliSession::Out() << check.identifier << '\t' << check.deviceText << '\t'
                                  << check.fileText << '\t' << result << '\n';
        }
        if (options.json) {
            QJsonObject document{{"ok", differences == 0},
                                 {"device", DeviceReport::Json(device)},
                                 {"differences", differences},
                                 {"registers", registers},
                                 {"unknown", QJsonArray::fromStringList(unknownKeys)}};
            // "ok" is true only when no register differs, and "error" is present only then.
            if (differences != 0)
                document.insert("error", QStringLiteral("%1 of the registers differ from %2")
                                             .arg(differences)
                                             .arg(file));
            CliSession::PrintJson(document);
        } else {
            // Keys that are not in the description are printed with two empty columns, so "not in
            // the description" falls in the result column.
            for (const QString& key : unknownKeys)
                CliSession::Out() << key << "\t\t\tnot in the description\n";
            CliSession::Out() << differences
                              << (differences == 1 ? " register differs" : " registers differ")
                              << " from " << file << Qt::endl;
        }
        // Exit 0 when nothing differs and 1 otherwise, whether the output was text or JSON.
        return differences == 0 ? 0 : 1;
    } catch (const std::exception& error) {
        return CliSession::Fail(Command, options, QString::fromUtf8(error.what()), 2);
    }
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS] [--writable] FILE"),
    QStringLiteral("compare the device on the line with the saved configuration FILE, register "
                   "by register in display texts (device, file, same/differs); --writable only "
                   "what apply would write (the address apart)"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        // With --writable, Compare receives true and keeps only what apply would write.
        commandLine.AddFlag({"writable"}, "Compare only what apply would write.");
        commandLine.AddOperand("FILE", "The saved configuration file.", "FILE");
        commandLine.SetExitStatus("Exit status: 0 the same, 1 different, 2 usage or trouble.");
    },
    Diff,
});

} // namespace
