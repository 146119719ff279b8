#pragma once

#include <chrono>
#include <cstdint>

// TCP ports on 127.0.0.1 for the peers the tests and the benchmark start (socat, servers).
namespace LoopbackPorts {

// A port that nothing listens on right now; 0 when the system gave none, so that whoever
// connects to it fails visibly.
uint16_t FreePort();

// Whether something listens on the port, as the kernel's table of TCP sockets says: a
// connection to find out would take the one connection a single-connection server serves.
bool IsListening(uint16_t port);

// Waits until something listens on the port or the bound has passed; true when it does.
bool WaitUntilListening(uint16_t port, std::chrono::milliseconds bound);

// A connection to the port; -1 when nothing listens.
int ConnectTo(uint16_t port);

} // namespace LoopbackPorts
