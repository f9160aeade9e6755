#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include <sys/stat.h>

#include "files/byte_coding.h"
#include "files/file_result.h"

namespace ardevo {

// A file rewritten where it lies (its folder takes no new file) is not replaced in one step: a
// kill or a power cut midway leaves part of it old and part new, one learner's score under
// another's name. Before such a write a guard, in a folder of the writer's own, keeps the
// file's old and new bytes, flushed there; it goes once the new bytes are on the disk. Whoever
// opens the file next calls RepairTornWrite first, which puts the old bytes back over a file
// that is a mix of the two.
//
// The guard's layout, numbers little-endian: "ARDEVOG1", the file's device and inode (8 bytes
// each), the old and the new content's sizes (8 bytes each), the old content, the new content.
struct WriteGuard {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    Bytes old;
    Bytes now;
    bool operator==(const WriteGuard&) const = default;
};

Bytes WriteWriteGuard(const WriteGuard& guard);
// Nothing unless the bytes are one whole guard.
std::optional<WriteGuard> ReadWriteGuard(ByteSpan bytes);

// Whether `bytes` is what a write from `old` to `now` can have left when it was cut short:
// every byte the old or the new one at its place, the length either's or between.
bool IsMixOf(ByteSpan bytes, ByteSpan old, ByteSpan now);

// Where the guard of `target` lies in `folder`: one per file, named after its absolute path.
std::filesystem::path WriteGuardPath(const std::filesystem::path& folder,
                                     const std::filesystem::path& target);

// Keeps `old` and `now` for `target` (of status `status`), staged, renamed and flushed, the
// folder made if missing.
FileResult SaveWriteGuard(const std::filesystem::path& folder, const std::filesystem::path& target,
                          const struct stat& status, ByteSpan old, ByteSpan now);
// Removes the guard of `target`, durably.
FileResult DropWriteGuard(const std::filesystem::path& folder, const std::filesystem::path& target);

// Puts `target` back whole after a write its guard outlived: when the file is still the one
// guarded and a mix of old and new, the old bytes are written back; a file that is old or new
// whole is kept. A guard that cannot be read, or whose file has been replaced or changed by
// another writer since, protects nothing and is removed. Success when nothing was to do.
FileResult RepairTornWrite(const std::filesystem::path& folder,
                           const std::filesystem::path& target);

}  // namespace ardevo
