#pragma once

#include "ui/Fpage.h"

class QLabel;
class TFormMain;

// The device search page. Stand-in until the page itself is built: it shows its two views'
// captions and does not search yet.
class TFrameSearch : public TFramePage {
    Q_OBJECT
public:
    TFrameSearch(TFormMain& main, QWidget* parent);

    void EnterSearchView();
    void EnterDeviceView();
    // The search page has no caption step of its own: it restarts like its retry button.
    void TranslateCaptions() override;

    QLabel* LabelSearch;

private:
    TFormMain& main;
};
