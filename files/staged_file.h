#pragma once

#include <filesystem>
#include <string>

#include "files/byte_coding.h"
#include "files/file_place.h"
#include "files/file_result.h"
#include "files/unique_fd.h"

namespace ardevo {

// A file's new content made ready beside it without touching it: a fresh file of the same folder
// under a short unique name (created exclusively, never through a link, so a planted name is
// skipped, never written), with the mode, owner and group of the file it replaces, written and
// flushed to the disk. Commit() renames it over the file and flushes the folder, so the file is
// always its old or its new content; dropped uncommitted, it leaves nothing behind.
//
// When no copy can be made beside the file (a read-only folder, a full disk or quota) or the
// folder refuses the rename (a sticky folder, the file another user's) but the file itself is
// writable, the content is written over the file where it lies instead, never cut before the
// new bytes are all there. Readers may see that half done: whoever writes so holds the
// FileLock. A kill midway mixes old and new bytes, unless `guardFolder` is given: the old
// bytes are then kept there until the new ones are flushed (see write_guard.h).
class StagedFile {
public:
    static StagedFile Stage(const std::filesystem::path& target, ByteSpan bytes,
                            const std::filesystem::path& guardFolder = {});

    StagedFile(StagedFile&&) = default;
    StagedFile& operator=(StagedFile&&) = delete;
    ~StagedFile();

    // Why staging failed; success when Commit() may be called.
    const FileResult& result() const { return result_; }
    FileResult Commit();

private:
    StagedFile() = default;
    void Discard();
    // Opens the file to be written where it lies after staging beside it failed with
    // `stagingError`; result_ says whether it can be.
    void PrepareInPlace(int stagingError);
    FileResult CommitInPlace();

    FileResult result_;
    FilePlace place_;
    std::filesystem::path target_;
    std::filesystem::path guardFolder_;
    std::string temporary_;  // replacing: the staged file's name in the folder
    UniqueFd inPlace_;       // writing in place: the target, open for writing
    Bytes inPlaceBytes_;
    bool committed_ = false;
};

}  // namespace ardevo
