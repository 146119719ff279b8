#pragma once

#include <QString>

// The device end of a pseudo-terminal: the master programs open SlavePath() as their serial
// port. The simulator keeps a descriptor of the slave itself, so that the terminal does not
// hang up each time a master closes its port between operations.
class PseudoTerminal {
public:
    PseudoTerminal() = default;
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    bool Create(QString* error);
    [[nodiscard]] int MasterDescriptor() const { return master_; }
    [[nodiscard]] QString SlavePath() const { return slavePath_; }

    // The rate and character length the master program has set on its end; 0 when unknown.
    [[nodiscard]] uint32_t LineBitRate() const;
    [[nodiscard]] int LineBitsPerCharacter() const;

private:
    int master_ = -1;
    int slave_ = -1;
    QString slavePath_;
};
