#pragma once

#include "SerialPort.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// The Modbus RTU master: one serial port, one request/answer exchange at a time. Each
// operation of the communication controller makes its own instance: Open, Request..., Close.
class ModbusRTUPort {
public:
    enum OpenResult : int {
        Opened = 0,
        PortNotOpened = -1,
        SettingsNotRead = -2,
        SettingsRejected = -3,
    };
    enum LastErrorCode : uint8_t {
        NoError = 0,
        NoOrShortResponse = 1, // also an unsupported function code
        CrcMismatch = 2,
        // An intact write answer naming another register: the late answer to an earlier write.
        AnswerToAnotherWrite = 3,
    };
    static constexpr int Attempts = 3;
    // Bytes read beyond the expected answer, so that an echo of the request can come first.
    static constexpr size_t EchoAllowance = 8;

    ModbusRTUPort();
    explicit ModbusRTUPort(std::unique_ptr<SerialPort> port);
    ~ModbusRTUPort();
    ModbusRTUPort(const ModbusRTUPort&) = delete;
    ModbusRTUPort& operator=(const ModbusRTUPort&) = delete;

    // Returns an OpenResult. Indices as the settings store them; stopBits 0 gives one stop bit,
    // anything else two; timeoutMs is added to the read timeout.
    int Open(const QString& portName, int baudIndex, int dataBitsIndex, int parityIndex,
             int stopBits, int32_t timeoutMs);
    // 0 success, 1 failure after three attempts (or not open, or an unsupported code). Read
    // codes fill data (count words for 3, 4, 70; one byte per word for 1, 2); write codes 5, 6,
    // 71 send data[0] and ignore count.
    int Request(uint16_t slaveAddress, uint16_t functionCode, uint16_t startAddress, uint16_t count,
                uint16_t* data);
    // 0 closed; 1 there was no port, or closing failed.
    int Close();

    bool IsOpen() const { return open_; }
    uint8_t LastError() const { return lastError_; }
    uint32_t BaudRate() const { return baudRate_; }

private:
    bool Attempt();
    void Transmit();
    bool AnswerIsComplete(const uint8_t* received, size_t count) const;
    bool AnswersThisRequest(const uint8_t* answer) const;
    void StoreAnswer(const uint8_t* answer);

    std::unique_ptr<SerialPort> port_;
    bool open_ = false;
    uint32_t baudRate_ = 0;
    int32_t timeoutMs_ = 0;
    uint8_t lastError_ = NoError;

    uint16_t slaveAddress_ = 0;
    uint16_t functionCode_ = 0;
    uint16_t startAddress_ = 0;
    uint16_t count_ = 0;
    uint16_t* data_ = nullptr;
    std::vector<uint8_t> request_;
    std::vector<uint8_t> response_;
    size_t expectedLength_ = 0;
};
