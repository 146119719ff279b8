#pragma once

#include "communication/ScreenReading.h"

#include <QJsonArray>
#include <QTextStream>
#include <vector>

// How read and diff print the rows of registers: "ID<tab>text" lines, or JSON objects with
// the register's names, raw value, text and writability. The password register's value is
// never shown.
namespace RegisterRows {

void Print(QTextStream& out, const std::vector<ScreenReading::Row>& rows);
QJsonArray Json(const std::vector<ScreenReading::Row>& rows);

// The register's mnemonic and its translated expanded name.
QString Mnemonic(const QString& identifier);
QString Name(const QString& identifier);

// The text as it may be shown: the password register's as DevicePassword::Masked() (an empty
// text stays empty: there is no value).
QString MaskedText(const QString& identifier, const QString& text);

// The display text a value would have with the store's other values; empty for no value or
// a value that cannot be shown. The store is left as it was.
QString TextOf(const QString& identifier, qint64 value);

} // namespace RegisterRows
