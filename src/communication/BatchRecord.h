#pragma once

#include "communication/ReadBackVerification.h"
#include "description/DeviceIdentification.h"
#include "records/LineAppender.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// The record of a batch: one CSV line per register of every device configured, appended to a
// file beside the batch's configuration file and never overwritten, so that each unit stays
// traceable (when, which model, which address, what it should hold and what was read back).
namespace BatchRecord {

// A CSV field quoted where it holds a comma, a quote or a line break; a line of such fields.
QString CsvField(const QString& text);
QString CsvLine(const QStringList& fields);

// The record file of a configuration file: "line.cfg" records into "line.record.csv".
QString PathFor(const QString& configurationFile);

struct Unit {
    QDateTime time;
    QString port;
    QString file;       // the batch's configuration file
    QString fileSha256; // its digest (BatchReport::FileSha256)
    QString model;
    DeviceIdentification identification;
    int address = 0;
    QString serial; // the text of the register chosen as the serial; empty when none is
    // What came of the pass when no register could be checked (the configuration refused or
    // not written); empty otherwise.
    QString failure;
    std::vector<ReadBackVerification::Check> checks;
    // The display texts of the expected and the read values, in the order of the checks.
    QStringList expectedTexts;
    QStringList readTexts;
};

// Appends the unit's lines in the layout of the batch report (BatchReport), in one checked
// append (a header first when the file is new or empty): all of them or, with the system's
// reason, none. The password register's values are left out: a record must not hold the
// password.
LineAppender::Result Append(const QString& path, const Unit& unit);

} // namespace BatchRecord
