/*
 * Wraps a libmodbus RTU context as a slave on a serial path, answering from tables of 32 entries
 * of each kind. Start runs Serve on its own thread until Stop sets the flag and joins it. The
 * destructor stops before freeing the context and the mapping. Single-register writes to refused
 * addresses get an illegal-data-address exception; every other request goes to modbus_reply.
 */
#include "LibmodbusSlave.h"

LibmodbusSlave::LibmodbusSlave(const QString& path, int slaveAddress, int baudRate) {
    context_ = modbus_new_rtu(path.toLocal8Bit().constData(), baudRate, 'N', 8, 1);
    mapping_ = modbus_mapping_new(32, 32, 32, 32);
    if (!context_ || !mapping_ || modbus_set_slave(context_, slaveAddress) != 0 ||
        modbus_connect(context_) != 0)
        return;
    // Short waits for a request, so that the loop sees the stop flag.
    modbus_set_indication_timeout(context_, 0, 50000);
    connected_ = true;
}

LibmodbusSlave::~LibmodbusSlave() {
    Stop();
    if (context_) {
        modbus_close(context_);
        modbus_free(context_);
    }
    if (mapping_)
        modbus_mapping_free(mapping_);
}

void LibmodbusSlave::Start() {
    thread_ = std::thread([this] { Serve(); });
}

void LibmodbusSlave::Stop() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
}

void LibmodbusSlave::Serve() {
    const int header = modbus_get_header_length(context_);
    uint8_t request[MODBUS_RTU_MAX_ADU_LENGTH];
    while (!stop_) {
        const int length = modbus_receive(context_, request);
        if (length <= 0)
            continue;
        // The address is the two bytes after the function code, high byte first; for example, 0x00
        // then 0x02 gives 2.
        const uint16_t address =
            static_cast<uint16_t>((request[header + 1] << 8) | request[header + 2]);
        if (request[header] == MODBUS_FC_WRITE_SINGLE_REGISTER && refused_.count(address))
            modbus_reply_exception(context_, request, MODBUS_EXCEPTION_ILLEGAL_DATA_ADDRESS);
        else
            modbus_reply(context_, request, length, mapping_);
    }
}
