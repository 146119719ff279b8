/*
 * Samples a register list on a timer and feeds each sample into a TrendData, a chart drawn from
 * that data, and an optional CSV recording. Start builds a Sampler and runs the first Tick at
 * once. Each Tick reads only when the sampler's slot is due, runs the afterTick hook before the
 * stored values are discarded, then restarts the single-shot timer for the next due time. The
 * first sample decides which series exist, and every later sample is added in those columns. Stop,
 * the destructor and closing the window all stop the timer, end the recording and drop the
 * sampler, in that order.
 */
#include "ui/TrendWindow.h"

#include "foundation/Clogcontroller.h"
#include "foundation/Ctranslationcontroller.h"
#include "foundation/FileStorage.h"
#include "foundation/TextId.h"
#include "foundation/TextPlaces.h"
#include "ui/ErrorReport.h"
#include "ui/QuietReports.h"
#include "ui/TrendChart.h"
#include "ui/UserPrompts.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using Ctranslationcontroller::GetString;

// The time spans of the chooser, in its order.
constexpr qint64 SpansMs[] = {60000, 600000, 3600000, 0};
// A description asking for a faster refresh still leaves the line room for the page.
constexpr qint64 ShortestIntervalMs = 100;

// Fetches the translated text and replaces its [PARAM] and [VALUE] places; value defaults to
// empty, so a text with only [PARAM] can be filled with one argument.
QString Filled(StringsList::String id, const QString& param, const QString& value = {}) {
    return TextPlaces::Fill(
        GetString(id), {{QStringLiteral("[PARAM]"), param}, {QStringLiteral("[VALUE]"), value}});
}

QPushButton* Button(QWidget* parent, const char* name) {
    auto* button = new QPushButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

// Truncates to whole seconds and pads each field to two digits, without wrapping the hours: 3 723
// 500 ms gives 3723 s, so "01:02:03", and 100 hours shows as "100:00:00".
QString Elapsed(qint64 ms) {
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

// The chart is pointed at the data member here and again in Start, which replaces that member.
// TimerTick is single-shot because ScheduleNext starts it anew for each due time.
// TimerRecordingState refreshes the recording line once a second, started by StartRecording and
// stopped by StopRecording.
TTrendWindow::TTrendWindow(QWidget* parent, const QString& windowTitle, Hooks newHooks)
    : QWidget(parent, Qt::Window), hooks(std::move(newHooks)), title(windowTitle) {
    setObjectName(QStringLiteral("WindowTrend"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    layout->addLayout(bar);
    LabelSpan = new QLabel(this);
    LabelSpan->setObjectName(QStringLiteral("LabelSpan"));
    ComboSpan = new QComboBox(this);
    ComboSpan->setObjectName(QStringLiteral("ComboSpan"));
    LabelSpan->setBuddy(ComboSpan);
    ButtonPause = Button(this, "ButtonPause");
    ButtonPause->setCheckable(true);
    ButtonWholeSpan = Button(this, "ButtonWholeSpan");
    ButtonExportPicture = Button(this, "ButtonExportPicture");
    ButtonExportData = Button(this, "ButtonExportData");
    ButtonRecord = Button(this, "ButtonRecord");
    ButtonStop = Button(this, "ButtonStop");
    bar->addWidget(LabelSpan);
    bar->addWidget(ComboSpan);
    bar->addWidget(ButtonPause);
    bar->addWidget(ButtonWholeSpan);
    bar->addStretch(1);
    bar->addWidget(ButtonExportPicture);
    bar->addWidget(ButtonExportData);
    bar->addWidget(ButtonRecord);
    bar->addWidget(ButtonStop);

    chart = new TTrendChart(this);
    chart->SetData(&data);
    layout->addWidget(chart, 1);
    LabelRecording = new QLabel(this);
    LabelRecording->setObjectName(QStringLiteral("LabelRecording"));
    LabelRecording->setTextFormat(Qt::PlainText);
    layout->addWidget(LabelRecording);

    TimerTick = new QTimer(this);
    TimerTick->setObjectName(QStringLiteral("TimerTrendTick"));
    TimerTick->setSingleShot(true);
    TimerTick->setTimerType(Qt::PreciseTimer);
    connect(TimerTick, &QTimer::timeout, this, [this] { Tick(); });
    TimerRecordingState = new QTimer(this);
    TimerRecordingState->setInterval(1000);
    connect(TimerRecordingState, &QTimer::timeout, this, [this] { ShowRecordingState(); });

    // Only activated, a user's choice, is connected, so ApplyCaptions refilling the combo never
    // changes the span; the index maps into SpansMs in the combo's order, and the last entry gives
    // 0, which the chart takes as everything.
    connect(ComboSpan, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(std::size(SpansMs)))
            chart->SetWindowMs(SpansMs[index]);
    });
    // ApplyCaptions is rerun so the button's text switches between Pause and Resume with its
    // checked state.
    connect(ButtonPause, &QPushButton::toggled, this, [this](bool paused) {
        chart->SetPaused(paused);
        ApplyCaptions();
    });
    connect(ButtonWholeSpan, &QPushButton::clicked, this, [this] { chart->ResetZoom(); });
    // The whole-span button is enabled exactly while the chart reports a zoom, checked again on
    // every view change.
    connect(chart, &TTrendChart::ViewChanged, this,
            [this] { ButtonWholeSpan->setEnabled(chart->Zoomed()); });
    connect(ButtonExportPicture, &QPushButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ExportPicture(); }); });
    connect(ButtonExportData, &QPushButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { ExportData(); }); });
    connect(ButtonRecord, &QPushButton::clicked, this,
            [this] { ErrorReport::AtSlot(this, [this] { RecordCommand(); }); });
    connect(ButtonStop, &QPushButton::clicked, this, [this] { StopRecording(); });

    // Whole span starts disabled because no zoom exists yet; ShowRecordingState disables Record,
    // since no sampler runs before Start.
    ApplyCaptions();
    ButtonWholeSpan->setEnabled(false);
    ShowRecordingState();
    resize(900, 520);
}

