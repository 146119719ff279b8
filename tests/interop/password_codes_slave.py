"""A pymodbus RTU slave that knows the password codes: 70 laid out as code 3 (read holding
registers) and 71 laid out as code 6 (write single register), both on the holding registers.

usage: password_codes_slave.py PORT SLAVE [ADDRESS=VALUE ...]
Prints "ready" once the port is open, then serves until killed.
"""
import asyncio
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.framer.rtu_framer import ModbusRtuFramer
from pymodbus.register_read_message import (ReadHoldingRegistersRequest,
                                            ReadHoldingRegistersResponse)
from pymodbus.register_write_message import (WriteSingleRegisterRequest,
                                             WriteSingleRegisterResponse)
from pymodbus.server.async_io import ModbusSerialServer


class ReadPasswordResponse(ReadHoldingRegistersResponse):
    function_code = 70


class ReadPasswordRequest(ReadHoldingRegistersRequest):
    function_code = 70
    _rtu_frame_size = 8

    def execute(self, context):
        response = super().execute(context)
        if response.isError():
            return response
        return ReadPasswordResponse(response.registers)


class WritePasswordResponse(WriteSingleRegisterResponse):
    function_code = 71


class WritePasswordRequest(WriteSingleRegisterRequest):
    function_code = 71
    _rtu_frame_size = 8

    def execute(self, context):
        response = super().execute(context)
        if response.isError():
            return response
        return WritePasswordResponse(response.address, response.value)


async def serve(port, slave, values):
    registers = ModbusSequentialDataBlock(0, [0] * 1024)
    for address, value in values.items():
        registers.setValues(address, [value])
    device = ModbusSlaveContext(hr=registers, zero_mode=True)
    # The password codes work on the holding registers.
    device.register(70, "h", registers)
    device.register(71, "h", registers)
    context = ModbusServerContext(slaves={slave: device}, single=False)
    server = ModbusSerialServer(context, framer=ModbusRtuFramer, port=port, baudrate=9600,
                                bytesize=8, parity="N", stopbits=1, timeout=0.05,
                                ignore_missing_slaves=True)
    for request in (ReadPasswordRequest, WritePasswordRequest):
        server.decoder.register(request)
    await server.start()
    print("ready", flush=True)
    await server.serve_forever()


def main():
    port, slave = sys.argv[1], int(sys.argv[2])
    values = {}
    for item in sys.argv[3:]:
        address, value = item.split("=")
        values[int(address)] = int(value)
    asyncio.run(serve(port, slave, values))


if __name__ == "__main__":
    main()
