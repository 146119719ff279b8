#pragma once

namespace Ccommunicationcontroller {

// The result of a read or a write; the numbers are the ones the log and the result-code texts
// use.
enum class [[nodiscard]] ResultCode : int{
    Success = 0, PortNotOpened = 2, PortNotClosed = 3, RegisterNotRead = 4, RegisterNotWritten = 5,
};

} // namespace Ccommunicationcontroller
