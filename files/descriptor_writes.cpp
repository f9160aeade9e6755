#include "files/descriptor_writes.h"
#include "files/file_change_hook.h"

#include <cerrno>

#include <unistd.h>

namespace ardevo {

FileResult WriteAllAt(int fd, ByteSpan bytes, off_t offset) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        FileChangePoint(FileChange::Write);
        const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                                   offset + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR)
            continue;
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

}  // namespace ardevo
