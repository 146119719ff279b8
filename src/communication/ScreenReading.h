#pragma once

#include "communication/ResultCode.h"
#include "interface/RegisterIdentification.h"
#include "logic/Cregisterslogiccontroller.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The steps of showing registers without the grids that show them, shared by the window's
// pages and brevlo-cli: what is read from the device and in which order, which registers are
// shown, and the text, choices and writability of each shown register.
namespace ScreenReading {

// Reads the registers of list that have no stored value; 0 (success) when none needed reading.
Ccommunicationcontroller::ResultCode ReadMissing(const RegisterIdentifications& list);

struct Screen {
    RegisterIdentifications shown;   // the displayable registers, in screen order
    RegisterIdentifications related; // the registers the screen's rules name, off the screen
    // The first failed read (0 when both reads succeeded); a failure does not stop the
    // display: registers that were not read show empty texts.
    Ccommunicationcontroller::ResultCode code = Ccommunicationcontroller::ResultCode::Success;
};

// Reads what the registers' rules refer to (the registers themselves included) so that the
// access conditions see values, then the displayable registers that still lack a value.
Screen ReadScreen(const RegisterIdentifications& registers);

struct Row {
    QString identifier;
    Cregisterslogiccontroller::RawValue value = Cregisterslogiccontroller::NoValue; // shown
    QString text;                 // the display text, translated
    std::optional<double> number; // what the text stands for, where it is a number
    QStringList choices;          // the translated texts of an enumeration; empty without one
    bool writable = false;
};

// The rows a grid shows for the list: virtual registers composed from their parts, display
// texts translated, choices and writability; afterwards the stored values of the dynamic
// registers are discarded (unless keepDynamic, as on the batch page), so that they are read
// again next time. Failures of an evaluation are raised.
std::vector<Row> DisplayRows(const RegisterIdentifications& list, bool keepDynamic = false);

// The display text a value would have with the store's other values, translated; empty for no
// value or a value that cannot be shown. The store is left as it was.
QString TextOf(const QString& identifier, Cregisterslogiccontroller::RawValue value);

} // namespace ScreenReading
