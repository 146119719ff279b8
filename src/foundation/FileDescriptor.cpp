/*
 * Owns one POSIX file descriptor, closing it on destruction unless Release hands it over. WriteAll
 * repeats write until every byte of a buffer has gone out.
 */
#include "foundation/FileDescriptor.h"

#include <cerrno>
#include <unistd.h>

FileDescriptor::~FileDescriptor() {
    if (fd_ >= 0)
        ::close(fd_);
}

int FileDescriptor::Release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

int FileDescriptor::Close() {
    // Release runs first, so the descriptor is forgotten even when close fails; with nothing held
    // the result is 0.
    return fd_ >= 0 ? ::close(Release()) : 0;
}

bool FileDescriptor::WriteAll(int fd, const QByteArray& data, int* code) {
    qint64 done = 0;
    while (done < data.size()) {
        const ssize_t written = ::write(fd, data.constData() + done, size_t(data.size() - done));
        // Interrupted writes are retried; another failure stores errno in *code, and a zero-byte
        // write reports EIO so the loop cannot spin.
        if (written < 0) {
            if (errno == EINTR)
                continue;
            *code = errno;
            return false;
        }
        if (written == 0) {
            *code = EIO;
            return false;
        }
        done += written;
    }
    return true;
}
