#include "SimulatorThread.h"

SimulatorThread::SimulatorThread(uint8_t slaveAddress, int pacing)
    : device_(slaveAddress), server_(device_) {
    server_.SetPacing(pacing);
    if (server_.Open(&error_))
        thread_ = std::thread([this] { server_.Serve(); });
}

SimulatorThread::~SimulatorThread() {
    if (thread_.joinable()) {
        server_.Stop();
        thread_.join();
    }
}
