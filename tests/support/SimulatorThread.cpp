/*
 * Runs a SimulatedDevice's server on a thread of its own for as long as the object lives. The
 * thread starts only if the port opens and, with network, both TCP listeners start on port 0;
 * error_ is handed to each of these steps.
 */
#include "SimulatorThread.h"

SimulatorThread::SimulatorThread(uint8_t slaveAddress, int pacing, bool network)
    : device_(slaveAddress), server_(device_) {
    server_.SetPacing(pacing);
    bool opened = server_.Open(&error_);
    if (opened && network)
        opened = server_.ListenTcp(SimulatorServer::TcpKind::RtuOverTcp, 0, &error_) &&
                 server_.ListenTcp(SimulatorServer::TcpKind::ModbusTcp, 0, &error_);
    if (opened)
        thread_ = std::thread([this] { server_.Serve(); });
}

SimulatorThread::~SimulatorThread() {
    if (thread_.joinable()) {
        server_.Stop();
        thread_.join();
    }
}

QString SimulatorThread::Url(SimulatorServer::TcpKind kind) const {
    const uint16_t port = server_.TcpPort(kind);
    // Port 0 means that kind is not listening, as without network.
    if (port == 0)
        return QString();
    return (kind == SimulatorServer::TcpKind::ModbusTcp ? QStringLiteral("tcp://127.0.0.1:")
                                                        : QStringLiteral("rtu+tcp://127.0.0.1:")) +
           QString::number(port);
}
