#include "files/file_lock.h"

#include <cerrno>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>

namespace ardevo {

FileLock FileLock::Acquire(const std::filesystem::path& file, std::chrono::milliseconds patience) {
    FileLock lock;
    // Locked on the file's folder, not the file nor a lock file beside it: a read-only folder
    // holding a writable list can be locked, and the lock outlives the file being replaced.
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    lock.folder_.Reset(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!lock.folder_.valid()) {
        const int error = errno;
        lock.result_ = FileResult::Failure("cannot open its folder: " + SystemReason(error), error);
        return lock;
    }
    const auto deadline = std::chrono::steady_clock::now() + patience;
    while (::flock(lock.folder_.get(), LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error != EWOULDBLOCK) {
            lock.result_ = SystemFailure(error);
            lock.folder_.Reset();
            return lock;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            lock.result_ = FileResult::Failure("another program keeps it locked", error);
            lock.folder_.Reset();
            return lock;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return lock;
}

bool FileLock::HeldOrNoLocks() const {
    return result_.ok() || result_.error() == ENOLCK || result_.error() == EOPNOTSUPP;
}

}  // namespace ardevo
