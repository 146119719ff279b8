#pragma once

#include "interface/InterfaceStructure.h"
#include "logic/Cregisterslogiccontroller.h"
#include "ui/Fpage.h"
#include "ui/MonitoringList.h"
#include "ui/RegisterPageLayout.h"
#include "ui/TrendWindow.h"

#include <QPointer>
#include <QString>
#include <map>
#include <optional>
#include <vector>

class QGroupBox;
class QLabel;
class QPushButton;
class QPlainTextEdit;
class QTextEdit;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class TCategoryPanels;
class TRegisterGrid;
class FixedPaneSplitter;

// The configuration page: the categories and screens of the current device's interface
// description, the registers of the current screen with their values, the registers their
// rules refer to, a description of the selected register, the monitoring list and the log.
// Values are edited in the screen grid and written by the feature bar's Write button.
class TFrameConfiguration : public TFramePage, private RegisterPageLayout::Panes {
    Q_OBJECT
public:
    explicit TFrameConfiguration(QWidget* parent);

    // One collapsible panel per category with a tree of its screens; the first screen of the
    // first category becomes the current screen and is shown unless it already was current.
    void BuildCategories(const InterfaceStructure& structure);
    // The monitoring timer at the description's refresh interval, and one refresh at once.
    void StartMonitoring(const InterfaceStructure& structure);
    void StopMonitoring() override;
    // One refresh of the monitoring list; an error it raises is shown here, once while it
    // repeats from tick to tick.
    void MonitoringTick();

    // Captions in the active language; the categories are built again and the current screen
    // is shown again (edits typed into the grids are dropped); the log is cleared.
    void TranslateCaptions() override;
    // Pending changes, then the save step, then the value store is emptied.
    void LeavePage() override;
    // The feature bar's Write button: the device password check, then the write step for the
    // displayable registers of the current screen.
    void WriteCommand() override;
    // "Report…": where to save, then the configuration report of every screen (PDF or HTML
    // by the suffix chosen), reading what is not read yet. In FconfigurationReport.cpp.
    void ReportCommand();
    // "Compare with file...": a saved configuration of this model against what the device
    // holds now, register by register; the registers that differ are shown, nothing is
    // written. In FconfigurationCompare.cpp.
    void CompareCommand();
    // "Trend…": the trend window of the monitoring list, which then reads the list's registers
    // for the page; closing it gives the reading back to the page's timer. In
    // FconfigurationMonitoring.cpp.
    void TrendCommand();
    [[nodiscard]] TTrendWindow* Trend() const { return trend; }
    // Offline: the page works on the configuration file path without a device (Offline-
    // Configuration is open): a banner names the file, Save and Save As write it, monitoring
    // stays off. In FconfigurationOffline.cpp.
    void ShowOffline(const QString& path);
    [[nodiscard]] bool IsOffline() const { return !offlinePath.isEmpty(); }
    void SaveOfflineCommand();
    void SaveOfflineAsCommand();
    void ApplyPanelSizes(bool maximized) override;
    QPlainTextEdit* LogView() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

public:
    // Reads what the screen needs and fills both grids; empty grids without a current screen.
    void ShowScreen();
    // The changes of the current screen not written yet, handled as AUTOWRITE says: written
    // (0), left (1), or written unless the user says no (2). No password check on this path.
    void PendingChanges();
    // Saving the device's configuration to a file when the page is left (AUTOSAVE). Its own
    // piece of work, in FconfigurationSave.cpp.
    void SaveStep();

    // The displayable, writable registers of the list whose text in the screen grid the user
    // changed and whose value there differs from the stored one, with the raw values of those edits
    // (NoValue where a text does not parse). A register without a row in the screen grid (it became
    // displayable after the screen was shown), or whose row has no editor (not writable when the
    // screen was shown, or its text could not be made), counts as unchanged: the user cannot have
    // edited it.
    RegisterIdentifications ChangedRegisters(
        const RegisterIdentifications& list,
        std::vector<Cregisterslogiccontroller::RawValue>* editedValues = nullptr) const;
    // Validates, confirms and writes the changed registers of the list with the parts of
    // virtual ones, applies the after-write rules and shows the screen again. False when a
    // step stopped it.
    bool WriteChanges(const RegisterIdentifications& list);

private:
    QGroupBox* GroupCategories;
    QPushButton* ButtonReport;
    QPushButton* ButtonCompare;
    TCategoryPanels* PanelCategories;
    // Categories | the rest.
    FixedPaneSplitter* Splitter1;
    // PanelDescription: the description above the monitoring list.
    FixedPaneSplitter* Splitter5;
    QGroupBox* GroupMonitoring;
    TMonitoringList* ListMonitoring;
    QTimer* TimerMonitoring;
    QPushButton* ButtonTrend;
    QPointer<TTrendWindow> trend;
    QWidget* PanelOffline = nullptr;
    QLabel* LabelOffline = nullptr;
    QPushButton* ButtonSave = nullptr;
    QPushButton* ButtonSaveAs = nullptr;
    QString offlinePath;
    // The offline values when the file was opened or last saved: leaving with others offers
    // the save step.
    std::map<uint16_t, uint16_t> offlineSaved;
    void ApplyOfflineCaptions();
    bool OfflineSaveTo(const QString& path);

    // The tree's change event: a node whose screen is not current becomes the current screen,
    // is named in the description box and shown.
    void TreeChange(QTreeWidgetItem* node);
    // A screen chosen by the user (click or keyboard): the pending changes of the screen left,
    // then the change event.
    void UserChoseScreen(QTreeWidget* tree, QTreeWidgetItem* node);
    const InterfaceScreen* ScreenOf(const QTreeWidgetItem* node) const;
    [[nodiscard]] QTreeWidgetItem* NodeOfCurrentScreen() const;
    void SelectNode(QTreeWidgetItem* node);
    void ShowScreenTitle(const InterfaceScreen& screen);
    void ShowDeviceDescription();
    void ApplyCaptions();
    bool WriteChangesNow(const RegisterIdentifications& list);
    void RefreshMonitoring();
    void CloseTrend();
    // The description column at its set width, or wider for the monitoring list's names.
    void FitDescriptionColumn();

    // The interface description whose categories the panels show.
    InterfaceStructure shownStructure;
    bool buildingCategories = false;
    bool captionsWhenIdle = false;
    // The error the last monitoring tick showed; none after a tick that went well.
    std::optional<QString> monitoringError;
    // The description column's set width (design, restored or maximized).
    int descriptionWidth = 201;
};
