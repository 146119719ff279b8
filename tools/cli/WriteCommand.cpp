// brevlo-cli write ID=TEXT ...: the configuration page's write, from the command line.

#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "DeviceReport.h"

#include "communication/Ccommunicationcontroller.h"
#include "communication/ConfigurationWrite.h"
#include "communication/ResultCodeTexts.h"
#include "communication/ScreenReading.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "logic/WriteConfirmation.h"

#include <QJsonArray>
#include <exception>

namespace {

using namespace Cregisterslogiccontroller;
using Ctranslationcontroller::GetString;

const QString Command = QStringLiteral("write");

// The display text of a value that was written: the after-write rules may have discarded the
// stored value since.
QString TextOf(const QString& identifier, RawValue value) {
    const RawValue stored = GetCachedValue(identifier);
    SetCachedValue(identifier, value);
    const QString text = Ctranslationcontroller::TranslateText(DisplayText(identifier));
    SetCachedValue(identifier, stored);
    return text;
}

int Write(const CommandLine& commandLine) {
    const QStringList arguments = commandLine.Operands();
    const bool confirmed = commandLine.IsSet("yes");
    const CliOptions::LineOptions& options = commandLine.Line();
    if (arguments.isEmpty())
        return commandLine.UsageError(QStringLiteral("give ID=TEXT ..."));
    QStringList identifiers, texts;
    for (const QString& assignment : arguments) {
        const int equals = int(assignment.indexOf(QLatin1Char('=')));
        if (equals <= 0)
            return commandLine.UsageError(QStringLiteral("\"%1\" is not ID=TEXT").arg(assignment));
        identifiers << assignment.left(equals);
        texts << assignment.mid(equals + 1);
    }
    if (const int status = DeviceConnection::Prepare(Command, options))
        return status;

    const QString failure = DeviceConnection::Identify(options);
    if (!failure.isNull())
        return CliSession::FailOnLine(Command, options, failure, DeviceConnection::FailureStatus());
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    RegisterIdentifications list;
    for (const QString& identifier : identifiers) {
        if (!device.FindRegister(identifier)->GetInformation())
            return CliSession::Fail(Command, options,
                                    QStringLiteral("%1 has no register %2")
                                        .arg(device.GetAbout().GetProductName(), identifier),
                                    2);
        list.emplace_back(identifier);
    }

    // The registers are shown before they are edited: their conditions need the values read.
    try {
        const ScreenReading::Screen screen = ScreenReading::ReadScreen(list);
        if (screen.code != Ccommunicationcontroller::ResultCode::Success)
            return CliSession::FailOnLine(Command, options,
                                          ResultCodeTexts::Explained(screen.code));
        for (const RegisterIdentification& item : list) {
            const QString& identifier = item.GetUniqueIdentifier();
            if (!IsDisplayable(identifier))
                return CliSession::Fail(Command, options,
                                        QStringLiteral("%1 is not shown for this device now, so "
                                                       "it is not written")
                                            .arg(identifier));
            if (!IsWritable(identifier))
                return CliSession::Fail(
                    Command, options,
                    QStringLiteral("%1: %2").arg(identifier, GetString(TextId::AccessReadOnly)));
        }
        const DevicePassword::Check password = ConfigurationWrite::DevicePasswordMatches();
        if (password == DevicePassword::Check::NotRead)
            return CliSession::Fail(
                Command, options,
                ResultCodeTexts::Explained(Ccommunicationcontroller::ResultCode::RegisterNotRead));
        if (password != DevicePassword::Check::Matches)
            return CliSession::Fail(
                Command, options,
                GetString(TextId::PasswordMismatch).section(QLatin1Char('.'), 0, 0) +
                    QStringLiteral(": give the device password with --password"));

        RawValues values;
        for (int i = 0; i < identifiers.size(); ++i)
            values.push_back(ConfigurationWrite::EditedValue(identifiers[i], texts[i]));
        WriteConfirmation::Install([confirmed](const QString& message) {
            CliSession::Err() << message << (confirmed ? " (confirmed by --yes)" : "") << Qt::endl;
            return confirmed;
        });
        const ConfigurationWrite::Result result = ConfigurationWrite::WriteChanges(list, values);
        WriteConfirmation::Uninstall();
        switch (result.outcome) {
        case ConfigurationWrite::Outcome::Invalid:
            return CliSession::Fail(
                Command, options,
                ConfigurationWrite::InvalidMessage(result.validation, list, texts));
        case ConfigurationWrite::Outcome::Refused:
            return CliSession::Fail(
                Command, options,
                QStringLiteral("nothing written: %1 asks for a confirmation; give --yes")
                    .arg(result.refused));
        case ConfigurationWrite::Outcome::NotWritten:
            return CliSession::FailOnLine(Command, options,
                                          ResultCodeTexts::Explained(result.code));
        case ConfigurationWrite::Outcome::Written:
            break;
        }
        QJsonArray written;
        for (size_t i = 0; i < result.written.size(); ++i) {
            const QString& identifier = result.written[i].GetUniqueIdentifier();
            // What was written is printed, but never the password.
            if (DevicePassword::IsPasswordRegister(identifier)) {
                written.append(QJsonObject{{"identifier", identifier},
                                           {"value", QJsonValue()},
                                           {"text", DevicePassword::Masked()}});
                if (!options.json)
                    CliSession::Out() << identifier << '\t' << DevicePassword::Masked() << '\n';
                continue;
            }
            const QString text = TextOf(identifier, result.writtenValues[i]);
            written.append(QJsonObject{
                {"identifier", identifier}, {"value", result.writtenValues[i]}, {"text", text}});
            if (!options.json)
                CliSession::Out() << identifier << '\t' << text << '\n';
        }
        if (options.json)
            CliSession::PrintJson(
                {{"ok", true}, {"device", DeviceReport::Json(device)}, {"written", written}});
        CliSession::Out().flush();
        return 0;
    } catch (const std::exception& error) {
        WriteConfirmation::Uninstall();
        return CliSession::Fail(Command, options, QString::fromUtf8(error.what()));
    }
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS] [--yes] ID=TEXT ..."),
    QStringLiteral("identify the device on the line and write the registers as the "
                   "configuration page does: texts parsed, validated, confirmations answered by "
                   "--yes (refused without it), password checked, after-write rules applied"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        commandLine.AddFlag({"yes"}, "Answer yes to the confirmations the description asks for.");
        commandLine.AddOperand("ID=TEXT", "A register and its text as typed into the page.",
                               "ID=TEXT ...");
    },
    Write,
});

} // namespace
