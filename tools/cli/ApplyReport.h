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

        [[nodiscard]] bool Succeeded() const;
    };

    // The unit is done: its time is taken now.
    void Add(const Unit& unit);
    [[nodiscard]] const std::vector<Unit>& Units() const { return units_; }
    [[nodiscard]] bool Succeeded() const;
    // "device 2 of 3: DAMPING: mismatch": the first thing that went wrong, for the JSON
    // document's error; empty when nothing did.
    [[nodiscard]] QString FirstProblem(int count) const;

    // Where the batch ran, for the report's columns.
    struct Origin {
        QString port;
        QString file;       // the configuration file applied
        QString fileSha256; // its digest, taken once before the first unit
    };

    // Appends the unit's lines to the report at path at once (BatchReport): a run killed later
    // keeps them. False, with the reason in error, when they could not be added; the report is
    // then left as it was.
    static bool AppendUnit(const QString& path, const Origin& origin, const Unit& unit,
                           QString* error = nullptr);
    [[nodiscard]] QJsonArray Json() const;
    // The lines the terminal shows for one device.
    static void Print(QTextStream& out, const Unit& unit, int count);

    static QString OutcomeText(ReadBackVerification::Outcome outcome);

private:
    std::vector<Unit> units_;
};
