#include "RegisterRows.h"

#include "description/RegisterInformation.h"
#include "foundation/Ctranslationcontroller.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QJsonObject>

namespace RegisterRows {

using Cregisterslogiccontroller::FindRegister;
using Cregisterslogiccontroller::NoValue;

QString Mnemonic(const QString& identifier) {
    const RegisterInformation* information = FindRegister(identifier)->GetInformation();
    return information ? information->GetMnemonic() : QString();
}

QString Name(const QString& identifier) {
    const RegisterInformation* information = FindRegister(identifier)->GetInformation();
    return information ? Ctranslationcontroller::TranslateText(information->GetExpandedName())
                       : QString();
}

void Print(QTextStream& out, const std::vector<ScreenReading::Row>& rows) {
    for (const ScreenReading::Row& row : rows)
        out << row.identifier << '\t' << row.text << '\n';
    out.flush();
}

QJsonArray Json(const std::vector<ScreenReading::Row>& rows) {
    QJsonArray array;
    for (const ScreenReading::Row& row : rows) {
        QJsonObject object{{"identifier", row.identifier},
                           {"mnemonic", Mnemonic(row.identifier)},
                           {"name", Name(row.identifier)},
                           {"text", row.text},
                           {"writable", row.writable}};
        object.insert("value", row.value == NoValue ? QJsonValue() : QJsonValue(row.value));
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
