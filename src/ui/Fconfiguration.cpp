/*
 * Builds and runs the configuration page: category panels listing a device's screens, grids of the
 * chosen screen's registers and of related registers, a description pane, a monitoring list with a
 * trend button, and a log. Tree nodes hold indices into a kept copy of the interface structure;
 * choosing a node writes pending changes, sets the current screen, reads missing values and fills
 * both grids. PageBusyScope marks running steps: a screen choice made while busy is refused, and a
 * caption step asked for while busy is put off until BusyChanged reports idle. FirstError lets
 * routines with several steps run every step and rethrow the first failure at the end.
 */
#include "ui/Fconfiguration.h"

#include "foundation/Cconfigurationcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/TextId.h"
#include "interface/Cdescriptionscontroller.h"
#include "offline/OfflineConfiguration.h"
#include "ui/CategoryPanels.h"
#include "ui/CurrentScreen.h"
#include "ui/ErrorReport.h"
#include "ui/FirstError.h"
#include "ui/FixedPaneSplitter.h"
#include "ui/MonitoringList.h"
#include "ui/PageBusyScope.h"
#include "ui/RegisterGrid.h"
#include "ui/RegisterPageLayout.h"
#include "ui/RegisterPageSteps.h"
#include "ui/RichText.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

using Ctranslationcontroller::GetString;
using Ctranslationcontroller::TranslateText;
using RegisterPageSteps::Keys;

// Fixed pane sizes in pixels: the width of the category column and the heights of the log, related
// and monitoring panes.
constexpr int CategoriesWidth = 214;
constexpr int LogHeight = 104;
constexpr int RelatedHeight = 91;
constexpr int MonitoringHeight = 91;
// Item data roles holding a screen's category index and screen index; Qt::UserRole is the first
// role Qt leaves to the application.
constexpr int CategoryRole = Qt::UserRole;
constexpr int ScreenRole = Qt::UserRole + 1;

struct PanelSizes {
    int related;
    int description;
    int monitoring;
};
// ApplyPanelSizes takes one of these: related height, description width, monitoring height.
constexpr PanelSizes MaximizedSizes{200, 400, 200};
constexpr PanelSizes RestoredSizes{100, 200, 100};

} // namespace

