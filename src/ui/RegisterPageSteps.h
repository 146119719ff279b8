#pragma once

#include "communication/ResultCode.h"
#include "foundation/LogSink.h"
#include "interface/RegisterIdentification.h"

#include <QString>
#include <functional>

class QTextEdit;
class QWidget;
class TRegisterGrid;

// Steps that the configuration page and the batch page share: reading what the value store
// lacks, reporting result codes, filling a register grid, describing a register, and the
// device password check before an explicit write. The page passes which log it reports to:
// the configuration page shows its message boxes only while messages are enabled, the batch
// page always.
namespace RegisterPageSteps {

enum class Keys { Mnemonic, NameAndMnemonic };
enum class DynamicValues { Discard, Keep };

// A message box (as the page's rule says), then a log line.
void Report(LogPage page, const QString& text);
// A failed read or write as its message (PortNotOpened, PortNotClosed, RegisterNotRead,
// RegisterNotWritten for codes 2 to 5), followed by the reason of the last failure when one is
// known; Success reports nothing. True when something was reported.
bool ReportCode(LogPage page, Ccommunicationcontroller::ResultCode code);
// Lines of the audit trail that could not be appended since the last call: the message (string
// 304, with the file and the system's reason). The writes they record stand. True when
// something was reported.
bool ReportAuditFailure(LogPage page);
// Reads the registers of the list that have no stored value and reports the result.
void ReadMissing(LogPage page, const RegisterIdentifications& list);
// The registers of the list whose Displayable condition holds now, in list order.
RegisterIdentifications Displayable(const RegisterIdentifications& list);

// The grid's rows: one per register of the list, keyed by its mnemonic or by its translated
// name followed by the mnemonic in brackets, with the translated display text. Writable
// enumerations get a pick list of their translated texts, other writable registers are typed
// into, the rest are read-only. The stored values of dynamic registers are discarded after
// display (configuration page and monitoring) or kept (batch page). A register whose text
// cannot be made (a rule that cannot be evaluated) gets an empty row without an editor; the
// error is raised once every row is there.
void FillEditor(TRegisterGrid& editor, const RegisterIdentifications& list, Keys keys,
                DynamicValues dynamicValues);
QString RegisterKey(const QString& registerId, Keys keys);

// The register's mnemonic in the display font, then its identifier, name, description,
// access and, for a writable register, its limits.
void DescribeRegister(QTextEdit& box, const QString& registerId);

// Succeeds when the device's password equals the device password; otherwise asks for it until
// it does, and fails when the user cancels. A password that cannot be read is reported on the
// page (code 4) and fails the check.
bool PasswordGate(QWidget* owner, LogPage page);

// Edits not written yet, handled as AUTOWRITE says: written (0), left (1), or written unless
// the user says no (2).
void WritePendingChanges(QWidget* owner, const std::function<void()>& write);

} // namespace RegisterPageSteps
