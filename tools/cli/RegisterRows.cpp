/*
 * Turns read rows into output for the read and diff commands: each row first goes through Shown,
 * which masks the password register's text and drops its raw value, and is then printed as an
 * identifier-tab-text line or built into a JSON object. Mnemonic and Name look up the register's
 * information and give an empty string when it has none. TextOf only forwards to ScreenReading, so
 * this namespace is the one place the CLI gets row texts from.
 */
#include "RegisterRows.h"

#include "communication/DevicePassword.h"
#include "description/RegisterInformation.h"
#include "foundation/Ctranslationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QJsonObject>

namespace RegisterRows {

using Cregisterslogiccontroller::FindRegister;
using Cregisterslogiccontroller::NoValue;

QString Mnemonic(const QString& identifier) {
    // A register without information gives an empty mnemonic rather than failing the whole row.
    const RegisterInformation* information = FindRegister(identifier)->GetInformation();
    return information ? information->GetMnemonic() : QString();
}

QString Name(const QString& identifier) {
    const RegisterInformation* information = FindRegister(identifier)->GetInformation();
    return information ? Ctranslationcontroller::TranslateText(information->GetExpandedName())
                       : QString();
}

namespace {

// The password register's value is the device password: it is shown masked, as everywhere
// else, and its number is left out.
ScreenReading::Row Shown(ScreenReading::Row row) {
    if (DevicePassword::IsPasswordRegister(row.identifier)) {
        // The text is masked before the value is cleared, so a row with an empty text stays empty.
        row.text = MaskedText(row.identifier, row.text);
        // NoValue makes Json write a null value, the same as for a row that was never read.
        row.value = NoValue;
    }
    return row;
}

} // namespace

QString MaskedText(const QString& identifier, const QString& text) {
    // An empty text means there is no value, so there is nothing to mask.
    return !text.isEmpty() && DevicePassword::IsPasswordRegister(identifier)
               ? DevicePassword::Masked()
               : text;
}

void Print(QTextStream& out, const std::vector<ScreenReading::Row>& rows) {
    for (const ScreenReading::Row& row : rows)
        out << row.identifier << '\t' << Shown(row).text << '\n';
    // Flushed once after all rows, so a caller can write to the same stream right after.
    out.flush();
}

QJsonArray Json(const std::vector<ScreenReading::Row>& rows) {
    QJsonArray array;
    for (const ScreenReading::Row& shown : rows) {
        const ScreenReading::Row row = Shown(shown);
        QJsonObject object{{"identifier", row.identifier},
                           {"mnemonic", Mnemonic(row.identifier)},
                           {"name", Name(row.identifier)},
                           {"text", row.text},
                           {"writable", row.writable}};
        // NoValue is written as JSON null, so a consumer can tell "no value" from a real 0.
        object.insert("value", row.value == NoValue ? QJsonValue() : QJsonValue(row.value));
        // The key is left out entirely for a register without choices, rather than written as an
        // empty array.
        if (!row.choices.isEmpty())
            object.insert("choices", QJsonArray::fromStringList(row.choices));
        array.append(object);
    }
    return array;
}

QString TextOf(const QString& identifier, qint64 value) {
    return ScreenReading::TextOf(identifier, value);
}

} // namespace RegisterRows
