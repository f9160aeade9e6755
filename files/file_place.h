#pragma once

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "files/file_result.h"
#include "files/unique_fd.h"

namespace ardevo {

// Where a write to a path lands, pinned down before anything is written. Every later step works
// on `folder` (an open descriptor, so the folder cannot be swapped underneath) and the plain
// `name` in it, and never follows a symbolic link.
struct FilePlace {
    UniqueFd folder;
    std::filesystem::path folderPath;
    // The file's own name in the folder: a link in the folder to a file of the same folder is
    // followed here, once, so that writing through it keeps the link.
    std::string name;
    bool exists = false;
    struct stat status {};  // when it exists: a regular file
};

// Fills `place` for writing `path`. Refuses a path that names no file, a folder that cannot be
// opened, a target that is not a regular file (FIFO, device, folder: looked at, never opened),
// and a symbolic link that leads out of the folder or to nothing: such a file is read, never
// written, and no write creates the file a dangling link names.
FileResult LocateFileToWrite(const std::filesystem::path& path, FilePlace& place);

// Opens an existing place's file to be written where it lies (`access`: O_WRONLY, or O_RDWR to
// read its old bytes too). Never through a link: one put there since the place was found is
// refused, never followed. Fails on anything but a regular file.
FileResult OpenPlaceForWriting(const FilePlace& place, int access, UniqueFd& file);

}  // namespace ardevo
