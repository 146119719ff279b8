#pragma once

#include <QString>
#include <functional>

// The confirmation that a register's before-write rule asks of the user. The register logic
// knows no widgets: the user interface installs its prompt (the generic dialog with OK and
// Cancel, no input field, no owner) at start-up, and tests install their own answers.
namespace WriteConfirmation {

// Shows the message (the rule's text, translated once; a dialog that translates its texts
// again may do so) and returns true when the user confirmed.
using Prompt = std::function<bool(const QString& message)>;

void Install(Prompt prompt);
void Uninstall();
bool IsInstalled();

// The installed prompt's answer. Without a prompt nothing can be confirmed, so the answer is
// false: a write that needs the user's consent never goes ahead unasked.
bool Ask(const QString& message);

} // namespace WriteConfirmation
