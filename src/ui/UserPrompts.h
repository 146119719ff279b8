#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QDialog;
class QMessageBox;
class QWidget;

// Every modal question, message box, file dialog and modal form of the program goes through
// here, so that a test can answer them in advance instead of a person. Outside a script the
// real modal widgets are shown.
namespace UserPrompts {

enum class PromptKind { Message, Error, Warning, OpenFile, SaveFile, Dialog };

struct ShownPrompt {
    PromptKind kind;
    QString text;
};

// A message box with a single OK button.
void ShowMessage(QWidget* parent, const QString& text);
// An error message box (errors that reached the general error handler).
void ShowError(QWidget* parent, const QString& text);
// A warning with OK and Cancel; true for OK.
bool ConfirmWarning(QWidget* parent, const QString& text);
// The box that ShowMessage (Message), ShowError (Error) and ConfirmWarning (Warning) show, with
// its captions; other kinds give a message box.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, PromptKind kind, const QString& text);
// File dialogs; the empty text when the user cancels.
QString OpenFileName(QWidget* parent, const QString& defaultSuffix, const QString& filter);
QString SaveFileName(QWidget* parent, const QString& defaultSuffix, const QString& filter);
// A folder to choose (scripted: the next queued file name); the empty text when cancelled.
QString FolderName(QWidget* parent, const QString& start);
// Shows a dialog modally and returns its result code.
int Exec(QDialog& dialog);

// --- scripting for tests ---------------------------------------------------------------
// While a script runs nothing blocks: message boxes are only recorded, questions take the
// answers queued below, and a question without a queued answer gets the negative one.
void BeginScript();
void EndScript();
bool Scripted();
void SetNextAnswer(bool ok);
void SetNextFileName(const QString& path);
// The handler sees the dialog shown (its show step has run) and may press its buttons; a
// dialog it leaves open is closed as by the window's close button.
void SetNextDialogHandler(std::function<void(QDialog&)> handler);
// Everything shown since the script began or since the last Take.
QList<ShownPrompt> TakeShown();
// Only the texts of message boxes, errors and warnings (the other entries are dropped).
QStringList TakeMessages();
// Questions and dialogs that found no queued answer.
int UnansweredCount();
void ResetForTests();

} // namespace UserPrompts
