#pragma once

#include "SerialPort.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The Modbus RTU master: one serial port, one request/answer exchange at a time. Each
// operation of the communication controller makes its own instance: Open, Request..., Close.
class ModbusRTUPort {
public:
    // The numbers are the ones the log and the older callers know.
    enum class [[nodiscard]] OpenOutcome : int{
        Opened = 0,
        PortNotOpened = -1,
        SettingsNotRead = -2,
        SettingsRejected = -3,
    };
    // Of one request (after its attempts) or of closing the port.
    enum class [[nodiscard]] Outcome : int{Done = 0, Failed = 1};
    enum class LastErrorCode : uint8_t {
        NoError = 0,
        NoOrShortResponse = 1, // also an unsupported function code
        CrcMismatch = 2,
        // An intact answer that is not this request's (another register, slave, function or
        // length): the late answer to an earlier request.
        AnswerToAnotherRequest = 3,
        // The device answered with a Modbus exception (ExceptionCode()).
        ExceptionAnswer = 4,
        // The line did not do what the echo setting says: it sent the request back although
        // the setting is Off, or did not although it is On (EchoWasSeen() tells which).
        EchoContradictsSetting = 5,
        // A network port's connection was closed by the other end (Lost()).
        ConnectionLost = 6,
        // A network port received bytes of the other kind (PortKindHint()).
        WrongPortKind = 7,
    };
    // A device that answered after the link had stopped waiting: from now on the link waits
    // longer on this port. TIMEOUT as the user set it, beside what the device took.
    struct LateAnswer {
        int slave = 0;
        int turnaroundMs = 0;
        int timeoutMs = 0;
    };
    // The longest the link waits for an answer it has learnt to expect; a longer TIMEOUT still
    // counts.
    static constexpr int LongestTurnaroundMs = 2000;
    // Whether the line sends every request back (a two-wire adapter hears itself).
    enum class EchoMode { Auto = 0, On = 1, Off = 2 };
    static constexpr int Attempts = 3;
    // Bytes read beyond the expected answer, so that an echo of the request can come first.
    static constexpr size_t EchoAllowance = 8;

    // The port is picked by the name given to Open: a network port for tcp:// and rtu+tcp://,
    // else the system's serial port.
    ModbusRTUPort();
    explicit ModbusRTUPort(std::unique_ptr<SerialPort> port);
    ~ModbusRTUPort();
    ModbusRTUPort(const ModbusRTUPort&) = delete;
    ModbusRTUPort& operator=(const ModbusRTUPort&) = delete;

    // Returns an OpenOutcome. Indices as the settings store them; stopBits 0 gives one stop bit,
    // anything else two; timeoutMs is added to the read timeout.
    [[nodiscard]] OpenOutcome Open(const QString& portName, int baudIndex, int dataBitsIndex,
                                   int parityIndex, int stopBits, int32_t timeoutMs);
    // Failed after three attempts (or not open, or an unsupported code). Read codes fill data
    // (count words for 3, 4, 70; one byte per word for 1, 2); write codes 5, 6, 71 send
    // data[0] and ignore count.
    [[nodiscard]] Outcome Request(uint16_t slaveAddress, uint16_t functionCode,
                                  uint16_t startAddress, uint16_t count, uint16_t* data);
    // Failed when there was no port, or closing failed.
    [[nodiscard]] Outcome Close();

    // Auto (the default) learns from every read whether the line echoes and remembers it for
    // the port, so that the writes after it know whether one copy of the request is the echo
    // or the answer. On and Off say so for a line the user knows.
    void SetEchoMode(EchoMode mode) { echoMode_ = mode; }
    [[nodiscard]] EchoMode GetEchoMode() const { return echoMode_; }
    // What is known of the open port's echo: learnt, or forced by the mode; nothing while
    // Auto has not seen an exchange on this port yet.
    [[nodiscard]] std::optional<bool> LineEchoes() const;
    // Forgets what was learnt about every port: its echo, its devices' turnaround and the
    // requests still waiting for an answer.
    static void ForgetLearntLines();

    // How long the link waits for an answer on the open port: the line's own wait plus
    // TIMEOUT, or 1.5 times the longest turnaround seen on this port when that is longer
    // (at most LongestTurnaroundMs).
    [[nodiscard]] int AnswerWaitMs() const;
    // The longest time a device on this port took to answer, as far as seen; 0 before any.
    [[nodiscard]] int LearntTurnaroundMs() const;
    // Once after a request whose answer came later than the wait: what was seen.
    std::optional<LateAnswer> TakeLateAnswer();
    // Whether answer (answerLength bytes) can be the answer to request: the slave, function and
    // byte count of a read, the function and register of a write.
    static bool Answers(const std::vector<uint8_t>& request, size_t answerLength,
                        const uint8_t* answer);

