#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <vector>

// A pseudo-terminal pair from openpty(): the code under test opens SlavePath(); the test plays
// the other end through the master. The test's own slave descriptor stays open so that the
// terminal outlives the code's close, as a real port does.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    [[nodiscard]] bool IsValid() const { return master_ >= 0; }
    [[nodiscard]] QString SlavePath() const { return slavePath_; }
    [[nodiscard]] int MasterDescriptor() const { return master_; }

    void WriteToSlave(const std::vector<uint8_t>& bytes);
    // Everything that arrives from the slave until count bytes have come or the limit passed.
    std::vector<uint8_t> ReadFromSlave(size_t count, int limitMs = 10000);
    // The far end goes away: the slave sees a hang-up.
    void CloseMaster();

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};