TFrameConfiguration::TFrameConfiguration(QWidget* parent)
    : TFramePage(Kind::Configuration, parent) {
    setObjectName(QStringLiteral("FrameConfiguration"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    Splitter1 = new FixedPaneSplitter(Qt::Horizontal, 0, this);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    layout->addWidget(Splitter1);

    PanelCategories = new TCategoryPanels(nullptr);
    PanelCategories->setObjectName(QStringLiteral("PanelCategories"));
    GroupCategories = RegisterPageLayout::MakeGroup(QStringLiteral("GroupCategories"), QString(),
                                                    PanelCategories, Splitter1);
    Splitter1->addWidget(GroupCategories);
    ButtonReport = new QPushButton(QStringLiteral("Relatório…"), GroupCategories);
    ButtonReport->setObjectName(QStringLiteral("ButtonReport"));
    GroupCategories->layout()->addWidget(ButtonReport);
    connect(ButtonReport, &QPushButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ReportCommand(); }); });
    ButtonCompare = new QPushButton(QStringLiteral("Comparar com arquivo..."), GroupCategories);
    ButtonCompare->setObjectName(QStringLiteral("ButtonCompare"));
    GroupCategories->layout()->addWidget(ButtonCompare);
    connect(ButtonCompare, &QPushButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { CompareCommand(); }); });

    // Build sets Splitter2 to Splitter4 and the grids, description and log used below; the
    // splitter it returns is the column the monitoring group joins.
    Splitter5 = RegisterPageLayout::Build(*this, Splitter1,
                                          RegisterPageLayout::DescriptionColumn::Splitter);
    Splitter1->addWidget(Splitter2);

    // Shown only: no selection, no editing, no focus.
    ListMonitoring = new TMonitoringList(nullptr);
    ListMonitoring->setObjectName(QStringLiteral("ListMonitoring"));
    ListMonitoring->horizontalHeader()->hide();
    ListMonitoring->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListMonitoring->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListMonitoring->setSelectionMode(QAbstractItemView::NoSelection);
    ListMonitoring->setFocusPolicy(Qt::NoFocus);
    ListMonitoring->horizontalHeader()->setDefaultSectionSize(90);
    GroupMonitoring =
        RegisterPageLayout::MakeGroup(QStringLiteral("GroupMonitoring"),
                                      QStringLiteral("Monitoração"), ListMonitoring, Splitter5);
    Splitter5->addWidget(GroupMonitoring);
    ButtonTrend = new QPushButton(QStringLiteral("Tendência…"), GroupMonitoring);
    ButtonTrend->setObjectName(QStringLiteral("ButtonTrend"));
    GroupMonitoring->layout()->addWidget(ButtonTrend);
    connect(ButtonTrend, &QPushButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { TrendCommand(); }); });

    // The description width comes from the descriptionWidth field, which ApplyPanelSizes and
    // FitDescriptionColumn change later.
    Splitter1->SetFixedPaneSize(CategoriesWidth);
    Splitter2->SetFixedPaneSize(LogHeight);
    Splitter3->SetFixedPaneSize(descriptionWidth);
    Splitter4->SetFixedPaneSize(RelatedHeight);
    Splitter5->SetFixedPaneSize(MonitoringHeight);

    // Each timeout calls MonitoringTick; the timer is only created here, with no interval and not
    // started.
    TimerMonitoring = new QTimer(this);
    TimerMonitoring->setObjectName(QStringLiteral("TimerMonitoring"));
    connect(TimerMonitoring, &QTimer::timeout, this, &TFrameConfiguration::MonitoringTick);

    // A caption step asked for during an operation follows when it has ended.
    connect(this, &TFramePage::BusyChanged, this, [this](bool busy) {
        // Only a change to idle with a caption step put off by TranslateCaptions goes on; the flag
        // is cleared first, so a second idle signal runs nothing.
        if (busy || !captionsWhenIdle)
            return;
        captionsWhenIdle = false;
        // A zero-delay shot runs once control is back in the event loop, after the code that ended
        // the busy state has returned.
        QTimer::singleShot(0, this, [this] {
            // A page that is no longer current drops the put-off caption step.
            if (IsCurrent())
                ErrorReport::AtSlot(this, [this] { TranslateCaptions(); });
        });
    });
}

QPlainTextEdit* TFrameConfiguration::LogView() {
    return MemoLog;
}

void TFrameConfiguration::ApplyPanelSizes(bool maximized) {
    // Maximized gives related 200, description 200 to 400, monitoring 200; restored halves each.
    const PanelSizes& sizes = maximized ? MaximizedSizes : RestoredSizes;
    Splitter4->SetFixedPaneSize(sizes.related);
    descriptionWidth = sizes.description;
    // The description column may end up wider than descriptionWidth when the monitoring list needs
    // it and the window has room.
    FitDescriptionColumn();
    Splitter5->SetFixedPaneSize(sizes.monitoring);
}

void TFrameConfiguration::FitDescriptionColumn() {
    // Wide enough for the monitoring list's whole names and values where the window has the
    // room (up to half of the information area), never narrower than its set width.
    const int margins = GroupMonitoring->contentsMargins().left() +
                        GroupMonitoring->contentsMargins().right() +
                        GroupMonitoring->layout()->contentsMargins().left() +
                        GroupMonitoring->layout()->contentsMargins().right();
    // Example: descriptionWidth 200, wanted 350 and an information area 600 wide give room 300 and
    // width max(200, min(350, 300)) = 300; with an area 300 wide, room 150 gives max(200, 150) =
    // 200.
    const int wanted = ListMonitoring->WidthForWholeRows() + margins;
    const int room = PanelInformation->width() / 2;
    Splitter3->SetFixedPaneSize(qMax(descriptionWidth, qMin(wanted, room)));
}

