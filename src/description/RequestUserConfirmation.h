#pragma once

#include "description/PreWriteValidation.h"

#include <QString>

// The user must confirm Message before the write goes ahead.
class RequestUserConfirmation : public PreWriteValidation {
public:
    RequestUserConfirmation() = default;
    explicit RequestUserConfirmation(QString message) : message(std::move(message)) {}
    [[nodiscard]] const QString& GetMessage() const { return message; }

private:
    QString message;
};
