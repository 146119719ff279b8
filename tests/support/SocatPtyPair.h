#pragma once

#include "ChildProcess.h"

#include <QTemporaryDir>
#include <memory>

// Two pseudo-terminals joined by socat, for peers that each need a path to open (a libmodbus
// or pymodbus slave on one end, our link on the other).
class SocatPtyPair {
public:
    SocatPtyPair();

    [[nodiscard]] bool IsValid() const { return valid_; }
    [[nodiscard]] QString MasterEnd() const { return folder_.filePath("master"); }
    [[nodiscard]] QString SlaveEnd() const { return folder_.filePath("slave"); }

private:
    QTemporaryDir folder_;
    std::unique_ptr<ChildProcess> socat_;
    bool valid_ = false;
};
