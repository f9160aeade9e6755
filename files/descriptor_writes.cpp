/*
 * Whole-buffer operations on open descriptors, which turn a failed system call into a FileResult
 * made from its errno. RewriteInPlace chains them, each step running only if the one before
 * succeeded. Reads and writes give explicit offsets, so the descriptor's own position is neither
 * used nor moved.
 */
#include "files/descriptor_writes.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_change_hook.h"

namespace ardevo {

FileResult WriteAllAt(int fd, ByteSpan bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        FileChangePoint(FileChange::Write);
        // A short write is normal: the next round continues `done` bytes further on in both buffer
        // and file.
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so EIO stands in; retrying could loop forever.
        if (n <= 0)
            return SystemFailure(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
    }
    return {};
}

FileResult FlushToDisk(int fd) {
    FileChangePoint(FileChange::Flush);
    if (::fsync(fd) != 0)
        return SystemFailure(errno);
    return {};
}

FileResult FlushFolderToDisk(int fd) {
    FileChangePoint(FileChange::FolderFlush);
    if (::fsync(fd) != 0 && errno != EINVAL)
        return SystemFailure(errno);
    return {};
}

FileResult ReadAllOf(int fd, Bytes& bytes) {
    bytes.clear();
    std::uint8_t chunk[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR)
            continue;
        // On failure `bytes` keeps the chunks read before it.
        if (n < 0)
            return SystemFailure(errno);
        if (n == 0)
            return {};
        bytes.insert(bytes.end(), chunk, chunk + n);
        at += n;
    }
}

FileResult ReserveSpace(int fd, std::uint64_t size) {
    // fallocate rejects a length of zero, and an empty file needs no room.
    if (size == 0)
        return {};
    int result = 0;
    do {
        result = ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size));
    } while (result != 0 && errno == EINTR);
    // A file system without reservations (EOPNOTSUPP) is written as before.
    if (result != 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG))
        return SystemFailure(errno);
    return {};
}

FileResult RewriteInPlace(int fd, ByteSpan bytes) {
    FileResult result = ReserveSpace(fd, bytes.size());
    if (result)
        result = WriteAllAt(fd, bytes, 0);
    // Matters when the content shrinks: after 60 bytes written over 100, the last 40 old ones
    // remain until this cut.
    if (result) {
        FileChangePoint(FileChange::Truncate);
        if (::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0)
            result = SystemFailure(errno);
    }
    if (result)
        result = FlushToDisk(fd);
    return result;
}

}  // namespace ardevo
