#pragma once

#include <QString>
#include <stdexcept>

// Raised when a description file cannot be read; ends the whole load. The text names the
// file (once the loader has added it), the place in the file and what was wrong.
class DescriptionError : public std::runtime_error {
public:
    explicit DescriptionError(const QString& message)
        : std::runtime_error(message.toStdString()), message(message) {}
    [[nodiscard]] const QString& Message() const { return message; }

private:
    QString message;
};
