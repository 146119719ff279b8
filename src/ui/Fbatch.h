#pragma once

#include "ui/Fpage.h"

#include <QStringList>
#include <QVector>
#include <optional>

class QGroupBox;
class QPlainTextEdit;
class TFormMain;

// A saved configuration as the batch page receives it: register identifiers in file order
// and their values.
struct LoadedConfiguration {
    QStringList registers;
    QVector<qint64> values;
};

// The batch configuration page. Stand-in until the page itself is built: it has its log and
// keeps the configuration it was given.
class TFrameBatch : public TFramePage {
    Q_OBJECT
public:
    TFrameBatch(TFormMain& main, QWidget* parent);

    // The open-file dialog and the identification checks of a saved configuration; nothing
    // when the dialog is cancelled or the file is refused.
    static std::optional<LoadedConfiguration> LoadConfiguration(QWidget* owner);

    void SetConfiguration(const LoadedConfiguration& configuration);

    void TranslateCaptions() override;
    QPlainTextEdit* LogView() override { return MemoLog; }

    QGroupBox* GroupLog;
    QPlainTextEdit* MemoLog;

private:
    TFormMain& main;
    LoadedConfiguration configuration;
};
