#pragma once

#include <QDateTime>
#include <QString>

// The audit trail: one CSV line per register written to a device, from the window, the batch
// page or brevlo-cli alike, appended to audit.csv beside default.ini (AUDIT= in [INTERFACE]
// names another file) as soon as the write's result is known. Each line goes in with one
// write() on a file opened for appending, under an advisory lock, and is synced, so two
// programs never interleave their lines and a crash loses at most the line being written. The
// program never rewrites or truncates the file: it only grows.
namespace AuditTrail {

enum class Outcome {
    Done,
    Refused,     // the device answered with an exception
    NoAnswer,    // silence: the device may or may not have taken the value
    NotVerified, // an answer came, but not one that confirms the write (bad CRC, wrong answer)
};

// What one write did to one register. The raw values are texts so that the password register
// can stand as DevicePassword::Masked(); the old ones are empty when the value was not read
// before the write.
struct Entry {
    QDateTime time; // UTC
    QString port;
    int slave = 0;
    QString model;
    QString serial;
    QString identifier;
    QString oldText;
    QString oldRaw;
    QString newText;
    QString newRaw;
    Outcome outcome = Outcome::Done;
    int exceptionCode = 0;
};

// AUDIT= of [INTERFACE] in default.ini (a relative path counts from default.ini's folder), or
// audit.csv beside default.ini.
QString Path();

QByteArray Header();
// "done", "refused with exception N", "no answer", "not verified".
QString OutcomeText(Outcome result, int exceptionCode);
// The entry's CSV line (no line feed), with the operator and the program's version.
QString Line(const Entry& entry, const QString& operatorName);

// Appends the entry's line to Path(). A failure is kept for TakeFailure and gives false; the
// write it records stands.
bool Record(const Entry& entry);

// The appends that failed since the last call, as one message in the active language (the
// file and the system's reason); empty when every line went in.
QString TakeFailure();

// Whether the trail can take lines, found out before a batch touches its first device: empty
// when it can, otherwise the message in the active language.
QString CheckWritable();

// The register whose display text names the unit (its serial number) in each line, when one
// was read before the write; empty for none.
void SetSerialRegister(const QString& identifier);
QString SerialRegister();

void ResetForTests();

} // namespace AuditTrail
