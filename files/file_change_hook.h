#pragma once

namespace ardevo {

// The kinds of call that change a file on disk, so that a test can check their order (the
// data flushed before the rename, the folder flushed after it).
enum class FileChange {
    Create,       // a new file opened (a staged temporary, a created list)
    Write,        // bytes written
    Flush,        // a file's bytes flushed to the disk
    Truncate,     // a file cut to its length
    Owner,        // owner or group given
    Mode,         // permission bits given
    Rename,       // a file moved over another or to a new name
    FolderFlush,  // a folder flushed, making a rename or a creation durable
    Remove,       // a file removed
};

constexpr const char* FileChangeName(FileChange kind) {
    switch (kind) {
        case FileChange::Create:
            return "create";
        case FileChange::Write:
            return "write";
        case FileChange::Flush:
            return "flush";
        case FileChange::Truncate:
            return "truncate";
        case FileChange::Owner:
            return "owner";
        case FileChange::Mode:
            return "mode";
        case FileChange::Rename:
            return "rename";
        case FileChange::FolderFlush:
            return "folder flush";
        case FileChange::Remove:
            return "remove";
    }
    return "?";
}

// Fault injection: called just before every call that changes a file on disk, with the kind
// of that call. Null in the program; a test sets it to stop the process at one such call and
// look at what the disk holds then, or to record the order of the calls.
inline void (*BeforeFileChange)(FileChange kind) = nullptr;

inline void FileChangePoint(FileChange kind) {
    if (BeforeFileChange)
        BeforeFileChange(kind);
}

}  // namespace ardevo
