"""A pymodbus Modbus TCP server on 127.0.0.1 with holding registers 0 to 99 of one unit.

usage: tcp_server.py UNIT [ADDRESS=VALUE ...]
Prints "ready PORT" once it listens (the system picks the port), then serves until killed.
"""
import asyncio
import sys

from pymodbus.datastore import (ModbusSequentialDataBlock, ModbusServerContext,
                                ModbusSlaveContext)
from pymodbus.server.async_io import ModbusTcpServer


async def serve(unit, values):
    registers = ModbusSequentialDataBlock(0, [0] * 100)
    for address, value in values.items():
        registers.setValues(address, [value])
    device = ModbusSlaveContext(hr=registers, zero_mode=True)
    context = ModbusServerContext(slaves={unit: device}, single=False)
    server = ModbusTcpServer(context, address=("127.0.0.1", 0), ignore_missing_slaves=True)
    serving = asyncio.ensure_future(server.serve_forever())
    await server.serving
    print("ready", server.server.sockets[0].getsockname()[1], flush=True)
    await serving


def main():
    unit = int(sys.argv[1])
    values = {}
    for item in sys.argv[2:]:
        address, value = item.split("=")
        values[int(address)] = int(value)
    asyncio.run(serve(unit, values))


if __name__ == "__main__":
    main()
