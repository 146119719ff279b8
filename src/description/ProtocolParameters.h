#pragma once

#include <memory>

// Base of the protocol parameters; in practice always ModbusRTUParameters.
class ProtocolParameters {
public:
    ProtocolParameters() = default;
    virtual ~ProtocolParameters() = default;
};

using ProtocolParametersPtr = std::shared_ptr<const ProtocolParameters>;
