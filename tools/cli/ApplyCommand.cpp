// brevlo-cli apply FILE --first-address N [--count K]: the batch page's write loop for K devices
// put on the line one after another (new addresses N, N+1, ...), each read back and compared
// with the file, with a report line per device and register.

#include "ApplyReport.h"
#include "CliCommand.h"
#include "CliSession.h"
#include "DeviceConnection.h"
#include "RegisterRows.h"

#include "communication/Cbatchcontroller.h"
#include "communication/Ccommunicationcontroller.h"
#include "communication/Cconfigurationfilecontroller.h"
#include "communication/ConfigurationWrite.h"
#include "communication/ReadBackVerification.h"
#include "communication/ResultCodeTexts.h"
#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "records/AuditTrail.h"
#include "records/BatchReport.h"
#include "records/ConfigurationReport.h"
#include "records/WriteCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <cstdio>
#include <exception>
#include <optional>

namespace {

namespace Files = Cconfigurationfilecontroller;
using namespace Cregisterslogiccontroller;
using Ctranslationcontroller::GetString;

const QString Command = QStringLiteral("apply");

struct Request {
    CliOptions::LineOptions options;
    QString file;
    int firstAddress = 0;
    int count = 1;
    bool wait = true;
    bool verify = true;
    bool anyVersion = false;
    QString reportPath;
    QString serialRegister;
    QString certificatesFolder; // one PDF report per unit, when given
};

// Asks on the terminal for the next device; false when the user stops the batch.
bool NextDeviceConnected(int number, int count, int address) {
    QTextStream& err = CliSession::Err();
    err << "connect device " << number << " of " << count << " (it gets address " << address
        << ") and press Enter, or type q and Enter to stop: " << Qt::flush;
    char line[256];
    if (!std::fgets(line, sizeof line, stdin))
        return false;
    return QString::fromLocal8Bit(line).trimmed().toLower() != QLatin1String("q");
}

QString FitProblem(const Files::SavedConfiguration& saved, bool anyVersion) {
    const Files::Fit fit = Files::CheckIdentification(
        saved.identification, Cconfigurationcontroller::GetCurrentDevice().GetIdentification());
    if (fit == Files::Fit::OtherDevice)
        return GetString(TextId::FileOfAnotherDevice);
    if (fit == Files::Fit::OtherVersion && !anyVersion)
        return GetString(TextId::AskFileOfAnotherVersion).section(QLatin1Char('.'), 0, 0) +
               QStringLiteral(". --any-version applies it all the same.");
    return QString();
}

// Reads the registers back from the device at its new address.
void Verify(ApplyReport::Unit& unit, const RegisterIdentifications& list, const RawValues& values,
            int address) {
    const ReadBackVerification::Result outcome =
        Cbatchcontroller::VerifyPass(list, values, address);
    for (const ReadBackVerification::Check& check : outcome.checks)
        unit.rows.push_back({check.identifier, check.expected,
                             RegisterRows::TextOf(check.identifier, check.expected), check.actual,
                             RegisterRows::TextOf(check.identifier, check.actual),
                             ApplyReport::OutcomeText(check.outcome)});
}

// Identifies the unit (its model goes into unit) and checks that the file fits it and that the
// password is the device's. Returns why the unit cannot be configured, or nothing.
std::optional<QString> UnitProblem(const Request& request, const Files::SavedConfiguration& saved,
                                   ApplyReport::Unit& unit) {
    const QString notFound = DeviceConnection::Identify(request.options);
    if (!notFound.isNull())
        return notFound + CliSession::Tried();
    unit.model = Cconfigurationcontroller::GetCurrentDevice();
    if (!request.serialRegister.isEmpty() &&
        !unit.model.FindRegister(request.serialRegister)->GetInformation())
        return QStringLiteral("%1 has no register %2")
            .arg(unit.model.GetAbout().GetProductName(), request.serialRegister);
    const QString problem = FitProblem(saved, request.anyVersion);
    if (!problem.isNull())
        return problem;
    const QString unfit = Files::ValueProblem(saved, unit.model);
    if (!unfit.isEmpty())
        return unfit;
    const DevicePassword::Check password = ConfigurationWrite::DevicePasswordMatches();
    if (password == DevicePassword::Check::NotRead)
        return ResultCodeTexts::Explained(Ccommunicationcontroller::ResultCode::RegisterNotRead);
    if (password != DevicePassword::Check::Matches)
        return GetString(TextId::PasswordMismatch).section(QLatin1Char('.'), 0, 0) +
               QStringLiteral(": give the device password with --password");
    return std::nullopt;
}

// What the pass wrote: the configuration, then the unit's new address.
struct UnitWrite {
    Cbatchcontroller::WriteResult written;
    Ccommunicationcontroller::ResultCode addressCode;
};

UnitWrite WriteUnit(int number, const Files::SavedConfiguration& saved, ApplyReport::Unit& unit,
                    RawValues* batchValues) {
    if (number == 1) {
        // The batch list is made once, under the file's values, as the batch page makes it.
        Cbatchcontroller::LoadBatch(saved.registers, saved.values);
        for (const RegisterIdentification& item : Cbatchcontroller::BatchList())
            batchValues->push_back(GetCachedValue(item.GetUniqueIdentifier()));
    }
    const Cbatchcontroller::WriteResult written = Cbatchcontroller::BatchWrite(*batchValues);
    if (!written.invalidEntry.isEmpty())
        unit.failures << written.invalidEntry;
    else if (written.code != Ccommunicationcontroller::ResultCode::Success)
        unit.failures << ResultCodeTexts::Explained(written.code);
    // Whatever came of the configuration, the device gets its address, as in the window.
    const Ccommunicationcontroller::ResultCode addressCode =
        Cbatchcontroller::WriteAddress(unit.address);
    if (addressCode != Ccommunicationcontroller::ResultCode::Success)
        unit.failures << QStringLiteral("the address was not written: ") +
                             ResultCodeTexts::Explained(addressCode);
    return {written, addressCode};
}

// The unit's report rows: read back and compared, or, unverified, what was sent.
void AddRows(const Request& request, const UnitWrite& pass, const RawValues& batchValues,
             ApplyReport::Unit& unit) {
    const Cbatchcontroller::WriteResult& written = pass.written;
    RegisterIdentifications list;
    RawValues values;
    Cbatchcontroller::WriteResult planned = written;
    if (!written.invalidEntry.isEmpty()) {
        // Nothing was sent; the rows still name what the file would have written.
        planned.written = Cbatchcontroller::BatchList();
        planned.writtenValues = batchValues;
    }
    Cbatchcontroller::ExpectedAfterPass(planned, unit.address, &list, &values);
    const bool addressWritten = pass.addressCode == Ccommunicationcontroller::ResultCode::Success;
    if (request.verify && addressWritten && written.invalidEntry.isEmpty()) {
        Verify(unit, list, values, unit.address);
        return;
    }
    const QString addressRegister = unit.model.GetRegisters().GetCommunication().GetAddress();
    const QString passwordRegister = unit.model.GetRegisters().GetProtection().GetPersonalization();
    for (size_t i = 0; i < list.size(); ++i) {
        const QString& identifier = list[i].GetUniqueIdentifier();
        const bool sent =
            identifier == addressRegister ? addressWritten : written.invalidEntry.isEmpty();
        // The report never holds the password, not even the one the file gave.
        const RawValue value = identifier == passwordRegister ? NoValue : values[i];
        unit.rows.push_back(
            {identifier, value, RegisterRows::TextOf(identifier, value), NoValue, QString(),
             sent ? QStringLiteral("written, not read back") : QStringLiteral("not written")});
    }
}

// The text of the --serial register, read from the unit at its new address; empty when it
// cannot be read.
void ReadSerial(const Request& request, ApplyReport::Unit& unit) {
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    const ConnectionSettings before = settings;
    settings.slaveAddress = unit.address;
    Cconfigurationcontroller::SetConnectionSettings(settings);
    const RegisterIdentifications serial{RegisterIdentification(request.serialRegister)};
    RegisterIdentifications toRead = ExpandCompositions(serial);
    toRead.insert(toRead.end(), serial.begin(), serial.end());
    if (Ccommunicationcontroller::ReadRegisters(toRead) ==
        Ccommunicationcontroller::ResultCode::Success) {
        try {
            ComposeVirtualValue(request.serialRegister);
            unit.serial =
                Ctranslationcontroller::TranslateText(DisplayText(request.serialRegister));
        } catch (const std::exception&) {
        }
    }
    if (unit.serial.isNull())
        unit.serial = QStringLiteral("");
    Cconfigurationcontroller::SetConnectionSettings(before);
}

// One pass of the loop; false when the loop cannot go on.
bool ConfigureDevice(const Request& request, int number, ApplyReport& report,
                     const Files::SavedConfiguration& saved, RawValues* batchValues) {
    ApplyReport::Unit unit;
    unit.number = number;
    unit.address = request.firstAddress + number - 1;
    if (const std::optional<QString> problem = UnitProblem(request, saved, unit)) {
        unit.failures << *problem;
        report.Add(unit);
        return false;
    }
    const UnitWrite pass = WriteUnit(number, saved, unit, batchValues);
    AddRows(request, pass, *batchValues, unit);
    if (!request.serialRegister.isEmpty())
        ReadSerial(request, unit);
    report.Add(unit);
    return true;
}

// The unit's configuration report as a PDF in the certificates folder: its screens read at its
// new address, with the read-back of the pass. Only for an identified unit: without a model
// there is nothing to report.
bool WriteCertificate(const Request& request, const ApplyReport::Unit& unit, QString* error) {
    if (request.certificatesFolder.isEmpty() ||
        unit.model.GetIdentification().GetDeviceIdentifier() == 0)
        return true;
    ConfigurationReport::BatchPass pass{QFileInfo(request.file).absoluteFilePath(), {}};
    for (const ApplyReport::Row& row : unit.rows)
        pass.rows.push_back(
            {row.identifier, row.expected, row.expectedText, row.actual, row.actualText, row.result,
             row.result == ApplyReport::OutcomeText(ReadBackVerification::Outcome::NotRead)});
    ConnectionSettings settings = Cconfigurationcontroller::GetConnectionSettings();
    const ConnectionSettings before = settings;
    settings.slaveAddress = unit.address;
    Cconfigurationcontroller::SetConnectionSettings(settings);
    const ConfigurationReport::Document document = ConfigurationReport::Build(&pass);
    Cconfigurationcontroller::SetConnectionSettings(before);
    const QString path =
        QDir(request.certificatesFolder)
            .filePath(ConfigurationReport::UnitFileName(unit.model.GetAbout().GetProductName(),
                                                        unit.address, unit.serial, unit.finished));
    if (!ConfigurationReport::Write(document, path, ConfigurationReport::Form::Pdf, error)) {
        *error = path + QStringLiteral(": ") + *error;
        return false;
    }
    if (!document.Complete()) {
        *error = path + QStringLiteral(": ") + GetString(TextId::ReportIncomplete);
        return false;
    }
    return true;
}

void Note(const QString& text) {
    CliSession::Err() << "brevlo-cli apply: note: " << text << Qt::endl;
}

// The addresses of apply: --first-address N is the first new address and -a/--address the
// address the devices answer at first, as in every other command. Earlier versions had
// "--slave M --address N" for this; without --first-address, --address is still taken as the
// first new address and --slave as the address the devices answer at, each with a note. Zero
// on success, otherwise the exit status after the usage error.
int TakeAddresses(const CommandLine& commandLine, Request* request) {
    CliOptions::LineOptions& options = request->options;
    std::optional<int> first;
    if (const auto text = commandLine.Value("first-address")) {
        first =
            CliOptions::Number(*text, CliOptions::FirstSlaveAddress, CliOptions::LastSlaveAddress);
        if (!first)
            return commandLine.UsageError(
                QStringLiteral("--first-address takes 1 to 247, not \"%1\"").arg(*text));
        if (options.slaveOldSpelling && options.slaveAddress)
            return commandLine.UsageError(QStringLiteral(
                "--slave and --address both name the address the devices answer at; give only "
                "--address"));
        if (options.slaveOldSpelling)
            Note(QStringLiteral("--slave is now written --address"));
    } else if (options.slaveAddress) {
        first = options.slaveAddress;
        options.slaveAddress.reset();
        Note(QStringLiteral("without --first-address, --address N is taken as the first new "
                            "address, as in earlier versions; write --first-address N (and "
                            "--address M for the address the devices answer at now)"));
    } else {
        return commandLine.UsageError(QStringLiteral("--first-address is missing"));
    }
    const auto count = CliOptions::Number(commandLine.Value("count").value_or("1"), 1,
                                          CliOptions::LastSlaveAddress);
    if (!count || *first + *count - 1 > CliOptions::LastSlaveAddress)
        return commandLine.UsageError(
            QStringLiteral("the new addresses N to N+K-1 must lie between 1 and 247"));
    request->firstAddress = *first;
    request->count = *count;
    return 0;
}

// The request from the command line. Returns 0, or the exit status after the usage error.
int ParseRequest(const CommandLine& commandLine, Request* request) {
    const QStringList arguments = commandLine.Operands();
    request->options = commandLine.Line();
    request->wait = !commandLine.IsSet("no-wait");
    request->verify = !commandLine.IsSet("no-verify");
    request->anyVersion = commandLine.IsSet("any-version");
    if (arguments.size() != 1)
        return commandLine.UsageError(QStringLiteral("give one FILE"));
    if (const int status = TakeAddresses(commandLine, request))
        return status;
    request->file = arguments.first();
    request->reportPath = commandLine.Value("report").value_or(QString());
    request->serialRegister = commandLine.Value("serial").value_or(QString());
    request->certificatesFolder = commandLine.Value("certificates").value_or(QString());
    return 0;
}

// What would fail part way is found out before any device is touched: the file, the report,
// the certificates folder and the audit trail. Returns 0, or the exit status after printing why.
int CheckBeforeDevices(const Request& request) {
    const CliOptions::LineOptions& options = request.options;
    if (!QFileInfo(request.file).isFile())
        return CliSession::Fail(Command, options,
                                QStringLiteral("no configuration file %1").arg(request.file), 2);
    // A report that could never be written.
    if (!request.reportPath.isEmpty()) {
        const QString problem = BatchReport::FileProblem(request.reportPath);
        if (!problem.isEmpty())
            return CliSession::Fail(Command, options,
                                    QStringLiteral("the report %1 cannot be written: %2")
                                        .arg(request.reportPath, problem),
                                    2);
    }
    // And a certificates folder that cannot take the units' reports.
    if (QString problem; !request.certificatesFolder.isEmpty() &&
                         !WriteCheck::CanWriteInto(request.certificatesFolder, &problem))
        return CliSession::Fail(Command, options,
                                QStringLiteral("the certificates folder %1 cannot be written: %2")
                                    .arg(request.certificatesFolder, problem),
                                2);
    // So is an audit trail that cannot take the lines of the writes.
    if (const QString unwritable = AuditTrail::CheckWritable(); !unwritable.isEmpty())
        return CliSession::Fail(Command, options, unwritable, 2);
    return 0;
}

// How far the batch came.
struct BatchRun {
    ApplyReport report;
    int done = 0;
    QString reportError;
    bool certificateFailed = false;
};

// One unit: configured, its lines added to the report file, its certificate written and its
// verdict printed. False when the batch cannot go on.
bool RunUnit(const Request& request, int number, const Files::SavedConfiguration& saved,
             const ApplyReport::Origin& origin, RawValues* batchValues, BatchRun* run) {
    bool goOn = false;
    try {
        goOn = ConfigureDevice(request, number, run->report, saved, batchValues);
    } catch (const std::exception& error) {
        ApplyReport::Unit unit;
        unit.number = number;
        unit.address = request.firstAddress + number - 1;
        unit.failures << QString::fromUtf8(error.what());
        run->report.Add(unit);
    }
    ++run->done;
    // The unit's lines are in the report before its verdict is printed: a run killed
    // after that keeps them.
    if (!request.reportPath.isEmpty() &&
        !ApplyReport::AppendUnit(request.reportPath, origin, run->report.Units().back(),
                                 &run->reportError)) {
        CliSession::Err() << "brevlo-cli apply: the report could not be written to "
                          << request.reportPath << ": " << run->reportError
                          << "; no further device is configured" << Qt::endl;
        goOn = false;
    }
    QString certificateError;
    if (!WriteCertificate(request, run->report.Units().back(), &certificateError)) {
        CliSession::Err() << "brevlo-cli apply: certificate " << certificateError << Qt::endl;
        run->certificateFailed = true;
    }
    if (!request.options.json)
        ApplyReport::Print(CliSession::Out(), run->report.Units().back(), request.count);
    return goOn;
}

BatchRun RunBatch(const Request& request, const Files::SavedConfiguration& saved) {
    BatchRun run;
    const ApplyReport::Origin origin{Cconfigurationcontroller::GetConnectionSettings().portName,
                                     QFileInfo(request.file).absoluteFilePath(),
                                     BatchReport::FileSha256(request.file)};
    RawValues batchValues;
    for (int number = 1; number <= request.count; ++number) {
        const int unitAddress = request.firstAddress + number - 1;
        if (number > 1 && request.wait && !NextDeviceConnected(number, request.count, unitAddress))
            break;
        if (!RunUnit(request, number, saved, origin, &batchValues, &run))
            break;
    }
    return run;
}

// The batch's verdict, printed; returns the exit status.
int Summarise(const Request& request, const BatchRun& run) {
    const bool complete = run.done == request.count && run.report.Succeeded() &&
                          run.reportError.isEmpty() && !run.certificateFailed;
    if (request.options.json) {
        QJsonObject document{{"ok", complete},
                             {"file", QFileInfo(request.file).absoluteFilePath()},
                             {"count", request.count},
                             {"devices", run.report.Json()}};
        QString problem = run.report.FirstProblem(request.count);
        if (problem.isEmpty())
            problem =
                !run.reportError.isEmpty()
                    ? QStringLiteral("the report could not be written: ") + run.reportError
                    : QStringLiteral("%1 of %2 devices done").arg(run.done).arg(request.count);
        if (!complete)
            document.insert("error", problem);
        CliSession::PrintJson(document);
    } else {
        CliSession::Out() << run.done << " of " << request.count << " devices done; "
                          << (!complete        ? QStringLiteral("FAILED")
                              : request.verify ? QStringLiteral("all written and verified")
                                               : QStringLiteral("all written, not read back"))
                          << Qt::endl;
    }
    return complete ? 0 : 1;
}

int Apply(const CommandLine& commandLine) {
    Request request;
    if (const int status = ParseRequest(commandLine, &request))
        return status;
    const CliOptions::LineOptions& options = request.options;
    if (const int status = DeviceConnection::Prepare(Command, options))
        return status;
    if (const int status = CheckBeforeDevices(request))
        return status;
    AuditTrail::SetSerialRegister(request.serialRegister);
    const Files::SavedConfiguration saved = Files::ReadConfiguration(request.file);
    // A value that no register could take is refused before the line is opened.
    const QString malformed = Files::ValueProblem(saved, Device());
    if (!malformed.isEmpty())
        return CliSession::Fail(Command, options, malformed);
    return Summarise(request, RunBatch(request, saved));
}

const CliCommandRegistration registration({
    Command,
    QStringLiteral("[OPTIONS] FILE --first-address N [--count K] [--report FILE.csv]"),
    QStringLiteral("write the saved configuration FILE to K devices put on the line one after "
                   "another (prompting between them unless --no-wait), giving them the addresses "
                   "N, N+1, ...; then read every written register back and compare it with the "
                   "file; a report line per device and register"),
    [](CommandLine& commandLine) {
        commandLine.AddLineOptions();
        commandLine.AddValue({"first-address"}, "N",
                             "The address the first device gets; the next ones get N+1, ... "
                             "Without it, --address N is taken as this, as in earlier versions "
                             "(and --slave as the address the devices answer at).");
        commandLine.AddValue({"count"}, "K", "How many devices to configure (1).");
        commandLine.AddFlag({"no-wait"}, "Do not ask for Enter between the devices.");
        commandLine.AddFlag({"no-verify"}, "Do not read the registers back.");
        commandLine.AddValue({"report"}, "FILE.csv",
                             "Add a line per device and register to this report (the header "
                             "is written when the file is new or empty).");
        commandLine.AddValue({"certificates"}, "DIR",
                             "Write each unit's configuration report as a PDF into DIR, named "
                             "from model, address, serial and time.");
        commandLine.AddValue({"serial"}, "ID",
                             "A register, such as the serial number, whose text goes into the "
                             "report.");
        commandLine.AddFlag({"any-version"},
                            "Apply a file saved for another version of the description.");
        commandLine.AddOperand("FILE", "The saved configuration.", "FILE");
    },
    Apply,
});

} // namespace
