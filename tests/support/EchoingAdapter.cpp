/*
 * A relay thread between two pseudo-terminal lines. It echoes everything the master sends back to
 * the master, and forwards it to the device unless drop_ is set. Each device answer is held until
 * a fixed turnaround after the last request bytes. A pipe wakes the thread: Stop() writes one byte
 * into it and joins, and the destructor stops the thread before closing the pipe. Held answers
 * leave in the order they arrived.
 */
#include "EchoingAdapter.h"

#include <cerrno>
#include <chrono>
#include <deque>
#include <poll.h>
#include <unistd.h>
#include <vector>

namespace {

// Retries after a signal interrupts a write and goes on after partial writes; any other failure
// leaves the rest unwritten.
void WriteAll(int descriptor, const uint8_t* bytes, size_t count) {
    while (count > 0) {
        const ssize_t n = write(descriptor, bytes, count);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        bytes += n;
        count -= static_cast<size_t>(n);
    }
}

} // namespace

EchoingAdapter::EchoingAdapter(int turnaroundMs) : turnaroundMs_(turnaroundMs) {
    // If a line or the pipe failed, no thread starts, and Stop() returns at once because thread_
    // is not joinable.
    if (!masterLine_.IsValid() || !deviceLine_.IsValid() || pipe(wake_) != 0)
        return;
    thread_ = std::thread([this] { Relay(); });
}

EchoingAdapter::~EchoingAdapter() {
    Stop();
    for (int descriptor : wake_)
        if (descriptor >= 0)
            close(descriptor);
}

void EchoingAdapter::Stop() {
    if (!thread_.joinable())
        return;
    const uint8_t stop = 0;
    WriteAll(wake_[1], &stop, 1);
    thread_.join();
}

void EchoingAdapter::Relay() {
    using Clock = std::chrono::steady_clock;
    const int master = masterLine_.MasterDescriptor();
    const int device = deviceLine_.MasterDescriptor();
    const auto turnaround = std::chrono::milliseconds(turnaroundMs_);
    // Each answer is held until a turnaround after the end of the request it answers, so that
    // a device slower than the master's timeout answers every request, late, in turn.
    struct HeldAnswer {
        Clock::time_point due;
        std::vector<uint8_t> bytes;
    };
    std::deque<HeldAnswer> answers;
    Clock::time_point requestEnd;
    for (;;) {
        int waitMs = -1;
        if (!answers.empty()) {
            const auto left = answers.front().due - Clock::now();
            // An overdue answer is written before anything else is polled, and the loop then looks
            // at the next one.
            if (left <= Clock::duration::zero()) {
                WriteAll(master, answers.front().bytes.data(), answers.front().bytes.size());
                answers.pop_front();
                continue;
            }
            // Rounded up: never released before the turnaround.
            waitMs = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
        }
        struct pollfd descriptors[3] = {
            {master, POLLIN, 0}, {device, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(descriptors, 3, waitMs) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Any event on the wake pipe ends the thread.
        if (descriptors[2].revents)
            return;
        uint8_t chunk[256];
        if (descriptors[0].revents & POLLIN) {
            const ssize_t n = read(master, chunk, sizeof chunk);
            if (n > 0) {
                // The master reads back its own request first, and the answer comes later.
                WriteAll(master, chunk, static_cast<size_t>(n));
                if (!drop_)
                    WriteAll(device, chunk, static_cast<size_t>(n));
                // Every request chunk resets requestEnd, so an answer is timed from the last bytes
                // of the request before it.
                requestEnd = Clock::now();
            }
        }
        if (descriptors[1].revents & POLLIN) {
            const ssize_t n = read(device, chunk, sizeof chunk);
            if (n > 0) {
                const auto due = requestEnd + turnaround;
                // Chunks with the same due time join one answer, and a new due time starts
                // another. With a 130 ms turnaround, the answer to a request that ended at t goes
                // out at t+130 ms, even if it was read at t+5 ms.
                if (answers.empty() || answers.back().due != due)
                    answers.push_back({due, {}});
                answers.back().bytes.insert(answers.back().bytes.end(), chunk, chunk + n);
            }
        }
    }
}
