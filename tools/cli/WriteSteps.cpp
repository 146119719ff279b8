#include "WriteSteps.h"

#include "CliSession.h"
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

// The display text of a value that was written: the after-write rules may have discarded the
// stored value since.
QString TextOf(const QString& identifier, RawValue value) {
    const RawValue stored = GetCachedValue(identifier);
    SetCachedValue(identifier, value);
    const QString text = Ctranslationcontroller::TranslateText(DisplayText(identifier));
    SetCachedValue(identifier, stored);
    return text;
}

} // namespace

namespace WriteSteps {

std::optional<Assignments> Parse(const CommandLine& commandLine, const QStringList& arguments,
                                 int* status) {
    if (arguments.isEmpty()) {
        *status = commandLine.UsageError(QStringLiteral("give ID=TEXT ..."));
        return std::nullopt;
    }
    Assignments assignments;
    for (const QString& assignment : arguments) {
        const int equals = int(assignment.indexOf(QLatin1Char('=')));
        if (equals <= 0) {
            *status =
                commandLine.UsageError(QStringLiteral("\"%1\" is not ID=TEXT").arg(assignment));
            return std::nullopt;
        }
        assignments.identifiers << assignment.left(equals);
        assignments.texts << assignment.mid(equals + 1);
    }
    return assignments;
}

int Run(const QString& command, const CliOptions::LineOptions& options,
        const Assignments& assignments, bool confirmed, bool offline,
        const std::function<int(QJsonObject& document)>& finish) {
    const QStringList& identifiers = assignments.identifiers;
    const QStringList& texts = assignments.texts;
    const auto failOnLine = [&](const QString& text) {
        return offline ? CliSession::Fail(command, options, text)
                       : CliSession::FailOnLine(command, options, text);
    };
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    RegisterIdentifications list;
    for (const QString& identifier : identifiers) {
        if (!device.FindRegister(identifier)->GetInformation())
            return CliSession::Fail(command, options,
                                    QStringLiteral("%1 has no register %2")
                                        .arg(device.GetAbout().GetProductName(), identifier),
                                    2);
        list.emplace_back(identifier);
    }

    // The registers are shown before they are edited: their conditions need the values read.
    try {
        const ScreenReading::Screen screen = ScreenReading::ReadScreen(list);
        if (screen.code != Ccommunicationcontroller::ResultCode::Success)
            return failOnLine(ResultCodeTexts::Explained(screen.code));
        for (const RegisterIdentification& item : list) {
            const QString& identifier = item.GetUniqueIdentifier();
            if (!IsDisplayable(identifier))
                return CliSession::Fail(command, options,
                                        QStringLiteral("%1 is not shown for this device now, so "
                                                       "it is not written")
                                            .arg(identifier));
            if (!IsWritable(identifier))
                return CliSession::Fail(
                    command, options,
                    QStringLiteral("%1: %2").arg(identifier, GetString(TextId::AccessReadOnly)));
        }
        const DevicePassword::Check password = ConfigurationWrite::DevicePasswordMatches();
        if (password == DevicePassword::Check::NotRead)
            return CliSession::Fail(
                command, options,
                ResultCodeTexts::Explained(Ccommunicationcontroller::ResultCode::RegisterNotRead));
        if (password != DevicePassword::Check::Matches)
            return CliSession::Fail(
                command, options,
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
                command, options,
                ConfigurationWrite::InvalidMessage(result.validation, list, texts));
        case ConfigurationWrite::Outcome::Refused:
            return CliSession::Fail(
                command, options,
                QStringLiteral("nothing written: %1 asks for a confirmation; give --yes")
                    .arg(result.refused));
        case ConfigurationWrite::Outcome::NotWritten:
            return failOnLine(ResultCodeTexts::Explained(result.code));
        case ConfigurationWrite::Outcome::Written:
            break;
        }
        // The texts are made while the store still holds the values their rules need.
        QJsonArray written;
        QString lines;
        for (size_t i = 0; i < result.written.size(); ++i) {
            const QString& identifier = result.written[i].GetUniqueIdentifier();
            // What was written is printed, but never the password.
            if (DevicePassword::IsPasswordRegister(identifier)) {
                written.append(QJsonObject{{"identifier", identifier},
                                           {"value", QJsonValue()},
                                           {"text", DevicePassword::Masked()}});
                lines += identifier + QLatin1Char('\t') + DevicePassword::Masked() + '\n';
                continue;
            }
            const QString text = TextOf(identifier, result.writtenValues[i]);
            written.append(QJsonObject{
                {"identifier", identifier}, {"value", result.writtenValues[i]}, {"text", text}});
            lines += identifier + QLatin1Char('\t') + text + QLatin1Char('\n');
        }
        QJsonObject document{{"ok", true}, {"device", DeviceReport::Json(device)}};
        if (finish)
            if (const int status = finish(document))
                return status;
        document.insert("written", written);
        if (options.json)
            CliSession::PrintJson(document);
        else
            CliSession::Out() << lines;
        CliSession::Out().flush();
        return 0;
    } catch (const std::exception& error) {
        WriteConfirmation::Uninstall();
        return CliSession::Fail(command, options, QString::fromUtf8(error.what()));
    }
}

} // namespace WriteSteps
