#pragma once

#include "communication/SerialPort.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

using Bytes = std::vector<uint8_t>;

// What a scripted line has seen and what it will answer. The test keeps this while the link
// owns the ScriptedSerialPort.
struct ScriptedLine {
    // Port behaviour.
    bool openFails = false;
    bool readSettingsFails = false;
    bool applySettingsFails = false;
    bool closeFails = false;
    bool hasRts = true;

    // What comes back for each frame written, as parts with a pause between them (a read
    // ends at each pause, as its inter-byte timeout would): taken from the queue first, then
    // from the responder; with neither the line stays silent. A purge drops what is left.
    std::deque<std::vector<Bytes>> answers;
    std::function<std::optional<Bytes>(const Bytes& request)> responder;

    // Record.
    QString openedName;
    bool isOpen = false;
    std::optional<SerialLineSettings> appliedSettings;
    std::optional<SerialReadTimeouts> timeouts;
    std::vector<Bytes> written;
    std::vector<size_t> readMaximums;
    // Per read: whether it ended because the link found the answer complete (rather than by a
    // full buffer or the timeout that follows the last byte).
    std::vector<bool> readsEndedByCompletion;
    // The order of line operations: "open", "purge", "rts+", "write", "drain", "rts-", "read",
    // "clear", "close".
    QStringList events;
    int clearErrors = 0;

    void Answer(const Bytes& bytes) { answers.push_back({bytes}); }
    // The parts arrive with pauses between them: an echo, then the answer after a turnaround.
    void AnswerInParts(std::vector<Bytes> parts) { answers.push_back(std::move(parts)); }
    void Silence() { answers.emplace_back(); }

    // What is still to arrive for the last frame written.
    std::deque<Bytes> pending;
};

// A SerialPort that plays a ScriptedLine: bytes are handed over one at a time so that the
// link's completion test is asked after each, as on a slow line.
class ScriptedSerialPort : public SerialPort {
public:
    explicit ScriptedSerialPort(std::shared_ptr<ScriptedLine> line) : line_(std::move(line)) {}

    bool Open(const QString& portName) override;
    [[nodiscard]] bool IsOpen() const override { return line_->isOpen; }
    bool ReadSettings() override;
    bool ApplySettings(const SerialLineSettings& settings) override;
    void SetReadTimeouts(const SerialReadTimeouts& timeouts) override;
    bool SetRts(bool raised) override;
    void Purge() override;
    bool Write(const uint8_t* data, size_t length) override;
    void Drain() override;
    size_t Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) override;
    void ClearError() override;
    bool Close() override;

private:
    std::shared_ptr<ScriptedLine> line_;
};

// Bytes from text such as "01 03 00 00 00 01 84 0A".
Bytes HexBytes(const char* text);
QString HexText(const Bytes& bytes);
// A frame with its CRC appended.
Bytes WithCrc(Bytes frame);
