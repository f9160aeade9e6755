#pragma once

namespace ardevo {

// Fault injection: called just before every call that changes a file on disk (a creation, a
// write, a flush, a rename, a truncation, a change of mode or owner, a removal). Null in the
// program; a test sets it to stop the process at one such call and look at what the disk
// holds then.
inline void (*BeforeFileChange)() = nullptr;

inline void FileChangePoint() {
    if (BeforeFileChange)
        BeforeFileChange();
}

}  // namespace ardevo