// Stop closes any recording before the child widgets and the sampler go away.
TTrendWindow::~TTrendWindow() {
    Stop();
}

void TTrendWindow::ApplyCaptions() {
    setWindowTitle(Filled(TextId::TrendTitle, title));
    LabelSpan->setText(GetString(TextId::TrendSpan));
    // The choice is carried across the refill by index; qMax turns the -1 of the still empty combo
    // on the first call into 0, the first span.
    const int chosen = qMax(0, ComboSpan->currentIndex());
    ComboSpan->clear();
    ComboSpan->addItems({GetString(TextId::TrendLastMinute), GetString(TextId::TrendLast10Minutes),
                         GetString(TextId::TrendLastHour), GetString(TextId::TrendEverything)});
    ComboSpan->setCurrentIndex(chosen);
    ButtonPause->setText(
        GetString(ButtonPause->isChecked() ? TextId::TrendResume : TextId::TrendPause));
    ButtonWholeSpan->setText(GetString(TextId::TrendWholeSpan));
    ButtonExportPicture->setText(GetString(TextId::TrendExportPicture));
    ButtonExportData->setText(GetString(TextId::TrendExportData));
    ButtonRecord->setText(GetString(TextId::TrendRecord));
    ButtonStop->setText(GetString(TextId::TrendStop));
    // Every control is named for a screen reader by what it shows.
    for (QPushButton* button : {ButtonPause, ButtonWholeSpan, ButtonExportPicture, ButtonExportData,
                                ButtonRecord, ButtonStop})
        button->setAccessibleName(button->text().remove(QStringLiteral("…")));
    // The label's colon is dropped for the combo's spoken name.
    ComboSpan->setAccessibleName(LabelSpan->text().remove(QLatin1Char(':')));
    chart->setAccessibleName(GetString(TextId::TrendChartName));
    LabelRecording->setAccessibleName(GetString(TextId::TrendRecord).remove(QStringLiteral("…")));
    ShowRecordingState();
}

