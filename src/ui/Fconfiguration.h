#pragma once

#include "ui/Fpage.h"

class InterfaceStructure;
class QGroupBox;
class QPlainTextEdit;
class TFormMain;

// The configuration page. Stand-in until the page itself is built: it has its log and shows
// no registers yet.
class TFrameConfiguration : public TFramePage {
    Q_OBJECT
public:
    TFrameConfiguration(TFormMain& main, QWidget* parent);

    // The category panels and screens of the interface description.
    void BuildCategories(const InterfaceStructure& structure);
    // The monitoring timer at the description's refresh interval, with one refresh at once.
    void StartMonitoring(const InterfaceStructure& structure);

    void TranslateCaptions() override;
    QPlainTextEdit* LogView() override { return MemoLog; }

    QGroupBox* GroupLog;
    QPlainTextEdit* MemoLog;

private:
    TFormMain& main;
};
