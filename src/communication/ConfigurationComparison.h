#pragma once

#include "communication/Cconfigurationfilecontroller.h"
#include "communication/ReadBackVerification.h"

#include <QString>
#include <QStringList>
#include <vector>

// The device on the line against a saved configuration, register by register in display texts:
// the comparison of brevlo-cli diff and of the configuration page's "Compare with file...".
// Only reads are sent.
namespace ConfigurationComparison {

struct Row {
    QString identifier;
    // The raw values; the password register's stay NoValue (it is never shown).
    Cregisterslogiccontroller::RawValue device = Cregisterslogiccontroller::NoValue;
    Cregisterslogiccontroller::RawValue file = Cregisterslogiccontroller::NoValue;
    // The display texts as the pages show them, translated; the password's masked.
    QString deviceText;
    QString fileText;
    ReadBackVerification::Outcome outcome = ReadBackVerification::Outcome::NotRead;
    bool password = false;
    // With writableOnly: the address register, which apply sets per device instead of the
    // file's; it does not count as a difference.
    bool ownAddress = false;

    // The device holds another value than the file, or did not give one.
    [[nodiscard]] bool Differs() const;
};

struct [[nodiscard]] Result {
    std::vector<Row> rows;
    // Registers of the file that the device's description does not have.
    QStringList unknown;
    // The read's result (Success when every register was read).
    Ccommunicationcontroller::ResultCode code = Ccommunicationcontroller::ResultCode::Success;

    [[nodiscard]] int Differences() const;
};

// Reads the file's registers that the current device's description has from the device and
// compares them with the file's values; with writableOnly only what applying the file would
// write (the displayable, writable registers under the file's values). The caller has checked
// that the file fits the device. Failures of an evaluation are raised. Afterwards the store
// holds what was read.
Result Compare(const Cconfigurationfilecontroller::SavedConfiguration& saved, bool writableOnly);

} // namespace ConfigurationComparison
