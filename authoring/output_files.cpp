#include "authoring/output_files.h"

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "files/file_change_hook.h"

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

// A file about to be replaced, linked under a second name in its folder.
struct OldFile {
    bool existed = false;
    std::filesystem::path kept;  // empty when the file could not be linked
};

OldFile KeepOldFile(const std::filesystem::path& path) {
    OldFile old;
    struct stat status {};
    old.existed = ::lstat(path.c_str(), &status) == 0;
    if (!old.existed)
        return old;
    for (int n = 0; n < 100; ++n) {
        auto kept = path.parent_path() /
                    (".ardevo-old-" + std::to_string(::getpid()) + "-" + std::to_string(n));
        FileChangePoint(FileChange::Create);
        if (::link(path.c_str(), kept.c_str()) == 0) {
            old.kept = std::move(kept);
            break;
        }
        if (errno != EEXIST)
            break;  // a file system without links: the file is replaced without a way back
    }
    return old;
}

// With `replaced`, puts the old file back over `path` (or takes away the new one that had no
// predecessor); otherwise only drops the second name.
void PutBack(const std::filesystem::path& path, const OldFile& old, bool replaced) {
    if (replaced && !old.existed) {
        FileChangePoint(FileChange::Remove);
        ::unlink(path.c_str());
    } else if (replaced && !old.kept.empty()) {
        FileChangePoint(FileChange::Rename);
        if (::rename(old.kept.c_str(), path.c_str()) == 0)
            return;
    }
    if (!old.kept.empty()) {
        FileChangePoint(FileChange::Remove);
        ::unlink(old.kept.c_str());
    }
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
        if (std::filesystem::create_directory(folder, error))
            madeFolders_.push_back(folder);
        else if (error)
            return fail("cannot create the folder " + folder.string() + ": " + error.message());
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
    // Each old file stays reachable under a second name until every new one is in place, so
    // that a rename refused half way can put the old ones back.
    std::vector<OldFile> old;
    for (const auto& path : paths_)
        old.push_back(KeepOldFile(path));
    for (std::size_t i = 0; i < staged_.size(); ++i) {
        if (const FileResult done = staged_[i].Commit(); !done) {
            error_ = "cannot write " + paths_[i].string() + ": " + done.reason();
            staged_.clear();  // what is not in place stays out of it
            for (std::size_t j = 0; j < old.size(); ++j)
                PutBack(paths_[j], old[j], j < i);
            Abandon();
            return false;
        }
    }
    for (const auto& file : old)
        PutBack({}, file, false);
    return true;
}

bool OutputFiles::Stages(const std::filesystem::path& path) const {
    return std::find(paths_.begin(), paths_.end(), path) != paths_.end();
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
