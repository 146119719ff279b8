#pragma once

#include "description/DeviceIdentification.h"
#include "logic/Cregisterslogiccontroller.h"
#include "records/LineAppender.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// The report of a batch, the same for brevlo-cli apply --report and the batch page's record:
// one CSV line per register of every unit configured, appended unit by unit as soon as the
// unit is finished, never rewritten, so that a run killed at any point keeps every finished
// unit and two runs sharing one report keep all their lines.
namespace BatchReport {

struct Row {
    QString identifier;
    Cregisterslogiccontroller::RawValue expected = Cregisterslogiccontroller::NoValue;
    QString expectedText;
    Cregisterslogiccontroller::RawValue read = Cregisterslogiccontroller::NoValue;
    QString readText;
    QString result; // "match", "mismatch", "not read", ...
};

struct Unit {
    QDateTime time; // when the unit was finished; written in UTC
    QString port;
    QString file;       // the configuration file applied
    QString fileSha256; // its SHA-256 in hex
    QString model;      // product name; empty when the unit was not identified
    DeviceIdentification identification;
    int address = 0;
    QString serial; // the text of the register named as the serial, when one is
    // What went wrong that is not about one register (not identified, not written, ...): a
    // line each, with the unit's fields and the text as the result.
    QStringList failures;
    std::vector<Row> rows;
};

// The columns, in order: time, port, file, file sha256, model, identifier, version, hardware,
// firmware, address, serial, register, expected, expected text, read, read text, result.
QStringList Columns();

// The SHA-256 of the file's bytes in lower-case hex; empty when it cannot be read.
QString FileSha256(const QString& path);

// Why the report at path cannot take this layout's lines, found before any device is touched:
// it cannot be appended to (WriteCheck::CanAppend), or it is not empty and its first line is
// not this layout's header (an older report, or another file). Empty when it can.
QString FileProblem(const QString& path);

// Appends the unit's lines in one checked, synced append, after the header when the file is new
// or empty: all of them or, with the system's reason, none. The password register's values are
// never written.
LineAppender::Result Append(const QString& path, const Unit& unit);

// The unit's lines without the header, as Append writes them.
QByteArray Lines(const Unit& unit);

} // namespace BatchReport
