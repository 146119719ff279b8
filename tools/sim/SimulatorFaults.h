#pragma once

#include <cstdint>
#include <set>

// Misbehaviour the simulated device can be switched to, for tests of the master's handling.
struct SimulatorFaults {
    // Answers nothing (the request is still recorded).
    bool silent = false;
    // Sends each request back before the answer, as a two-wire adapter does.
    bool echo = false;
    // Spoils the CRC of one answer in this many (1: every answer; 0: none).
    int corruptCrcEvery = 0;
    // Extra time before each answer, in milliseconds.
    int replyDelayMs = 0;
    // Falls silent after answering this many requests (0: never).
    int stopAfterRequests = 0;
    // Registers whose writes are acknowledged but not kept: a device whose memory fails.
    std::set<uint16_t> stuckRegisters;
};
