#pragma once

#include "monitoring/Recording.h"
#include "monitoring/Sampler.h"
#include "monitoring/TrendData.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;
class TTrendChart;

// The trend of the monitoring list in a window of its own beside the configuration page: a
// sampler on the list's refresh interval feeds the chart and, on "Record…", a CSV recording.
// While it runs it is the only reader of the monitored registers: each tick's values stay in
// the store until the page's list has shown them (afterTick), then they are discarded, so the
// device is asked once per tick. Closing the window ends the sampling and the recording.
class TTrendWindow : public QWidget {
    Q_OBJECT
public:
    struct Hooks {
        // A reason when the page holds the port: the tick becomes a gap.
        std::function<std::optional<QString>()> busy;
        // After each tick that read, while the values are still stored.
        std::function<void()> afterTick;
    };

    TTrendWindow(QWidget* parent, const QString& title, Hooks hooks);
    ~TTrendWindow() override;

    // Starts sampling the registers every intervalMs; the first tick runs at once.
    void Start(const RegisterIdentifications& registers, qint64 intervalMs);
    // Ends the sampling and the recording (the file is synced and closed).
    void Stop();
    [[nodiscard]] bool Sampling() const { return sampler != nullptr; }
    [[nodiscard]] bool Recording() const { return recording != nullptr; }
    // A write the user made from the page, marked at the present time.
    void MarkWrite(const QString& identifier, const QString& oldText, const QString& newText);
    // Captions in the active language.
    void ApplyCaptions();

    [[nodiscard]] const Monitoring::TrendData& Data() const { return data; }
    [[nodiscard]] TTrendChart* Chart() const { return chart; }
    // Starts and stops a recording to the file without asking (what Record… does after the
    // file dialog).
    bool StartRecording(const QString& path);
    void StopRecording();

signals:
    void Closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Tick();
    void ScheduleNext();
    void Take(const Monitoring::Sample& sample);
    void RecordCommand();
    void ExportPicture();
    void ExportData();
    void ShowRecordingState();

    Hooks hooks;
    QString title;
    std::unique_ptr<Monitoring::Sampler> sampler;
    std::unique_ptr<Monitoring::Recording> recording;
    Monitoring::TrendData data;
    std::vector<size_t> columns; // each series' cell in the sampler's samples
    bool seriesKnown = false;
    std::optional<QString> shownError;
    QElapsedTimer recordingClock;
    // How the last recording ended, shown until the next one starts.
    QString recordingOutcome;

    TTrendChart* chart;
    QLabel* LabelSpan;
    QComboBox* ComboSpan;
    QPushButton* ButtonPause;
    QPushButton* ButtonWholeSpan;
    QPushButton* ButtonExportPicture;
    QPushButton* ButtonExportData;
    QPushButton* ButtonRecord;
    QPushButton* ButtonStop;
    QLabel* LabelRecording;
    QTimer* TimerTick;
    QTimer* TimerRecordingState;
};