// The room depends on the information area's width, so the column is fitted again on each resize.
void TFrameConfiguration::resizeEvent(QResizeEvent* event) {
    TFramePage::resizeEvent(event);
    FitDescriptionColumn();
}

void TFrameConfiguration::BuildCategories(const InterfaceStructure& structure) {
    // The copy stays for as long as the trees show it, so the indices stored in the nodes keep
    // pointing into it.
    shownStructure = structure;
    // Filling and selecting trees emits currentItemChanged; this flag makes UserChoseScreen ignore
    // it until the build ends.
    buildingCategories = true;
    PanelCategories->RemovePanels();
    GroupCategories->setTitle(
        TranslateText(Cconfigurationcontroller::GetCurrentDevice().GetAbout().GetComercialName()));
    // Its group holds the report button too, so the panel is no longer named by the group alone.
    PanelCategories->setAccessibleName(GroupCategories->title());
    QTreeWidgetItem* first = nullptr;
    const std::vector<Category>& categories = shownStructure.GetCategories();
    for (int c = 0; c < static_cast<int>(categories.size()); ++c) {
        const Category& category = categories[c];
        const std::vector<InterfaceScreen>& screens = category.GetScreens();
        QTreeWidget* tree =
            PanelCategories->AddPanel(TranslateText(category.GetInformation().GetExpandedName()),
                                      static_cast<int>(screens.size()));
        for (int s = 0; s < static_cast<int>(screens.size()); ++s) {
            auto* node = new QTreeWidgetItem(
                tree, QStringList{TranslateText(screens[s].GetInformation().GetExpandedName())});
            // The node stores indices, not a pointer; ScreenOf checks them against shownStructure.
            node->setData(0, CategoryRole, c);
            node->setData(0, ScreenRole, s);
            if (!first)
                first = node;
        }
        // itemClicked also covers a click on the item already current in its tree, which emits no
        // currentItemChanged.
        connect(tree, &QTreeWidget::currentItemChanged, this,
                [this, tree](QTreeWidgetItem* current) {
                    ErrorReport::AtSlot(this, [&] { UserChoseScreen(tree, current); });
                });
        connect(tree, &QTreeWidget::itemClicked, this, [this, tree] {
            ErrorReport::AtSlot(this, [&] { UserChoseScreen(tree, tree->currentItem()); });
        });
    }
    buildingCategories = false;
    FirstError failure;
    // A structure with no screens selects nothing; otherwise the first screen of the first
    // category that has screens is shown.
    if (first) {
        SelectNode(first);
        failure.Run([this, first] { TreeChange(first); });
    }
    PanelCategories->ScrollToFirst();
    // The failure of showing the first screen is rethrown only after the panels were scrolled to
    // their start.
    failure.Rethrow();
}

const InterfaceScreen* TFrameConfiguration::ScreenOf(const QTreeWidgetItem* node) const {
    if (!node)
        return nullptr;
    const int c = node->data(0, CategoryRole).toInt();
    const int s = node->data(0, ScreenRole).toInt();
    const std::vector<Category>& categories = shownStructure.GetCategories();
    // Indices outside the kept structure give null rather than an element.
    if (c < 0 || c >= static_cast<int>(categories.size()))
        return nullptr;
    const std::vector<InterfaceScreen>& screens = categories[c].GetScreens();
    if (s < 0 || s >= static_cast<int>(screens.size()))
        return nullptr;
    return &screens[s];
}

// Searches every tree's top-level nodes; null when no node matches the current screen.
QTreeWidgetItem* TFrameConfiguration::NodeOfCurrentScreen() const {
    for (int panel = 0; panel < PanelCategories->PanelCount(); ++panel) {
        QTreeWidget* tree = PanelCategories->Tree(panel);
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const InterfaceScreen* screen = ScreenOf(tree->topLevelItem(i));
            if (screen && CurrentScreen::Is(*screen))
                return tree->topLevelItem(i);
        }
    }
    return nullptr;
}

