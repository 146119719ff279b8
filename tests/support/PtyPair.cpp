/*
 * Opens a raw pseudo-terminal pair and plays its master side for a test. Writes are pushed out in
 * full or abandoned at the first failed write. Reads poll the master against one deadline, so a
 * silent slave costs at most limitMs and yields whatever arrived by then.
 */
#include "PtyPair.h"

#include <chrono>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PtyPair::PtyPair() {
    char name[256] = {};
    struct termios raw {};
    // Raw mode set at creation keeps the terminal from echoing or translating bytes, so frames
    // pass through unchanged.
    cfmakeraw(&raw);
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    slavePath_ = QString::fromLocal8Bit(name);
}

PtyPair::~PtyPair() {
    CloseMaster();
    if (slave_ >= 0)
        close(slave_);
}

void PtyPair::WriteToSlave(const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return;
        done += static_cast<size_t>(n);
    }
}

std::vector<uint8_t> PtyPair::ReadFromSlave(size_t count, int limitMs) {
    std::vector<uint8_t> bytes;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (bytes.size() < count) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            break;
        struct pollfd descriptor {
            master_, POLLIN, 0
        };
        if (poll(&descriptor, 1, static_cast<int>(left.count())) <= 0)
            break;
        uint8_t chunk[256];
        // Asks for no more than is still missing: with count 5 and 8 bytes waiting, 3 stay for the
        // next call.
        const ssize_t n = read(master_, chunk, std::min(sizeof chunk, count - bytes.size()));
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    return bytes;
}

void PtyPair::CloseMaster() {
    if (master_ >= 0)
        close(master_);
    master_ = -1;
}
