/*
 * Starts a program with fork and execvp, with its standard output going into a pipe and its
 * standard input read from /dev/null. ReadLine and ReadAll both pull data through Fill(), which
 * waits with poll up to a limit and sets ended_ at end of output. Lines not yet asked for stay in
 * pending_ for later calls. Wait() checks waitpid every 5 ms and keeps the exit status. Stop(),
 * which the destructor also calls, sends SIGTERM and then SIGKILL after 10 s.
 */
#include "ChildProcess.h"

#include <QByteArray>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

ChildProcess::ChildProcess(const QString& program, const QStringList& arguments) {
    int pipeDescriptors[2];
    // O_CLOEXEC keeps the pipe out of the executed program, except the dup2 copy, which does not
    // inherit the flag.
    if (pipe2(pipeDescriptors, O_CLOEXEC) != 0)
        return;
    // storage owns the bytes that argv points into, so it must outlive the execvp call.
    std::vector<QByteArray> storage;
    storage.push_back(program.toLocal8Bit());
    for (const QString& argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    argv.reserve(storage.size());

    for (QByteArray& item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    pid_ = fork();
    if (pid_ == 0) {
        // Standard error is left as it is and goes to the test's own.
        dup2(pipeDescriptors[1], STDOUT_FILENO);
        const int nothing = open("/dev/null", O_RDONLY);
        if (nothing >= 0)
            dup2(nothing, STDIN_FILENO);
        execvp(argv[0], argv.data());
        // Reached only if execvp failed; _exit avoids running the parent's exit handlers in the
        // child.
        _exit(127);
    }
    // The parent closes its write end, so that read sees end of file once the child's copy closes.
    close(pipeDescriptors[1]);
    output_ = pipeDescriptors[0];
    // When fork failed there is no child, and output_ at -1 makes Fill() return false at once.
    if (pid_ < 0) {
        close(output_);
        output_ = -1;
    }
}

ChildProcess::~ChildProcess() {
    Stop();
    if (output_ >= 0)
        close(output_);
}

bool ChildProcess::Fill(int limitMs) {
    if (ended_ || output_ < 0)
        return false;
    struct pollfd descriptor {
        output_, POLLIN, 0
    };
    const int ready = poll(&descriptor, 1, limitMs);
    // A timeout and a poll error both count as no data, without ending the output.
    if (ready <= 0)
        return false;
    char chunk[4096];
    const ssize_t n = read(output_, chunk, sizeof chunk);
    // 0 is end of file and a read error is treated the same way; later Fill() calls then return
    // false at once.
    if (n <= 0) {
        ended_ = true;
        return false;
    }
    pending_.append(chunk, static_cast<int>(n));
    return true;
}

std::optional<QString> ChildProcess::ReadLine(int limitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const int newline = pending_.indexOf('\n');
        if (newline >= 0) {
            const QString line = QString::fromLocal8Bit(pending_.left(newline));
            // A pending "ready\nrest" gives "ready" and leaves "rest".
            pending_.remove(0, newline + 1);
            return line;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        // Only whole lines are returned; a final piece without a newline stays in pending_, where
        // only ReadAll gets it.
        if (left <= 0 || !Fill(static_cast<int>(left)))
            return std::nullopt;
    }
}

QString ChildProcess::ReadAll(int limitMs) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              until - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || !Fill(static_cast<int>(left)))
            break;
    }
    // Returns what has arrived so far, even when the limit cut reading short.
    QString all = QString::fromLocal8Bit(pending_);
    pending_.clear();
    return all;
}

int ChildProcess::Wait(int limitMs) {
    // A reaped pid cannot be waited for again, so the kept status answers.
    if (status_)
        return *status_;
    if (pid_ <= 0)
        return -1;
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    for (;;) {
        int status = 0;
        const pid_t result = waitpid(pid_, &status, WNOHANG);
        if (result == pid_) {
            // A death by signal is recorded as -1.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            return *status_;
        }
        if (result < 0 || std::chrono::steady_clock::now() >= until)
            return -1;
        // Waiting for the child's end: a short nap between looks.
        usleep(5000);
    }
}

void ChildProcess::Stop() {
    if (pid_ <= 0 || status_)
        return;
    kill(pid_, SIGTERM);
    // Wait() stores the status on a normal exit; only if the child is still running after 10 s is
    // it killed and then reaped with a blocking waitpid.
    if (Wait(10000) == -1 && !status_) {
        kill(pid_, SIGKILL);
        int status = 0;
        waitpid(pid_, &status, 0);
        status_ = -1;
    }
}