void TFrameConfiguration::SelectNode(QTreeWidgetItem* node) {
    // Only one node of all trees is selected: the one of the screen shown.
    for (int panel = 0; panel < PanelCategories->PanelCount(); ++panel) {
        QTreeWidget* tree = PanelCategories->Tree(panel);
        // The blocker keeps currentItemChanged from reaching UserChoseScreen while the selection
        // is set in code.
        const QSignalBlocker blocker(tree);
        // A null node clears the selection of every tree.
        if (node && node->treeWidget() == tree) {
            tree->setCurrentItem(node);
        } else {
            tree->clearSelection();
            tree->setCurrentItem(nullptr);
        }
        tree->viewport()->update();
    }
}

void TFrameConfiguration::UserChoseScreen(QTreeWidget* tree, QTreeWidgetItem* node) {
    Q_UNUSED(tree);
    if (buildingCategories || !node)
        return;
    const InterfaceScreen* screen = ScreenOf(node);
    // Choosing the screen already shown does nothing.
    if (!screen || CurrentScreen::Is(*screen))
        return;
    if (IsBusy()) {
        // Another step of the page is running (a read or write that lets the window handle
        // input meanwhile): the choice is refused and the tree shows the screen shown.
        SelectNode(NodeOfCurrentScreen());
        return;
    }
    PageBusyScope busy(*this);
    // Pending changes that fail are reported, and the screen chosen is shown all the same, as
    // after a refused value.
    FirstError failure;
    // Pending changes are written only when a screen is being shown.
    if (CurrentScreen::Has())
        failure.Run([this] { PendingChanges(); });
    // The tree marks the chosen node before the screen is shown, so it matches the choice even
    // when showing fails.
    SelectNode(node);
    failure.Run([this, node] { TreeChange(node); });
    failure.Rethrow();
}

void TFrameConfiguration::TreeChange(QTreeWidgetItem* node) {
    const InterfaceScreen* screen = ScreenOf(node);
    // An early return when the screen is already current avoids reading and filling the grids
    // again.
    if (!screen || CurrentScreen::Is(*screen))
        return;
    CurrentScreen::Set(*screen);
    ShowScreenTitle(*screen);
    ShowScreen();
}

void TFrameConfiguration::ShowScreenTitle(const InterfaceScreen& screen) {
    EditDescription->clear();
    RichText::Append(*EditDescription,
                     TranslateText(screen.GetInformation().GetExpandedName()) +
                         QStringLiteral("\n\n"),
                     12, true);
}

void TFrameConfiguration::ShowScreen() {
    // With no current screen both grids are emptied and nothing is read.
    if (!CurrentScreen::Has()) {
        EditorScreen->RemoveRows();
        EditorRelated->RemoveRows();
        return;
    }
    PageBusyScope busy(*this);
    namespace Logic = Cregisterslogiccontroller;
    // A copy: a tick or a click handled while reading may change the current screen.
    const RegisterIdentifications registers = CurrentScreen::Get().GetRegisters();
    // Values the screen's registers depend on are read first, so they are in the store when
    // Displayable picks the rows and the grids are filled.
    RegisterPageSteps::ReadMissing(LogPage::Configuration,
                                   Logic::CollectDependencies(registers, false));
    const RegisterIdentifications related = Logic::CollectDependencies(registers, true);
    const RegisterIdentifications shown = RegisterPageSteps::Displayable(registers);
    RegisterPageSteps::ReadMissing(LogPage::Configuration, shown);
    // Both grids and the description, even when a register of one cannot be shown.
    FirstError failure;
    // Each grid is filled in its own Run, so a row that cannot be shown in one grid does not keep
    // the other empty.
    failure.Run([&] {
        RegisterPageSteps::FillEditor(*EditorScreen, shown, Keys::Mnemonic,
                                      RegisterPageSteps::DynamicValues::Discard);
    });
    failure.Run([&] {
        RegisterPageSteps::FillEditor(*EditorRelated, related, Keys::Mnemonic,
                                      RegisterPageSteps::DynamicValues::Discard);
    });
    // The description shows the first shown register; an empty screen leaves only the title.
    if (!shown.empty())
        failure.Run([&] {
            RegisterPageSteps::DescribeRegister(*EditDescription,
                                                shown.front().GetUniqueIdentifier());
        });
    failure.Rethrow();
}

