#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <sys/types.h>

// A program the test starts: its standard output comes back through a pipe, its standard error
// goes to the test's own. The destructor stops it (SIGTERM, then SIGKILL) and reaps it.
class ChildProcess {
public:
    ChildProcess(const QString& program, const QStringList& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    [[nodiscard]] bool Started() const { return pid_ > 0; }
    [[nodiscard]] pid_t Pid() const { return pid_; }
    // The next line of output (without its newline); nothing if the program ended or the limit
    // passed first.
    std::optional<QString> ReadLine(int limitMs = 30000);
    // Everything up to the end of output.
    QString ReadAll(int limitMs = 60000);
    // The exit status once the program has ended; -1 if it was killed or the limit passed.
    int Wait(int limitMs = 60000);
    void Stop();

private:
    bool Fill(int limitMs);

    pid_t pid_ = -1;
    int output_ = -1;
    QByteArray pending_;
    bool ended_ = false;
    std::optional<int> status_;
};
