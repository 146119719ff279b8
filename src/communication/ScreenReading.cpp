/*
 * Reads a screen's registers from the device in two passes, then turns the values in the register
 * logic controller's cache into display rows. DisplayRows shows whatever the cache holds, so
 * ReadScreen normally comes before it. DisplayRows then clears the dynamic values, so the next
 * ReadScreen reads them again. TextOf puts a value into the cache for a moment to render its text.
 */
#include "communication/ScreenReading.h"

#include "communication/Ccommunicationcontroller.h"
#include "foundation/Ctranslationcontroller.h"

#include <exception>

namespace ScreenReading {

using namespace Cregisterslogiccontroller;

Ccommunicationcontroller::ResultCode ReadMissing(const RegisterIdentifications& list) {
    if (list.empty())
        return Ccommunicationcontroller::ResultCode::Success;
    RegisterIdentifications missing;
    for (const RegisterIdentification& item : list)
        if (GetCachedValue(item.GetUniqueIdentifier()) == NoValue)
            missing.push_back(item);
    // Only registers still holding NoValue are passed on. ReadRegisters is called even when that
    // leaves the list empty.
    return Ccommunicationcontroller::ReadRegisters(missing);
}

Screen ReadScreen(const RegisterIdentifications& registers) {
    Screen screen;
    // Dependencies are read first so that IsDisplayable below sees values. When both reads fail,
    // the code of this first read is the one kept.
    screen.code = ReadMissing(CollectDependencies(registers, false));
    screen.related = CollectDependencies(registers, true);
    for (const RegisterIdentification& item : registers)
        if (IsDisplayable(item.GetUniqueIdentifier()))
            screen.shown.push_back(item);
    const Ccommunicationcontroller::ResultCode code = ReadMissing(screen.shown);
    if (screen.code == Ccommunicationcontroller::ResultCode::Success)
        screen.code = code;
    return screen;
}

std::vector<Row> DisplayRows(const RegisterIdentifications& list, bool keepDynamic) {
    std::vector<Row> rows;
    for (const RegisterIdentification& item : list) {
        const QString& identifier = item.GetUniqueIdentifier();
        ComposeVirtualValue(identifier);
        rows.push_back({identifier,
                        GetCachedValue(identifier),
                        Ctranslationcontroller::TranslateText(DisplayText(identifier)),
                        DisplayNumber(identifier),
                        {},
                        false});
    }
    // Choices, writability and the dynamic reset come in a second pass, after every row's value
    // and text were taken. Clearing a dynamic register therefore cannot blank the text of a later
    // row that depends on it.
    for (Row& row : rows) {
        for (const QString& choice : EnumerationTexts(row.identifier))
            row.choices.push_back(Ctranslationcontroller::TranslateText(choice));
        row.writable = IsWritable(row.identifier);
        if (!keepDynamic && IsDynamic(row.identifier))
            SetCachedValue(row.identifier, NoValue);
    }
    return rows;
}

QString TextOf(const QString& identifier, RawValue value) {
    if (value == NoValue)
        return QString();
    const RawValue stored = GetCachedValue(identifier);
    SetCachedValue(identifier, value);
    QString text;
    try {
        text = Ctranslationcontroller::TranslateText(DisplayText(identifier));
    } catch (const std::exception&) {
    }
    // The exception is swallowed, so the cached value is put back even when rendering fails; the
    // text then stays empty.
    SetCachedValue(identifier, stored);
    return text;
}

} // namespace ScreenReading
