#pragma once

#include <QString>
#include <stdexcept>

// An error that ends the current step and whose text is shown to the user: a malformed file,
// a number that does not convert. what() is the message in UTF-8.
class ApplicationError : public std::runtime_error {
public:
    explicit ApplicationError(const QString& message)
        : std::runtime_error(message.toUtf8().toStdString()) {}
    [[nodiscard]] QString Message() const { return QString::fromUtf8(what()); }
};
