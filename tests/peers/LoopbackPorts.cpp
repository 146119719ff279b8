/*
 * Socket helpers for loopback peers. FreePort() binds a throwaway socket to port 0 to learn a port
 * the kernel calls free, and IsListening() reads /proc/net/tcp without connecting.
 * WaitUntilListening() repeats that check every 10 ms until a deadline, and ConnectTo() opens a
 * plain client connection. A port from FreePort() is only known to be free at the moment of the
 * call.
 */
#include "LoopbackPorts.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace LoopbackPorts {

namespace {

// Port and address in network byte order, as sockaddr_in requires.
struct sockaddr_in Loopback(uint16_t port) {
    struct sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

uint16_t FreePort() {
    const int probe = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return 0;
    struct sockaddr_in address = Loopback(0);
    socklen_t length = sizeof address;
    // && skips getsockname when bind failed, and the function then returns 0.
    const bool bound = bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(probe);
    return bound ? ntohs(address.sin_port) : 0;
}

bool IsListening(uint16_t port) {
    FILE* table = std::fopen("/proc/net/tcp", "re");
    if (!table)
        return false;
    char wanted[32];
    std::snprintf(wanted, sizeof wanted, "0100007F:%04X", unsigned(port));
    char line[512];
    bool listening = false;
    // The header line also scans as three words, but it never matches wanted.
    while (!listening && std::fgets(line, sizeof line, table)) {
        char local[64] = {};
        char remote[64] = {};
        char state[8] = {};
        // sl, local address, remote address, state (0A: listening)
        if (std::sscanf(line, "%*s %63s %63s %7s", local, remote, state) == 3)
            listening = std::strcmp(local, wanted) == 0 && std::strcmp(state, "0A") == 0;
    }
    std::fclose(table);
    return listening;
}

bool WaitUntilListening(uint16_t port, std::chrono::milliseconds bound) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!IsListening(port)) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        // Sleeps 10 ms between looks, so the answer can come up to about that much after the
        // bound.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

int ConnectTo(uint16_t port) {
    const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (client < 0)
        return -1;
    const struct sockaddr_in address = Loopback(port);
    // Returns -1 on any connect failure, not only when nothing listens.
    if (connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        close(client);
        return -1;
    }
    return client;
}

} // namespace LoopbackPorts
