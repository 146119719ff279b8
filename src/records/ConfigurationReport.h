#pragma once

#include "communication/ReadBackVerification.h"
#include "communication/ResultCode.h"
#include "foundation/ConnectionSettings.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <vector>

// The record of one unit's configuration: who configured which model when, over which line,
// with which description, and every parameter of its interface description screen by screen as
// the configuration page shows it; after a batch pass also what was read back. Written as one
// self-contained HTML file or as an A4 PDF. The device password never appears in it.
namespace ConfigurationReport {

struct Parameter {
    QString identifier;
    QString name; // translated expanded name
    QString mnemonic;
    QString text;     // the display text as the page shows it (the password masked)
    bool read = true; // false: the device gave no value, text is "not read"
};

struct Screen {
    QString category;
    QString screen;
    std::vector<Parameter> parameters;
};

// One register of a batch pass: what the file asked for and what the device gave back.
struct Verdict {
    QString identifier;
    QString expected; // raw value and display text, empty for the password
    QString read;     // the same, or "not read"
    QString result;   // as the batch records name it
    bool wasRead = true;
};

// One register of a batch pass as the batch records hold it.
struct PassRow {
    QString identifier;
    Cregisterslogiccontroller::RawValue expected = Cregisterslogiccontroller::NoValue;
    QString expectedText;
    Cregisterslogiccontroller::RawValue read = Cregisterslogiccontroller::NoValue;
    QString readText;
    QString result;       // "match", "mismatch", "not read", ...
    bool notRead = false; // the device did not give the value back
};

// The rows of a read-back, with the display texts of the expected and the read values in the
// order of the checks.
std::vector<PassRow> RowsOf(const std::vector<ReadBackVerification::Check>& checks,
                            const QStringList& expectedTexts, const QStringList& readTexts);

// What a batch pass adds to the report: the configuration file it applied and its read-back.
struct BatchPass {
    QString configurationFile;
    std::vector<PassRow> rows;
};

struct Document {
    QString program;
    QString version;
    QString dateTime; // local date and time with its zone
    QString operatorName;
    QString line; // port, rate, framing and slave address
    QString model;
    QString identification; // the four identification numbers
    QString descriptionSha;
    QString configurationFile;
    QString configurationSha;
    std::vector<Screen> screens;
    std::vector<Verdict> verdicts;
    // Parameters and read-back registers without a value: a report with any is not complete.
    int notRead = 0;
    // The first failed read, for the caller's message; Success when every read went well.
    Ccommunicationcontroller::ResultCode readCode = Ccommunicationcontroller::ResultCode::Success;

    [[nodiscard]] bool Complete() const { return notRead == 0; }
};

// Reads what the current device's screens need and is not stored yet (as the configuration page
// does), then builds the report in the active language. pass is null outside a batch.
Document Build(const BatchPass* pass = nullptr);

// The line a report names: the port with its rate, framing and slave address; over a network
// port the port and the slave address only.
QString LineText(const ConnectionSettings& settings);

// The lowercase hex SHA-256 of a file's content; empty when it cannot be read.
QString FileSha256(const QString& path);

QString Html(const Document& document);
QByteArray Pdf(const Document& document);

enum class Form { Html, Pdf };
// PDF for a name ending in .pdf (any case), HTML otherwise.
Form FormFor(const QString& path);

// Writes the report in the form through the program's checked file replacement: on failure the
// old file stays as it was and false is returned with the system's reason in *error.
bool Write(const Document& document, const QString& path, Form form, QString* error = nullptr);

// "PT-300_a12_SN-125671_20261213-154210.pdf": model, address, serial and time, with every
// character a file name should not hold replaced, for one report per unit in a folder.
QString UnitFileName(const QString& model, int address, const QString& serial,
                     const QDateTime& time);

} // namespace ConfigurationReport