void TFrameConfiguration::ShowDeviceDescription() {
    EditDescription->clear();
    RichText::Append(
        *EditDescription,
        TranslateText(Cconfigurationcontroller::GetCurrentDevice().GetAbout().GetDescription()), 12,
        true);
}

void TFrameConfiguration::TranslateCaptions() {
    // While busy the step is only marked; the BusyChanged handler in the constructor runs it when
    // the page is idle and current.
    if (IsBusy()) {
        captionsWhenIdle = true;
        return;
    }
    PageBusyScope busy(*this);
    ApplyCaptions();
}

void TFrameConfiguration::ApplyCaptions() {
    // Every caption is set even when the screen cannot be shown whole.
    FirstError failure;
    // Rebuilding the trees in the active language also selects and shows the first screen.
    if (CurrentScreen::Has())
        failure.Run([this] {
            BuildCategories(Cdescriptionscontroller::SelectInterface(
                Cconfigurationcontroller::GetCurrentDevice()));
        });
    ApplyOfflineCaptions();
    GroupScreenRegisters->setTitle(GetString(TextId::ScreenParameters));
    EditorScreen->SetTitles(GetString(TextId::ColumnParameter), GetString(TextId::ColumnValue));
    // The rows are emptied here and refilled by ShowScreen below, so their names follow the new
    // language.
    EditorScreen->RemoveRows();
    GroupRelatedRegisters->setTitle(GetString(TextId::RelatedParameters));
    EditorRelated->SetTitles(GetString(TextId::ColumnParameter), GetString(TextId::ColumnValue));
    EditorRelated->RemoveRows();
    failure.Run([this] { ShowScreen(); });
    GroupDescription->setTitle(GetString(TextId::FeatureAbout));
    // Clears what ShowScreen put in the description pane and shows the device's description
    // instead.
    ShowDeviceDescription();
    GroupMonitoring->setTitle(GetString(TextId::Monitoring));
    ButtonReport->setText(GetString(TextId::ReportButton));
    ButtonCompare->setText(GetString(TextId::CompareWithFileButton));
    ButtonTrend->setText(GetString(TextId::TrendButton));
    // The accessible name is the button text without its ellipsis character.
    ButtonTrend->setAccessibleName(GetString(TextId::TrendButton).remove(QStringLiteral("…")));
    // Qt's accessibility reads no group title for a grid or list: each is named as its group.
    EditorScreen->setAccessibleName(GroupScreenRegisters->title());
    EditorRelated->setAccessibleName(GroupRelatedRegisters->title());
    ListMonitoring->setAccessibleName(GroupMonitoring->title());
    // Every caption step empties the log.
    MemoLog->clear();
    failure.Rethrow();
}

void TFrameConfiguration::LeavePage() {
    PageBusyScope busy(*this);
    // Each step is done even when one before it fails, as after a refused value or a failed
    // read: the page is left with its store emptied.
    FirstError failure;
    // Pending changes are written first; the save step and the emptying of the store still run
    // when they fail.
    failure.Run([this] { PendingChanges(); });
    // A file worked on offline and saved as it stands needs no save step.
    if (!IsOffline() || OfflineConfiguration::Registers() != offlineSaved)
        failure.Run([this] { SaveStep(); });
    // The store is emptied even when a step before it failed.
    Cregisterslogiccontroller::ClearCachedValues();
    failure.Rethrow();
}
