#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "files/byte_coding.h"
#include "files/staged_file.h"

namespace ardevo {

// The files one run of a tool writes, every one or none, as far as the file system allows:
// each is staged beside its target (its folder made when missing) as soon as its bytes are
// ready, so that they need not all be held at once; only Commit() puts them into place. Dropped
// before Commit(), or when a file cannot be staged, it removes what it staged and the folders it
// made, and every old file stays as it was; when a file system refuses a rename half way
// through Commit(), the files already put into place are taken back (the old ones kept under a
// second name until then, where the file system has links).
class OutputFiles {
public:
    OutputFiles() = default;
    OutputFiles(const OutputFiles&) = delete;
    OutputFiles& operator=(const OutputFiles&) = delete;
    ~OutputFiles();

    // False, with error() saying why, when the file cannot be staged; a target nobody may
    // write (a read-only file) is refused as the program refuses one.
    bool Stage(const std::filesystem::path& path, ByteSpan bytes);
    bool Commit();
    const std::string& error() const { return error_; }
    // Whether a file of `path` is staged (the same path as staged, letter case included).
    bool Stages(const std::filesystem::path& path) const;

private:
    void Abandon();

    std::vector<std::filesystem::path> paths_;
    std::vector<StagedFile> staged_;
    std::vector<std::filesystem::path> madeFolders_;  // in the order they were made
    std::string error_;
    bool committed_ = false;
};

struct OutputFile {
    std::filesystem::path path;
    Bytes bytes;
};

// Writes every file of `files` or none (see OutputFiles). Returns what went wrong, if anything.
std::optional<std::string> WriteOutputFiles(const std::vector<OutputFile>& files);

}  // namespace ardevo
