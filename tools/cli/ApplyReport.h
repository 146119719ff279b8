#pragma once

#include "communication/ReadBackVerification.h"
#include "description/Device.h"

#include <QDateTime>
#include <QJsonArray>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <vector>

// What apply did to each device of a batch, so that every unit stays traceable: which model it
// was, the address it got, and for every register written the value it should hold and the
// value read back.
class ApplyReport {
public:
    struct Row {
        QString identifier;
        qint64 expected = 0; // NoValue for the password register, which is never shown
        QString expectedText;
        qint64 actual = 0; // NoValue when not read
        QString actualText;
        // "match", "mismatch", "not read", "skipped (dynamic)", "not readable (password)",
        // "written, not read back" (--no-verify, or the address did not take), "not written"
        QString result;
    };

    struct Unit {
        int number = 0;  // 1 for the first device of the batch
        int address = 0; // the address it was to get
        Device model;    // the description it was identified as (empty when it was not)
        QString serial;  // the text of the --serial register, when asked
        QStringList failures;
        std::vector<Row> rows;
        QDateTime finished; // set by Add

        bool Succeeded() const;
    };

    // The unit is done: its time is taken now.
    void Add(const Unit& unit);
    const std::vector<Unit>& Units() const { return units_; }
    bool Succeeded() const;
    // "device 2 of 3: DAMPING: mismatch": the first thing that went wrong, for the JSON
    // document's error; empty when nothing did.
    QString FirstProblem(int count) const;

    // Where the batch ran, for the report's last columns.
    struct Origin {
        QString port;
        QString file; // the configuration file applied
    };

    // Why the report at path could not take this batch's lines ("is not a regular file", "has
    // other columns than ..."), or an empty string.
    static QString FileProblem(const QString& path);
    // Adds one line per device and register to the report at path, after a header line when
    // the file is new or empty; failures of a device that are not about one register get a
    // line of their own. False, with the reason in error, when the lines could not be added;
    // the report is then left as it was.
    bool AppendCsv(const QString& path, const Origin& origin, QString* error = nullptr) const;
    QJsonArray Json() const;
    // The lines the terminal shows for one device.
    static void Print(QTextStream& out, const Unit& unit, int count);

    static QString ResultText(ReadBackVerification::Result result);

private:
    std::vector<Unit> units_;
};
