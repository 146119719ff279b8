/*
 * Plays a ScriptedLine as a serial port. Each call logs itself in line_->events and stores its
 * arguments in the line's record fields, and the failure flags decide what Open, ReadSettings,
 * ApplySettings and Close return. A Write queues the answer parts for that frame in pending. Each
 * Read then takes from at most one part, so a pause between parts ends a read as an inter-byte
 * timeout would. The hex and CRC helpers build frames and show them as text for the tests.
 */
#include "ScriptedSerialPort.h"

#include "communication/ModbusCrc.h"

#include <QByteArray>

bool ScriptedSerialPort::Open(const QString& portName) {
    line_->events << QStringLiteral("open");
    line_->openedName = portName;
    // The open is recorded even when it fails, and a second Open before Close also fails.
    if (line_->openFails || line_->isOpen)
        return false;
    line_->isOpen = true;
    return true;
}

bool ScriptedSerialPort::ReadSettings() {
    return !line_->readSettingsFails;
}

bool ScriptedSerialPort::ApplySettings(const SerialLineSettings& settings) {
    line_->appliedSettings = settings;
    return !line_->applySettingsFails;
}

void ScriptedSerialPort::SetReadTimeouts(const SerialReadTimeouts& timeouts) {
    line_->timeouts = timeouts;
}

bool ScriptedSerialPort::SetRts(bool raised) {
    line_->events << (raised ? QStringLiteral("rts+") : QStringLiteral("rts-"));
    return line_->hasRts;
}

void ScriptedSerialPort::Purge() {
    line_->events << QStringLiteral("purge");
    line_->pending.clear();
}

bool ScriptedSerialPort::Write(const uint8_t* data, size_t length) {
    line_->events << QStringLiteral("write");
    line_->written.emplace_back(data, data + length);
    std::vector<Bytes> parts;
    // A queued answer comes before the responder. A queued Silence() is an empty list, so it uses
    // up its turn and nothing arrives.
    if (!line_->answers.empty()) {
        parts = line_->answers.front();
        line_->answers.pop_front();
    } else if (line_->responder) {
        if (auto answer = line_->responder(line_->written.back()))
            parts.push_back(*answer);
    }
    for (Bytes& part : parts)
        if (!part.empty())
            line_->pending.push_back(std::move(part));
    return true;
}

void ScriptedSerialPort::Drain() {
    line_->events << QStringLiteral("drain");
}

size_t ScriptedSerialPort::Read(uint8_t* buffer, size_t maximum, const ReadCompletion& complete) {
    line_->events << QStringLiteral("read");
    line_->readMaximums.push_back(maximum);
    size_t received = 0;
    bool completed = false;
    if (!line_->pending.empty()) {
        Bytes& part = line_->pending.front();
        // Copies one byte at a time and asks complete after each, so the read stops as soon as the
        // link finds the answer whole. The rest of the part stays for the next read: a 7-byte part
        // found complete at 5 leaves 2 in pending.
        while (received < maximum && received < part.size() && !completed) {
            buffer[received] = part[received];
            ++received;
            completed = complete && complete(buffer, received);
        }
        part.erase(part.begin(), part.begin() + static_cast<long>(received));
        if (part.empty())
            line_->pending.pop_front();
    }
    line_->readsEndedByCompletion.push_back(completed);
    return received;
}

void ScriptedSerialPort::ClearError() {
    line_->events << QStringLiteral("clear");
    ++line_->clearErrors;
}

bool ScriptedSerialPort::Close() {
    line_->events << QStringLiteral("close");
    line_->isOpen = false;
    return !line_->closeFails;
}

Bytes HexBytes(const char* text) {
    const QByteArray bytes = QByteArray::fromHex(QByteArray(text).replace(' ', ""));
    return Bytes(bytes.begin(), bytes.end());
}

QString HexText(const Bytes& bytes) {
    QByteArray raw(reinterpret_cast<const char*>(bytes.data()), static_cast<int>(bytes.size()));
    return QString::fromLatin1(raw.toHex(' ')).toUpper();
}

Bytes WithCrc(Bytes frame) {
    frame.resize(frame.size() + 2);
    ModbusCrc::Append(frame.data(), frame.size());
    return frame;
}
