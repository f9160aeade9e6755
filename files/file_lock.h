#pragma once

#include <chrono>
#include <filesystem>

#include "files/file_result.h"
#include "files/unique_fd.h"

namespace ardevo {

// An advisory lock for reading a file, changing it and writing it back without another
// instance of the program doing the same in between: everyone who changes the file takes it
// from before the read to the end of the write. Released when dropped.
class FileLock {
public:
    // Waits up to `patience` for another holder to finish; failing that, says so.
    static FileLock Acquire(const std::filesystem::path& file,
                            std::chrono::milliseconds patience = std::chrono::seconds(10));

    const FileResult& result() const { return result_; }
    explicit operator bool() const { return result_.ok(); }
    // Held, or refused only because the file system keeps no locks at all (where nobody else
    // can hold one either): the change may go ahead.
    bool HeldOrNoLocks() const;
    void Release() { folder_.Reset(); }

private:
    FileLock() = default;

    FileResult result_;
    UniqueFd folder_;
};

}  // namespace ardevo
