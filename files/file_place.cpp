/*
 * Settles which file a write will touch, then opens it. The first step opens the folder and
 * examines the name relative to that descriptor, replacing a link by its target's name when both
 * lie in the same folder. The second opens the stored name through the same descriptor and checks
 * the type again, because the file may have changed in between.
 */
#include "files/file_place.h"

#include <cerrno>

#include <fcntl.h>

namespace ardevo {

namespace fs = std::filesystem;

namespace {

// Where a link in the folder leads, as a name of the same folder; empty when it leads elsewhere
// or nowhere.
std::string LinkTargetInFolder(const fs::path& folderPath, const std::string& name) {
    // Both sides are made canonical, so a folder path that itself runs through links still
    // compares equal to the target's parent.
    std::error_code error;
    const fs::path resolved = fs::canonical(folderPath / name, error);
    if (error)
        return {};
    const fs::path folder = fs::canonical(folderPath, error);
    if (error || resolved.parent_path() != folder)
        return {};
    return resolved.filename().string();
}

}  // namespace

FileResult LocateFileToWrite(const fs::path& path, FilePlace& place) {
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..")
        return FileResult::Failure("not a file name");
    place.folderPath = path.has_parent_path() ? path.parent_path() : fs::path(".");
    place.folder.Reset(::open(place.folderPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!place.folder.valid()) {
        const int error = errno;
        return FileResult::Failure("cannot open its folder: " + SystemReason(error), error);
    }
    place.name = name;
    place.exists = false;
    struct stat status {};
    if (::fstatat(place.folder.get(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        const int error = errno;
        // A missing file is a success with `exists` false: the place is fit for a new file.
        if (error == ENOENT)
            return {};
        return SystemFailure(error);
    }
    if (S_ISLNK(status.st_mode)) {
        place.name = LinkTargetInFolder(place.folderPath, name);
        if (place.name.empty())
            return FileResult::Failure("a symbolic link that leads out of its folder or nowhere");
        // The target is examined through the open folder without following links; if it is itself
        // a link by now, the regular-file test below refuses it.
        if (::fstatat(place.folder.get(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
            return SystemFailure(errno);
    }
    if (!S_ISREG(status.st_mode))
        return FileResult::Failure("not a regular file");
    place.exists = true;
    place.status = status;
    return {};
}

FileResult OpenPlaceForWriting(const FilePlace& place, int access, UniqueFd& file) {
    file.Reset(::openat(place.folder.get(), place.name.c_str(),
                        access | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!file.valid() || ::fstat(file.get(), &status) != 0) {
        // Saved before Reset, whose closing of the descriptor could change errno.
        const int error = errno;
        file.Reset();
        return SystemFailure(error);
    }
    if (!S_ISREG(status.st_mode)) {
        file.Reset();
        return FileResult::Failure("not a regular file");
    }
    return {};
}

}  // namespace ardevo
