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
    // Extra time before each answer, in milliseconds: a slow device.
    int replyDelayMs = 0;
    // The time a device takes to turn the bus round after the request (and its echo) ended,
    // before the first byte of its answer, in milliseconds. Devices take 1 to 20 ms.
    int turnaroundMs = 0;
    // Writes never reach the device (a cable cut after the reads): not carried out, never
    // answered; the adapter's echo still comes back.
    bool dropWrites = false;
    // Writes are refused with this exception code and not carried out (0: none).
    int refuseWritesCode = 0;
    // Falls silent after answering this many requests (0: never).
    int stopAfterRequests = 0;
    // Registers whose writes are acknowledged but not kept: a device whose memory fails.
    std::set<uint16_t> stuckRegisters;
};
