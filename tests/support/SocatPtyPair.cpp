/*
 * Starts socat to join two raw, non-echoing pseudo-terminals under link names in a temporary
 * folder. It then checks every 10 ms, for up to 30 seconds, until both links exist; only then is
 * the pair valid.
 */
#include "SocatPtyPair.h"

#include <QFileInfo>
#include <chrono>
#include <unistd.h>

SocatPtyPair::SocatPtyPair() {
    if (!folder_.isValid())
        return;
    socat_ =
        std::make_unique<ChildProcess>("socat", QStringList{"pty,raw,echo=0,link=" + MasterEnd(),
                                                            "pty,raw,echo=0,link=" + SlaveEnd()});
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < until) {
        if (QFileInfo::exists(MasterEnd()) && QFileInfo::exists(SlaveEnd())) {
            valid_ = true;
            return;
        }
        // socat makes the links a moment after it starts.
        usleep(10000);
    }
}
