#pragma once

#include <QFrame>

class QAction;
class QToolBar;
class QToolButton;

// The feature bar above the search, configuration and batch pages: image buttons with their
// captions underneath.
class TFrameFeatures : public QFrame {
    Q_OBJECT
public:
    enum class Command { Start, Communication, Search, Configurate, Write, Batch, Options, About };

    explicit TFrameFeatures(QWidget* parent);

    // Captions (FeatureStart to FeatureAbout) in the active language.
    void TranslateCaptions();
    void SetCommandEnabled(Command command, bool enabled);

signals:
    void CommandClicked(Command command);
    // "Open offline…" from the configuration button's menu.
    void OfflineRequested();

private:
    [[nodiscard]] QToolButton* ButtonOf(Command command) const;

    QToolBar* ToolBar;
    QToolButton* ButtonStart;
    QToolButton* ButtonCommunication;
    QToolButton* ButtonSearch;
    QToolButton* ButtonConfigurate;
    QToolButton* ButtonWrite;
    QToolButton* ButtonBatch;
    QToolButton* ButtonOptions;
    QToolButton* ButtonAbout;
    QAction* ActionOffline;
};
