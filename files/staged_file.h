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
// When the folder takes no new file (read-only folder) but the file itself is writable, the
// content is kept and written over the file in place at Commit(). That is not proof against a
// crash in the middle, and readers may see it half done: whoever writes so holds the FileLock.
class StagedFile {
public:
    static StagedFile Stage(const std::filesystem::path& target, ByteSpan bytes);

    StagedFile(StagedFile&&) = default;
    StagedFile& operator=(StagedFile&&) = delete;
    ~StagedFile();

    // Why staging failed; success when Commit() may be called.
    const FileResult& result() const { return result_; }
    FileResult Commit();

private:
    StagedFile() = default;
    void Discard();

    FileResult result_;
    FilePlace place_;
    std::string temporary_;  // replacing: the staged file's name in the folder
    UniqueFd inPlace_;       // writing in place: the target, open for writing
    Bytes inPlaceBytes_;
    bool committed_ = false;
};

}  // namespace ardevo
