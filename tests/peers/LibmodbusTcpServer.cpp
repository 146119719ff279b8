/*
 * Runs a libmodbus TCP server on a background thread. The constructor makes the context, the
 * tables and the listening socket. Start() launches Serve(), which accepts one client at a time
 * and passes it to ServeConnection() until the client leaves. Stop() sets the flag and joins. Both
 * loops wake at least every 50 ms, from the poll limit and the indication timeout, so stop_ is
 * seen soon after it is set.
 */
#include "LibmodbusTcpServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LibmodbusTcpServer::LibmodbusTcpServer(int entries) {
    // Port 0: the system picks a free one, read back from the listening socket.
    context_ = modbus_new_tcp("127.0.0.1", 0);
    // One size for coils, input bits, holding and input registers; if this or the context fails,
    // port_ stays 0 and IsListening() is false.
    mapping_ = modbus_mapping_new(entries, entries, entries, entries);
    if (!context_ || !mapping_)
        return;
    listener_ = modbus_tcp_listen(context_, 1);
    if (listener_ < 0)
        return;
    struct sockaddr_in address {};
    socklen_t length = sizeof address;
    // If getsockname fails, port_ stays 0 and the server counts as not listening.
    if (getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port_ = ntohs(address.sin_port);
    // Short waits for a request, so that the loop sees the stop flag.
    modbus_set_indication_timeout(context_, 0, 50000);
}

LibmodbusTcpServer::~LibmodbusTcpServer() {
    Stop();
    if (context_) {
        modbus_close(context_);
        modbus_free(context_);
    }
    if (listener_ >= 0)
        close(listener_);
    if (mapping_)
        modbus_mapping_free(mapping_);
}

void LibmodbusTcpServer::Start() {
    thread_ = std::thread([this] { Serve(); });
}

void LibmodbusTcpServer::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void LibmodbusTcpServer::Serve() {
    while (!stop_) {
        struct pollfd waiting {
            listener_, POLLIN, 0
        };
        // A 50 ms poll, in place of a blocking accept, lets the loop look at stop_ again.
        if (poll(&waiting, 1, 50) <= 0)
            continue;
        // modbus_tcp_accept makes the accepted connection the context's socket, so modbus_close
        // after the connection closes only that socket and the listener stays open.
        if (modbus_tcp_accept(context_, &listener_) < 0)
            continue;
        ServeConnection();
        modbus_close(context_);
    }
}

void LibmodbusTcpServer::ServeConnection() {
    const int header = modbus_get_header_length(context_);
    uint8_t request[MODBUS_TCP_MAX_ADU_LENGTH];
    while (!stop_) {
        const int length = modbus_receive(context_, request);
        // A request timeout is not an error: it only lets the loop look at stop_ again.
        if (length < 0 && errno == ETIMEDOUT)
            continue;
        if (length < 0)
            return; // the client has gone
        if (length == 0)
            continue;
        // The byte just before the PDU is the MBAP unit identifier; with the 7-byte TCP header
        // that is request[6].
        if (request[header - 1] == absentUnit_)
            modbus_reply_exception(context_, request, MODBUS_EXCEPTION_GATEWAY_TARGET);
        else
            modbus_reply(context_, request, length, mapping_);
    }
}
