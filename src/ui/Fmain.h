#pragma once

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class TContainerFeatures;
class TFrameFeatures;
class TFramePage;
class TFrameStart;
class WindowLogSink;

// The program's only top-level window: runs the start-up sequence, shows one page at a time
// (the start page alone, or a search, configuration or batch page under the feature bar) and
// routes the commands of the feature bar and the start page.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    void ShowStartPage();
    void ShowSearchPage();
    void ShowConfigurationPage();
    void ShowBatchPage();
    // "Open offline…": a saved configuration file chosen, then the configuration page of its
    // model working on the file without a device. In FmainOffline.cpp.
    void ShowOfflineConfigurationPage();
    // The same for the file path, without the dialog (the batch page's review).
    void OpenOfflineConfiguration(const QString& path);
    // The page's own leaving steps (pending changes, saving); nothing on the start page.
    void LeavePage();
    void UpdateFeatureButtons();
    void TranslateCurrentPage();

    void ShowConnectionDialog();
    void ShowOptionsDialog();
    void ShowAboutDialog();
    // The feature bar's Write and Batch buttons (and the start page's batch task).
    void WriteCommand();
    void BatchCommand();

    // The page under the feature bar; none while the start page is shown.
    [[nodiscard]] TFramePage* CurrentPage() const;
    [[nodiscard]] TFrameStart* StartPage() const;
    [[nodiscard]] TContainerFeatures* Container() const;
    [[nodiscard]] TFrameFeatures* FeaturesBar() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void FormCreate();
    void FormClose();
    // A switch asked for while the current page is busy waits until it is idle; the latest
    // request wins.
    bool DeferWhileBusy(std::function<void()> request);
    void CurrentPageBusyChanged(bool busy);
    void ReplaceFrameContent(QWidget* content);
    void PutPage(TFramePage* page);
    void SetCurrentPage(TFramePage* page);
    void ConnectFeatureButtons(const TFrameFeatures& bar);
    void StopMonitoring();
    bool RefuseWithoutPort();
    void QueueSearchPageRebuild();
    // The title of a file open offline in the active language; nothing when none is open.
    void ShowOfflineTitle();

    QWidget* PanelFrame;
    QPointer<QWidget> frameContent;
    QPointer<TFrameStart> startPage;
    QPointer<TContainerFeatures> container;
    QPointer<TFramePage> currentPage;
    std::function<void()> deferredRequest;
    bool searchRebuildQueued = false;
    bool started = false;
    std::unique_ptr<WindowLogSink> logSink;
};