// A running sampler and recording are ended first, so a second Start restarts cleanly. The
// interval is raised to at least 100 ms: asking for 20 gives 100. seriesKnown is cleared so the
// next Take builds the series from the new registers, and data is emptied and handed to the chart
// again before the first Tick reads at once.
void TTrendWindow::Start(const RegisterIdentifications& registers, qint64 intervalMs) {
    Stop();
    sampler =
        std::make_unique<Monitoring::Sampler>(registers, qMax(ShortestIntervalMs, intervalMs));
    sampler->SetKeepDynamicValues(true);
    sampler->SetBusyCheck(hooks.busy);
    seriesKnown = false;
    {
        QuietReports quiet;
        sampler->Start();
    }
    data = Monitoring::TrendData();
    chart->SetData(&data);
    ShowRecordingState();
    Tick();
}

void TTrendWindow::Stop() {
    TimerTick->stop();
    StopRecording();
    sampler.reset();
}

// The wait is the time until the sampler's next slot, clamped at 0 so an overdue slot fires on the
// next event loop turn; without a sampler no timer is started, which is how Stop ends the loop.
void TTrendWindow::ScheduleNext() {
    if (!sampler)
        return;
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(sampler->NextDue() - sampler->Now());
    TimerTick->start(static_cast<int>(qMax<qint64>(0, wait.count())));
}

void TTrendWindow::Tick() {
    if (!sampler)
        return;
    // A timer may fire a little early: the tick waits for its slot.
    if (sampler->Now() < sampler->NextDue()) {
        // Rescheduling instead of reading keeps to one reading per slot.
        ScheduleNext();
        return;
    }
    try {
        Monitoring::Sample sample;
        {
            QuietReports quiet;
            sample = sampler->Step();
        }
        // Because the sampler keeps its dynamic values, afterTick sees this tick's values still
        // stored; it runs only for samples that are not gaps, and the values are discarded
        // afterwards on success and on failure alike.
        if (!sample.gap && hooks.afterTick)
            hooks.afterTick();
        sampler->DiscardDynamicValues();
        Take(sample);
        // Clearing the remembered error after a good tick lets the same error be shown again if it
        // returns later.
        shownError.reset();
    } catch (...) {
        sampler->DiscardDynamicValues();
        const QString text = ErrorReport::CurrentText();
        // Shown once while it repeats, as the monitoring list does.
        if (shownError != text) {
            shownError = text;
            UserPrompts::ShowError(this, text);
        }
    }
    // Reached after success and failure, so an error never stops the sampling.
    ScheduleNext();
}

// On the first sample NumericSeries picks the series and fills columns with each one's cell in the
// sample; the TrendData is rebuilt around them with the sampler's start time, and later samples
// reuse those columns.
void TTrendWindow::Take(const Monitoring::Sample& sample) {
    if (!seriesKnown) {
        columns.clear();
        data = Monitoring::TrendData(
            Monitoring::NumericSeries(sampler->Registers(), sample, &columns));
        data.SetStartUtc(sampler->StartUtc());
        seriesKnown = true;
    }
    data.Add(sample, columns);
    // A recording that fails to append is dropped at once, its reason kept as the outcome, logged
    // and shown, while sampling goes on.
    if (recording && !recording->Append(sample)) {
        const QString text = Filled(TextId::RecordingEnded, recording->Path(), recording->Error());
        recording.reset();
        recordingOutcome = text;
        ShowRecordingState();
        Clogcontroller::Log(text);
        UserPrompts::ShowError(this, text);
    }
    chart->Refresh();
}

// Ignored when not sampling; the mark takes the sampler's elapsed milliseconds, the same measure
// the chart's span uses.
void TTrendWindow::MarkWrite(const QString& identifier, const QString& oldText,
                             const QString& newText) {
    if (!sampler)
        return;
    data.Mark({sampler->ElapsedMs(), identifier, oldText, newText});
    chart->Refresh();
}

