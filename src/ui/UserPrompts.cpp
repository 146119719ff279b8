/*
 * Routes every prompt either to a real modal Qt widget or, after BeginScript, to queues a test
 * fills in advance. In a script each prompt is appended to shown, and answers, file names and
 * dialog handlers are taken first in, first out. A prompt whose queue is empty adds one to
 * unanswered and gets false, an empty path or a rejected dialog. The state lives in file-level
 * globals shared by every caller; ResetForTests, run by both BeginScript and EndScript, empties it
 * and leaves script mode.
 */
#include "ui/UserPrompts.h"
#include "foundation/TextId.h"

#include "foundation/Ctranslationcontroller.h"
#include "ui/ProgramIdentity.h"

#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <deque>

namespace {

bool scripted = false;
std::deque<bool> answers;
std::deque<QString> fileNames;
std::deque<std::function<void(QDialog&)>> dialogHandlers;
QList<UserPrompts::ShownPrompt> shown;
// Counts prompts that found their queue empty; only ResetForTests sets it back to zero.
int unanswered = 0;

void Record(UserPrompts::PromptKind kind, const QString& text) {
    shown.append({kind, text});
}

// Button captions come from the language tables like every other caption; Qt's own words
// stand in while the tables are empty.
void CaptionButton(QMessageBox& box, QMessageBox::StandardButton which,
                   StringsList::String stringId) {
    const QString caption = Ctranslationcontroller::GetString(stringId);
    if (!caption.isEmpty())
        box.button(which)->setText(caption);
}

// The box lives only for this call and is destroyed when the unique_ptr goes out of scope; the
// result is the button pressed.
int RunBox(QWidget* parent, UserPrompts::PromptKind kind, const QString& text) {
    return UserPrompts::MakeMessageBox(parent, kind, text)->exec();
}

// Opening accepts only an existing file, saving any name; the result is empty on cancel or when
// nothing was selected, otherwise the first selected file.
QString RunFileDialog(QWidget* parent, QFileDialog::AcceptMode mode, const QString& defaultSuffix,
                      const QString& filter) {
    QFileDialog dialog(parent, ProgramIdentity::Title(), QString(), filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Recorded with an empty text, since a file prompt has no message; every kind of file prompt draws
// from the one fileNames queue, FolderName included.
QString NextFileName(UserPrompts::PromptKind kind) {
    Record(kind, QString());
    if (fileNames.empty()) {
        ++unanswered;
        return QString();
    }
    QString path = fileNames.front();
    fileNames.pop_front();
    return path;
}

} // namespace

namespace UserPrompts {

// Error gets the critical icon and Warning the warning icon plus Cancel, which Escape also
// chooses; every other kind gets the information icon with OK only.
std::unique_ptr<QMessageBox> MakeMessageBox(QWidget* parent, PromptKind kind, const QString& text) {
    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (kind == PromptKind::Error)
        icon = QMessageBox::Critical;
    if (kind == PromptKind::Warning) {
        icon = QMessageBox::Warning;
        buttons |= QMessageBox::Cancel;
    }
    auto box = std::make_unique<QMessageBox>(icon, ProgramIdentity::Title(), text, buttons, parent);
    // Messages carry texts of files and devices: shown as they are, never as markup or links.
    box->setTextFormat(Qt::PlainText);
    CaptionButton(*box, QMessageBox::Ok, TextId::Ok);
    if (buttons & QMessageBox::Cancel) {
        CaptionButton(*box, QMessageBox::Cancel, TextId::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
    }
    return box;
}

void ShowMessage(QWidget* parent, const QString& text) {
    if (scripted) {
        Record(PromptKind::Message, text);
        return;
    }
    RunBox(parent, PromptKind::Message, text);
}

void ShowError(QWidget* parent, const QString& text) {
    if (scripted) {
        Record(PromptKind::Error, text);
        return;
    }
    RunBox(parent, PromptKind::Error, text);
}

bool ConfirmWarning(QWidget* parent, const QString& text) {
    if (scripted) {
        Record(PromptKind::Warning, text);
        if (answers.empty()) {
            ++unanswered;
            return false;
        }
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    return RunBox(parent, PromptKind::Warning, text) == QMessageBox::Ok;
}

QString OpenFileName(QWidget* parent, const QString& defaultSuffix, const QString& filter) {
    if (scripted)
        return NextFileName(PromptKind::OpenFile);
    return RunFileDialog(parent, QFileDialog::AcceptOpen, defaultSuffix, filter);
}

QString SaveFileName(QWidget* parent, const QString& defaultSuffix, const QString& filter) {
    if (scripted)
        return NextFileName(PromptKind::SaveFile);
    return RunFileDialog(parent, QFileDialog::AcceptSave, defaultSuffix, filter);
}

QString FolderName(QWidget* parent, const QString& start) {
    if (scripted)
        return NextFileName(PromptKind::OpenFile);
    return QFileDialog::getExistingDirectory(parent, QString(), start);
}

int Exec(QDialog& dialog) {
    if (!scripted)
        return dialog.exec();
    // The dialog is shown non-modally with result 0, rejected, so no handler or a handler that
    // presses nothing gives a rejection; a handler calling accept() hides it and leaves 1, and a
    // dialog still visible afterwards is rejected.
    Record(PromptKind::Dialog, dialog.windowTitle());
    std::function<void(QDialog&)> handler;
    if (dialogHandlers.empty()) {
        ++unanswered;
    } else {
        handler = std::move(dialogHandlers.front());
        dialogHandlers.pop_front();
    }
    dialog.setResult(0);
    dialog.show();
    if (handler)
        handler(dialog);
    if (dialog.isVisible())
        dialog.reject();
    return dialog.result();
}

void BeginScript() {
    // Clearing first keeps answers and records from an earlier script out of the new one.
    ResetForTests();
    scripted = true;
}

void EndScript() {
    ResetForTests();
}

bool Scripted() {
    return scripted;
}

void SetNextAnswer(bool ok) {
    answers.push_back(ok);
}

void SetNextFileName(const QString& path) {
    fileNames.push_back(path);
}

void SetNextDialogHandler(std::function<void(QDialog&)> handler) {
    dialogHandlers.push_back(std::move(handler));
}

QList<ShownPrompt> TakeShown() {
    QList<ShownPrompt> result;
    // Swapping empties shown, so the next Take returns only prompts recorded after this one.
    result.swap(shown);
    return result;
}

QStringList TakeMessages() {
    QStringList texts;
    for (const ShownPrompt& prompt : TakeShown()) {
        if (prompt.kind == PromptKind::Message || prompt.kind == PromptKind::Error ||
            prompt.kind == PromptKind::Warning)
            texts << prompt.text;
    }
    return texts;
}

int UnansweredCount() {
    return unanswered;
}

void ResetForTests() {
    scripted = false;
    answers.clear();
    fileNames.clear();
    dialogHandlers.clear();
    shown.clear();
    unanswered = 0;
}

} // namespace UserPrompts