    // For EchoContradictsSetting: whether the line sent the request back.
    [[nodiscard]] bool EchoWasSeen() const { return echoWasSeen_; }

    [[nodiscard]] bool IsOpen() const { return open_; }
    [[nodiscard]] LastErrorCode LastError() const { return lastError_; }
    // The exception code of the last ExceptionAnswer.
    [[nodiscard]] uint8_t ExceptionCode() const { return exceptionCode_; }
    // Why the last Open failed, as the port tells it.
    [[nodiscard]] SerialOpenFailure OpenFailure() const { return port_->OpenFailure(); }
    [[nodiscard]] uint32_t BaudRate() const { return baudRate_; }
    // The port name of the last Open.
    [[nodiscard]] const QString& PortName() const { return portName_; }
    // For WrongPortKind: what the answers looked like.
    [[nodiscard]] PortKindHint KindHint() const { return kindHint_; }

private:
    using Clock = std::chrono::steady_clock;

    // Where the bytes received for one attempt stand.
    struct Reception {
        enum State { Incomplete, Answer, Exception } state = Incomplete;
        bool echoSeen = false;
        size_t echoAt = 0;        // where the echo starts (when seen)
        size_t answerFrom = 0;    // where the answer may start: after the echo, if any
        size_t answerAt = 0;      // the answer or exception (when found)
        size_t answerAttempt = 0; // the attempt it answers, among those waiting
        // Late answers to other attempts that came first, each ending at end.
        struct Claim {
            size_t attempt;
            size_t end;
        };
        std::vector<Claim> claims;
        size_t claimedTo = 0; // where the last of them ends
        // The first of them that would also fit this request, and the attempt it went to.
        std::optional<size_t> candidateAt;
        size_t candidateEnd = 0;
        size_t candidateAttempt = 0;
        // An attempt found to have got no answer at all.
        std::optional<size_t> lostAttempt;
    };

    enum class AttemptOutcome { Answered, Failed, Refused };
    AttemptOutcome Attempt();
    void Probe();
    void ForgetPastAttempts();
    [[nodiscard]] int ExpiryMs() const;
    Reception ReceiveAnswer(size_t& received, size_t& traced);
    Reception ListenForLateAnswer(size_t& received, size_t& traced, int quietMs);
    Reception Listen(size_t& received, size_t& traced, int quietMs, Clock::time_point giveUpAt);
    Reception SettleCandidate(const Reception& reception, size_t& received, size_t& traced,
                              Clock::time_point sentAt);
    void Settle(const Reception& reception, bool spoilt);
    void NoteReadTime(size_t received);
    [[nodiscard]] Clock::time_point TimeOf(size_t end) const;
    [[nodiscard]] bool EchoContradicted(const Reception& reception) const;
    void LearnTurnaround(int slave, int turnaroundMs);
    void ApplyAnswerWait();
    [[nodiscard]] int BaseWaitMs() const;
    [[nodiscard]] int QuietMs() const;
    [[nodiscard]] int ShortQuietMs() const;
    [[nodiscard]] bool HoldsIntactFrame(size_t from, size_t to) const;
    void Transmit();
    [[nodiscard]] bool EchoExpected() const;
    Reception Examine(const uint8_t* received, size_t count) const;
    bool AnswersThisRequest(const uint8_t* answer) const;
    bool IsThisRequestsException(const uint8_t* bytes, size_t available) const;
    void Learn(const Reception& reception, size_t received);
    [[nodiscard]] size_t TraceEcho(const Reception& reception) const;
    void StoreAnswer(const uint8_t* answer);

    std::unique_ptr<SerialPort> port_;
    bool choosesPort_ = false;
    bool open_ = false;
    PortKindHint kindHint_ = PortKindHint::None;
    QString portName_;
    uint32_t baudRate_ = 0;
    int32_t timeoutMs_ = 0;
    LastErrorCode lastError_ = LastErrorCode::NoError;
    uint8_t exceptionCode_ = 0;
    EchoMode echoMode_ = EchoMode::Auto;
    bool echoWasSeen_ = false;
    // When the reads of the current attempt had received how many bytes.
    std::vector<std::pair<size_t, std::chrono::steady_clock::time_point>> readTimes_;
    std::optional<LateAnswer> lateAnswer_;

    uint16_t slaveAddress_ = 0;
    uint16_t functionCode_ = 0;
    uint16_t startAddress_ = 0;
    uint16_t count_ = 0;
    uint16_t* data_ = nullptr;
    std::vector<uint8_t> request_;
    std::vector<uint8_t> response_;
    size_t expectedLength_ = 0;
};
