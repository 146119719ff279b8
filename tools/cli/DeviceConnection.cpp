/*
 * Brings the device a command works on into place, either the device found on the line or a saved
 * configuration file opened offline. OpenAndIdentify runs three steps in order: Prepare, then an
 * optional check from the caller, then Identify. The first nonzero status ends the chain, and a
 * non-null failure text from Identify becomes a failure on the line. PrepareOffline starts the
 * session without a port and loads a file instead. NamedRegisters and FailureStatus both work on
 * what the last step left behind: the current device, and the communication controller's last
 * failure.
 */
#include "DeviceConnection.h"

#include "CliSession.h"

#include "communication/Ccommunicationcontroller.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "offline/OfflineConfiguration.h"

namespace DeviceConnection {

int Prepare(const QString& command, const CliOptions::LineOptions& options) {
    return CliSession::Start(command, options);
}

// Only the last progress text the search reports is kept, and it becomes the message. With
// NoCommunication, the controller's failure text is appended after a space when it is non-empty.
// Success is returned as a null QString, which is what OpenAndIdentify tests.
QString Identify(const CliOptions::LineOptions& options) {
    StringsList::String last = StringsList::NoText;
    const auto outcome = Ccommunicationcontroller::IdentifyDevice(
        [&last](StringsList::String text, int) { last = text; }, 100);
    if (outcome == Ccommunicationcontroller::IdentificationOutcome::NoCommunication) {
        const QString reason = Ccommunicationcontroller::LastFailureText();
        return reason.isEmpty()
                   ? Ctranslationcontroller::GetString(last)
                   : Ctranslationcontroller::GetString(last) + QLatin1Char(' ') + reason;
    }
    if (outcome != Ccommunicationcontroller::IdentificationOutcome::Found)
        return Ctranslationcontroller::GetString(last);
    // Reached only when the outcome is Found, so the password is never set when no device was
    // identified.
    CliSession::ApplyPassword(options);
    return QString();
}

// Example: diff passes its file check and 2. A missing file then fails with 2 before the line is
// searched, and an unrecognised device also fails with 2 rather than 1.
int OpenAndIdentify(const QString& command, const CliOptions::LineOptions& options,
                    const std::function<int()>& checksBeforeSearch,
                    std::optional<int> searchFailureStatus) {
    if (const int status = Prepare(command, options))
        return status;
    if (checksBeforeSearch)
        if (const int status = checksBeforeSearch())
            return status;
    const QString failure = Identify(options);
    if (failure.isNull())
        return 0;
    // FailureStatus is evaluated here, after the search, so it reflects the search's own failure.
    return CliSession::FailOnLine(command, options, failure,
                                  searchFailureStatus.value_or(FailureStatus()));
}

int PrepareOffline(const QString& command, const CliOptions::LineOptions& options,
                   const QString& path) {
    // The false argument starts the session without opening a port.
    if (const int status = CliSession::Start(command, options, false))
        return status;
    const OfflineConfiguration::OpenResult opened = OfflineConfiguration::Open(path);
    // Only Refused stops the command. A file of another version is still used after the warning on
    // standard error.
    switch (opened.outcome) {
    case OfflineConfiguration::Outcome::Refused:
        return CliSession::Fail(command, options, opened.reason, 2);
    case OfflineConfiguration::Outcome::OpenedOtherVersion:
        CliSession::Err() << "brevlo-cli " << command << ": "
                          << Ctranslationcontroller::GetString(TextId::AskFileOfAnotherVersion)
                          << " (opened all the same)" << Qt::endl;
        break;
    case OfflineConfiguration::Outcome::Opened:
        break;
    }
    return 0;
}

// Stops at the first name whose register carries no information. Names before it are already in
// *list. A name given twice is appended twice.
int NamedRegisters(const QString& command, const CliOptions::LineOptions& options,
                   const QStringList& identifiers, RegisterIdentifications* list) {
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    for (const QString& identifier : identifiers) {
        if (!device.FindRegister(identifier)->GetInformation())
            return CliSession::Fail(command, options,
                                    QStringLiteral("%1 has no register %2")
                                        .arg(device.GetAbout().GetProductName(), identifier),
                                    2);
        list->emplace_back(identifier);
    }
    return 0;
}

int FailureStatus() {
    // Port trouble gives 2, any other last failure gives 1.
    return Ccommunicationcontroller::LastFailure().IsPortTrouble() ? 2 : 1;
}

} // namespace DeviceConnection
