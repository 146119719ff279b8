// brevlo-cli read [ID...]: the display texts of registers of the device on the line, or of
// every displayable register, screen by screen as the configuration page shows them.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"
#include "RegisterRows.h"

#include "communication/ResultCodeTexts.h"
#include "communication/ScreenReading.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "interface/Cdescriptionscontroller.h"

#include <QJsonArray>
#include <exception>

namespace {

const QString Command = QStringLiteral("read");

// Gathers the outcome across every read: the command keeps reading after a failure, status turns
// to 1 at the first one and stays there, and error keeps only the first failure's text while every
// failure is still printed to the error stream.
struct Reading {
    CliOptions::LineOptions options;
    int status = 0;
    QString error; // the first failure, for the JSON document

    // Success prints nothing; any other code prints its explained text, the numeric code and
    // whatever CliSession::Tried() adds.
    void ReportCode(Ccommunicationcontroller::ResultCode code) {
        if (code == Ccommunicationcontroller::ResultCode::Success)
            return;
        const QString text = ResultCodeTexts::Explained(code);
        CliSession::Err() << "brevlo-cli read: " << text << " (code " << static_cast<int>(code)
                          << ")" << CliSession::Tried() << Qt::endl;
        // isNull keeps the earliest failure, so the JSON "error" names the first cause even when
        // later reads also fail.
        if (error.isNull())
            error = text;
        status = 1;
    }

    // Does the same for a thrown exception, prefixed with where it happened, for example "the
    // registers: " followed by the exception's message.
    void ReportError(const QString& where, const std::exception& exception) {
        const QString text = where + QStringLiteral(": ") + QString::fromUtf8(exception.what());
        CliSession::Err() << "brevlo-cli read: " << text << Qt::endl;
        if (error.isNull())
            error = text;
        status = 1;
    }
};

// The named registers, shown whether or not they are displayable: the user asked for them.
QJsonArray ReadNamed(Reading& reading, const RegisterIdentifications& list) {
    // The dependencies of the named registers are read before the named registers themselves; both
    // result codes are reported, but neither stops the rows from being built from whatever values
    // are present.
    reading.ReportCode(
        ScreenReading::ReadMissing(Cregisterslogiccontroller::CollectDependencies(list, false)));
    reading.ReportCode(ScreenReading::ReadMissing(list));
    try {
        const auto rows = ScreenReading::DisplayRows(list);
        // In JSON mode nothing goes to standard output here; the rows are only turned into the
        // array for the final document.
        if (!reading.options.json)
            RegisterRows::Print(CliSession::Out(), rows);
        return RegisterRows::Json(rows);
    } catch (const std::exception& error) {
        // A failure leaves an empty array, so the document still carries a "registers" key.
        reading.ReportError(QStringLiteral("the registers"), error);
        return {};
    }
}

// Walks the interface chosen for the current device, category by category and screen by screen in
// their stored order, giving one JSON object per screen; in text mode each screen's rows follow a
// "[category / screen]" header.
QJsonArray ReadScreens(Reading& reading) {
    const InterfaceStructure interface =
        Cdescriptionscontroller::SelectInterface(Cconfigurationcontroller::GetCurrentDevice());
    QJsonArray screens;
    for (const Category& category : interface.GetCategories()) {
        const QString categoryName =
            Ctranslationcontroller::TranslateText(category.GetInformation().GetExpandedName());
        for (const InterfaceScreen& screen : category.GetScreens()) {
            const QString screenName =
                Ctranslationcontroller::TranslateText(screen.GetInformation().GetExpandedName());
            if (!reading.options.json)
                CliSession::Out() << "[" << categoryName << " / " << screenName << "]\n";
            // The object is built before the try, so a screen that throws is still appended, with
            // its names but no "registers" key.
            QJsonObject screenJson{{"category", categoryName}, {"screen", screenName}};
            try {
                const ScreenReading::Screen shown =
                    ScreenReading::ReadScreen(screen.GetRegisters());
                // A failed read is reported, yet the rows of what the screen did return are still
                // shown.
                reading.ReportCode(shown.code);
                const auto rows = ScreenReading::DisplayRows(shown.shown);
                if (!reading.options.json)
                    RegisterRows::Print(CliSession::Out(), rows);
                screenJson.insert("registers", RegisterRows::Json(rows));
            } catch (const std::exception& error) {
                reading.ReportError(categoryName + " / " + screenName, error);
            }
            screens.append(screenJson);
        }
    }
    return screens;
}

// Connects to a device, or prepares a saved file with --offline, then resolves the IDs and reads;
// a nonzero status from either step returns at once, before any JSON document is printed here.
int Read(const CommandLine& commandLine) {
    const QStringList arguments = commandLine.Operands();
    Reading reading;
    reading.options = commandLine.Line();
    if (const std::optional<QString> file = commandLine.Value("offline")) {
        // A saved file instead of a device: its values are read as a device's would be.
        if (const int status = DeviceConnection::PrepareOffline(Command, reading.options, *file))
            return status;
    } else {
        if (const int status = DeviceConnection::OpenAndIdentify(Command, reading.options))
            return status;
    }
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    RegisterIdentifications list;
    // Turns the ID operands into register identifications; no operands leave the list empty.
    if (const int status =
            DeviceConnection::NamedRegisters(Command, reading.options, arguments, &list))
        return status;
    QJsonObject document{{"device", DeviceReport::Json(device)}};
    // No IDs, as in "read", fill "screens"; IDs, as in "read A B", fill "registers" instead.
    if (list.empty())
        document.insert("screens", ReadScreens(reading));
    else
        document.insert("registers", ReadNamed(reading, list));
    // The JSON document is printed once, at the end; "error" is added only when something failed,
    // and the exit status is 0 or 1.
    if (reading.options.json) {
        document.insert("ok", reading.status == 0);
        if (reading.status != 0)
            document.insert("error", reading.error);
        CliSession::PrintJson(document);
    }
    return reading.status;
}

// A namespace-scope object that registers the command with its usage, its help text, an option
// setup that adds the line options, --offline FILE and the ID operands, and Read as the action.
const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS] [--offline FILE] [ID...]"),
    QStringLiteral("identify the device on the line and print the registers ID... as the "
                   "program shows them; without IDs every displayable register, screen by screen"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        commandLine.AddValue({"offline"}, "FILE",
                             "Read the saved configuration file FILE instead of a device.");
        commandLine.AddOperand("ID", "A register of the device's description.", "[ID...]");
    },
    Read,
});

} // namespace
