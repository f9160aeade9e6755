#include "tools/output_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace ardevo {

namespace {

// A file that exists and that its mode lets nobody write, or that this user may not write.
// Even a privileged user, whom the system lets write anything, keeps a file someone marked
// read-only: the mode is the owner's word.
bool ReadOnlyFile(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           ::access(path.c_str(), W_OK) != 0;
}

// A folder that exists and that this user may not add a file to.
bool ReadOnlyFolder(const std::filesystem::path& folder) {
    const auto name = folder.empty() ? std::filesystem::path(".") : folder;
    return ::access(name.c_str(), W_OK | X_OK) != 0 && errno != ENOENT;
}

}  // namespace

OutputFiles::~OutputFiles() {
    if (!committed_)
        Abandon();
}

bool OutputFiles::Stage(const std::filesystem::path& path, ByteSpan bytes) {
    if (!error_.empty() || committed_)
        return false;
    const auto fail = [&](const std::string& why) {
        error_ = "cannot write " + path.string() + ": " + why;
        Abandon();
        return false;
    };
    if (ReadOnlyFile(path))
        return fail("the file is read-only; it is left as it is");
    // The program writes its ranking list in place in such a folder; a tool does not: files
    // written over one after the other could never be all new or all old.
    if (ReadOnlyFolder(path.parent_path())) {
        return fail("its folder takes no new file, and the tools write nothing in place");
    }
    std::error_code error;
    // The missing folders, outermost first, so that a failure takes away what this run made.
    std::vector<std::filesystem::path> missing;
    for (auto folder = path.parent_path(); !folder.empty() && !std::filesystem::exists(folder);
         folder = folder.parent_path()) {
        missing.insert(missing.begin(), folder);
        if (folder == folder.parent_path())
            break;
    }
    for (const auto& folder : missing) {
        if (!std::filesystem::create_directory(folder, error) && error) {
            return fail("cannot create the folder " + folder.string() + ": " + error.message());
        }
        madeFolders_.push_back(folder);
    }
    staged_.push_back(StagedFile::Stage(path, bytes));
    paths_.push_back(path);
    if (!staged_.back().result())
        return fail(staged_.back().result().reason());
    return true;
}

bool OutputFiles::Commit() {
    if (!error_.empty() || committed_)
        return false;
    committed_ = true;
    for (std::size_t i = 0; i < staged_.size(); ++i) {
        if (const FileResult done = staged_[i].Commit(); !done) {
            error_ = "cannot write " + paths_[i].string() + ": " + done.reason();
            // What is not yet in place stays out of it.
            staged_.clear();
            return false;
        }
    }
    return true;
}

void OutputFiles::Abandon() {
    staged_.clear();  // each removes its staged file
    std::error_code ignored;
    for (auto folder = madeFolders_.rbegin(); folder != madeFolders_.rend(); ++folder)
        std::filesystem::remove(*folder, ignored);  // only when empty
    madeFolders_.clear();
}

std::optional<std::string> WriteOutputFiles(const std::vector<OutputFile>& files) {
    OutputFiles output;
    for (const auto& file : files) {
        if (!output.Stage(file.path, file.bytes))
            return output.error();
    }
    if (!output.Commit())
        return output.error();
    return std::nullopt;
}

}  // namespace ardevo