// Fails without a sampler or when the file cannot be opened for the sampler's registers; any
// running recording is closed first. Only an opened file becomes the recording, and then the clock
// and the one-second label timer start.
bool TTrendWindow::StartRecording(const QString& path) {
    if (!sampler)
        return false;
    StopRecording();
    auto file = std::make_unique<Monitoring::Recording>(path);
    if (!file->Open(sampler->Registers())) {
        const QString text = Filled(TextId::RecordingEnded, path, file->Error());
        Clogcontroller::Log(text);
        UserPrompts::ShowError(this, text);
        return false;
    }
    recording = std::move(file);
    recordingClock.start();
    TimerRecordingState->start();
    ShowRecordingState();
    return true;
}

void TTrendWindow::StopRecording() {
    TimerRecordingState->stop();
    if (!recording)
        return;
    // The recording is moved out first, so recording is already null when the label is refreshed
    // and when an error box is shown.
    const std::unique_ptr<Monitoring::Recording> ended = std::move(recording);
    const bool closed = ended->Close();
    // A clean close reports the path and row count, a failed one the path and the error; both are
    // logged and kept as the outcome, but only a failure shows a box.
    const QString text = closed ? Filled(TextId::TrendRecordingComplete, ended->Path(),
                                         QString::number(ended->Rows()))
                                : Filled(TextId::RecordingEnded, ended->Path(), ended->Error());
    Clogcontroller::Log(text);
    recordingOutcome = text;
    ShowRecordingState();
    if (!closed)
        UserPrompts::ShowError(this, text);
}

void TTrendWindow::ShowRecordingState() {
    // Record is usable only while sampling without a recording, Stop only while recording.
    ButtonRecord->setEnabled(sampler && !recording);
    ButtonStop->setEnabled(recording != nullptr);
    if (!recording) {
        LabelRecording->setText(recordingOutcome.isEmpty() ? GetString(TextId::TrendNotRecording)
                                                           : recordingOutcome);
        return;
    }
    // While recording, the line shows the absolute path, two spaces, then the time since
    // StartRecording and the rows written.
    LabelRecording->setText(
        Filled(TextId::TrendRecordingTo, QFileInfo(recording->Path()).absoluteFilePath()) +
        QStringLiteral("  ") +
        Filled(TextId::TrendRecordingProgress, Elapsed(recordingClock.elapsed()),
               QString::number(recording->Rows())));
}

void TTrendWindow::RecordCommand() {
    const QString path =
        UserPrompts::SaveFileName(this, QStringLiteral("csv"), QStringLiteral("(*.csv *.CSV)"));
    // An empty path means the dialog was cancelled: nothing starts.
    if (!path.isEmpty())
        StartRecording(path);
}

void TTrendWindow::ExportPicture() {
    const QString path =
        UserPrompts::SaveFileName(this, QStringLiteral("png"), QStringLiteral("(*.png *.PNG)"));
    if (path.isEmpty())
        return;
    // Saves a grab of the chart as it looks now; failure shows an error with the absolute path,
    // success is only logged.
    if (!chart->grab().save(path, "PNG")) {
        UserPrompts::ShowError(
            this, Filled(TextId::TrendPictureNotSaved, QFileInfo(path).absoluteFilePath()));
        return;
    }
    Clogcontroller::Log(Filled(TextId::TrendSavedTo, QFileInfo(path).absoluteFilePath()));
}

void TTrendWindow::ExportData() {
    const QString path =
        UserPrompts::SaveFileName(this, QStringLiteral("csv"), QStringLiteral("(*.csv *.CSV)"));
    if (path.isEmpty())
        return;
    // Only the span drawn now is written, from inclusive to exclusive, so a zoom or a paused view
    // decides the rows.
    const auto [from, to] = chart->ShownSpan();
    QString reason;
    if (!FileStorage::ReplaceFile(path, data.Csv(from, to), &reason)) {
        UserPrompts::ShowError(
            this, Filled(TextId::TrendDataNotSaved, QFileInfo(path).absoluteFilePath(), reason));
        return;
    }
    Clogcontroller::Log(Filled(TextId::TrendSavedTo, QFileInfo(path).absoluteFilePath()));
}

void TTrendWindow::closeEvent(QCloseEvent* event) {
    // Stopping before Closed is emitted means listeners already see Sampling() and Recording() as
    // false.
    Stop();
    emit Closed();
    event->accept();
}
