#pragma once

#include <QByteArray>

// A POSIX file descriptor owned by a scope, for the files written with the system's own calls
// (replaced whole, or appended to) where every step must be checked.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor();
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int Get() const { return fd_; }
    // Gives the descriptor up without closing it.
    int Release();
    // The result of close(), the last place a write failure can show; 0 when none is held.
    int Close();

    // Writes data whole, again after an interruption. A short write on a regular file means the
    // disk or the file size limit was reached: the next write() fails and tells which. errno is
    // kept in *code on failure.
    static bool WriteAll(int fd, const QByteArray& data, int* code);

private:
    int fd_;
};
