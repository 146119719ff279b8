/*
 * Compares a saved configuration with the values the device now holds, giving one row per checked
 * register. Compare moves the file's registers that the description lacks into unknown. It
 * optionally narrows the rest to what applying would write, reads them back through
 * ReadBackVerification, and turns each check into a row of raw values and display texts. Differs
 * and Differences then count rows that mismatch or were not read, leaving out the device's own
 * address.
 */
#include "communication/ConfigurationComparison.h"

#include "communication/DevicePassword.h"
#include "communication/ScreenReading.h"
#include "foundation/Cconfigurationcontroller.h"

namespace {

using namespace Cregisterslogiccontroller;

// The text as it may be shown: the password register's masked (no value stays no text).
QString Shown(bool password, const QString& text) {
    return password && !text.isEmpty() ? DevicePassword::Masked() : text;
}

} // namespace

namespace ConfigurationComparison {

// Only Mismatch and NotRead count. A row flagged ownAddress never counts, whatever its outcome.
bool Row::Differs() const {
    return !ownAddress && (outcome == ReadBackVerification::Outcome::Mismatch ||
                           outcome == ReadBackVerification::Outcome::NotRead);
}

int Result::Differences() const {
    int count = 0;
    for (const Row& row : rows)
        count += row.Differs() ? 1 : 0;
    return count;
}

Result Compare(const Cconfigurationfilecontroller::SavedConfiguration& saved, bool writableOnly) {
    const Device device = Cconfigurationcontroller::GetCurrentDevice();
    Result outcome;
    // The file's registers that this description has, with the file's values.
    RegisterIdentifications list;
    RawValues values;
    // Stops at the shorter of the file's keys and values. A register whose description has no
    // information is listed as unknown.
    for (size_t i = 0; i < saved.registers.size() && i < saved.values.size(); ++i) {
        if (!device.FindRegister(saved.registers[i].GetUniqueIdentifier())->GetInformation()) {
            outcome.unknown << saved.registers[i].GetUniqueIdentifier();
            continue;
        }
        list.push_back(saved.registers[i]);
        values.push_back(saved.values[i]);
    }
    if (writableOnly) {
        // Only what applying the file would write: the displayable, writable registers under
        // the file's values.
        for (size_t i = 0; i < list.size(); ++i)
            SetCachedValue(list[i].GetUniqueIdentifier(), values[i]);
        RegisterIdentifications kept;
        RawValues keptValues;
        for (size_t i = 0; i < list.size(); ++i)
            if (IsDisplayable(list[i].GetUniqueIdentifier()) &&
                IsWritable(list[i].GetUniqueIdentifier())) {
                kept.push_back(list[i]);
                keptValues.push_back(values[i]);
            }
        list = kept;
        values = keptValues;
    }
    const ReadBackVerification::Result verified = ReadBackVerification::Verify(list, values);
    outcome.code = verified.code;
    const QString addressRegister = device.GetRegisters().GetCommunication().GetAddress();
    for (const ReadBackVerification::Check& check : verified.checks) {
        Row row;
        row.identifier = check.identifier;
        row.password = DevicePassword::IsPasswordRegister(check.identifier);
        row.deviceText = Shown(row.password, ScreenReading::TextOf(check.identifier, check.actual));
        row.fileText = Shown(row.password, ScreenReading::TextOf(check.identifier, check.expected));
        // The raw numbers are copied only for other registers. The password row keeps NoValue in
        // both fields.
        if (!row.password) {
            row.device = check.actual;
            row.file = check.expected;
        }
        row.outcome = check.outcome;
        // Set only in writableOnly mode and only on a mismatch. An address register that could not
        // be read still counts as a difference.
        row.ownAddress = writableOnly && check.identifier == addressRegister &&
                         check.outcome == ReadBackVerification::Outcome::Mismatch;
        outcome.rows.push_back(row);
    }
    return outcome;
}

} // namespace ConfigurationComparison
