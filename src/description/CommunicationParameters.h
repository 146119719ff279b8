#pragma once

// Base of the serial parameters; carries nothing of its own.
class CommunicationParameters {
public:
    CommunicationParameters() = default;
    virtual ~CommunicationParameters() = default;
};
