/*
 * Holds the process-wide state of a command-line run: the shared output and error streams and the
 * start-up that loads settings, language files and the description catalogue. It also holds the
 * failure paths, which print an error and, with --json, a JSON document. Start has to run first,
 * so that the connection settings Tried and TriedJson report include the command's options.
 */
#include "CliSession.h"

#include "communication/LineSettingTables.h"
#include "communication/LinkTrace.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "interface/Cdescriptionscontroller.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <exception>

namespace {

// The communication log, for --log.
class ErrorStreamLog : public LogSink {
public:
    // Reports the configuration page as the visible one and drops messages meant for a dialog.
    [[nodiscard]] LogPage VisiblePage() const override { return LogPage::Configuration; }
    void AppendToLog(const QString& entry) override { CliSession::Err() << entry << Qt::endl; }
    void ProcessPendingEvents() override {}
    void ShowMessage(const QString&) override {}
};

// A static object, so the pointer handed to Clogcontroller::SetSink stays valid for the whole run.
ErrorStreamLog errorStreamLog;

// One line per frame: milliseconds since the start, what it is, its bytes in hex.
void TraceToErrorStream() {
    // Restarted on every call, so trace times count from the latest call.
    static QElapsedTimer clock;
    clock.start();
    LinkTrace::SetSink([](LinkTrace::Direction direction, const QString& hex) {
        // A frame 1.5 ms after the start prints as "     1.500 ms" and then the direction and the
        // bytes: the time is padded on the left to ten characters.
        CliSession::Err()
            << QString::number(double(clock.nsecsElapsed()) / 1e6, 'f', 3).rightJustified(10)
            << " ms " << LinkTrace::Text(direction, hex) << Qt::endl;
    });
}

} // namespace

namespace CliSession {

QTextStream& Out() {
    // Created on first use and shared by every caller, so all standard output goes through one
    // buffer.
    static QTextStream out(stdout);
    return out;
}

QTextStream& Err() {
    static QTextStream err(stderr);
    return err;
}

int Start(const QString& command, const CliOptions::LineOptions& options, bool needsPort) {
    Cconfigurationcontroller::LoadSettings();
    // Options from the command line replace the values loaded from the settings, and the result is
    // stored before the catalogue is built.
    const ConnectionSettings settings =
        CliOptions::Applied(options, Cconfigurationcontroller::GetConnectionSettings());
    Cconfigurationcontroller::SetConnectionSettings(settings);
    try {
        Ctranslationcontroller::LoadLanguageFiles();
        Cdescriptionscontroller::BuildCatalogue();
    } catch (const std::exception& error) {
        return Fail(command, options, QString::fromUtf8(error.what()));
    }
    // Checked after the language files are loaded, so the message can be translated; the status is
    // 2.
    if (needsPort && settings.portName.isEmpty())
        return Fail(command, options,
                    Ctranslationcontroller::GetString(TextId::NoSerialPortChosen) +
                        QStringLiteral(" (--port P, or PORT in default.ini)"),
                    2);
    // Log and trace are switched on only after start-up succeeded.
    if (options.log)
        Clogcontroller::SetSink(&errorStreamLog);
    if (options.trace)
        TraceToErrorStream();
    return 0;
}

void ApplyPassword(const CliOptions::LineOptions& options) {
    if (options.password) {
        Cconfigurationcontroller::SetDevicePassword(*options.password);
        // The store's password register holds the password the program will present.
        const QString passwordRegister = Cconfigurationcontroller::GetCurrentDevice()
                                             .GetRegisters()
                                             .GetProtection()
                                             .GetPersonalization();
        if (!passwordRegister.isEmpty())
            Cregisterslogiccontroller::SetCachedValue(passwordRegister,
                                                      options.password->toLongLong());
    }
}

int Fail(const QString& command, const CliOptions::LineOptions& options, const QString& text,
         int status) {
    // Flushing standard output first keeps its buffered lines from coming after the error.
    Out().flush();
    Err() << "brevlo-cli " << command << ": " << text << Qt::endl;
    // The JSON error document holds only ok and error; the message has also gone to standard
    // error.
    if (options.json)
        PrintJson({{"ok", false}, {"error", text}});
    return status;
}

int FailOnLine(const QString& command, const CliOptions::LineOptions& options, const QString& text,
               int status) {
    Out().flush();
    // Like Fail, but the message ends with the settings that were tried, and the JSON document
    // carries port, baudRate and slaveAddress besides ok and error.
    Err() << "brevlo-cli " << command << ": " << text << Tried() << Qt::endl;
    if (options.json) {
        QJsonObject document = TriedJson();
        document.insert("ok", false);
        document.insert("error", text);
        PrintJson(document);
    }
    return status;
}

QString Tried() {
    return QStringLiteral(" (tried %1)")
        .arg(CliOptions::LineText(Cconfigurationcontroller::GetConnectionSettings()));
}

QJsonObject TriedJson() {
    const ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    const auto rate = LineSettingTables::BaudRateForIndex(settings.baudIndex);
    // baudRate is null when the stored index has no rate.
    return {{"port", settings.portName},
            {"baudRate", rate ? QJsonValue(qint64(*rate)) : QJsonValue()},
            {"slaveAddress", settings.slaveAddress}};
}

void PrintJson(const QJsonObject& document) {
    // Indented, and flushed at once so it appears before any later text.
    Out() << QString::fromUtf8(QJsonDocument(document).toJson(QJsonDocument::Indented));
    Out().flush();
}

} // namespace CliSession
