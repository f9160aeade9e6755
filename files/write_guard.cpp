/*
 * Keeps a file's old and new bytes in a separate folder during an in-place rewrite, and uses them
 * to undo a rewrite that was cut short. SaveWriteGuard must succeed before the rewrite starts, and
 * DropWriteGuard may run only after it has ended. Saving, dropping and repairing share no memory
 * and meet only through the name WriteGuardPath makes, so they need the same folder and the same
 * target.
 */
#include "files/write_guard.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

#include "files/descriptor_writes.h"
#include "files/file_access.h"
#include "files/file_change_hook.h"
#include "files/file_place.h"
#include "files/unique_fd.h"

namespace ardevo {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view Magic = "ARDEVOG1";
// Eight bytes of magic and four 64-bit numbers, 40 bytes in all; the two contents follow directly.
constexpr std::size_t HeaderSize = Magic.size() + 4 * 8;
// A guard holds two contents of a file the program rewrites in place; none comes near this.
constexpr std::size_t MaxGuardSize = std::size_t{1} << 30;

void Put64(Bytes& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The caller must have made sure of eight bytes at `at`, as ReadWriteGuard does by its test
// against HeaderSize. The cast comes before the shift because a byte promoted to int cannot be
// shifted by 32 or more.
std::uint64_t Get64(ByteSpan bytes, std::size_t at) {
    std::uint64_t value = 0;
    for (int i = 0; i < 8; ++i)
        value |= static_cast<std::uint64_t>(bytes[at + static_cast<std::size_t>(i)]) << (8 * i);
    return value;
}

}  // namespace

Bytes WriteWriteGuard(const WriteGuard& guard) {
    Bytes out(Magic.begin(), Magic.end());
    Put64(out, guard.device);
    Put64(out, guard.inode);
    Put64(out, guard.old.size());
    Put64(out, guard.now.size());
    out.insert(out.end(), guard.old.begin(), guard.old.end());
    out.insert(out.end(), guard.now.begin(), guard.now.end());
    return out;
}

std::optional<WriteGuard> ReadWriteGuard(ByteSpan bytes) {
    if (bytes.size() < HeaderSize || !std::equal(Magic.begin(), Magic.end(), bytes.begin()))
        return std::nullopt;
    WriteGuard guard;
    guard.device = Get64(bytes, Magic.size());
    guard.inode = Get64(bytes, Magic.size() + 8);
    const std::uint64_t oldSize = Get64(bytes, Magic.size() + 16);
    const std::uint64_t newSize = Get64(bytes, Magic.size() + 24);
    const std::uint64_t rest = bytes.size() - HeaderSize;
    // Subtracting, not adding the two sizes, keeps a huge stored number from wrapping around. With
    // 100 bytes after the header, an old size of 60 demands a new size of exactly 40, so a guard
    // cut short or with bytes to spare is turned down.
    if (oldSize > rest || newSize != rest - oldSize)
        return std::nullopt;
    const auto old = bytes.subspan(HeaderSize, static_cast<std::size_t>(oldSize));
    const auto now = bytes.subspan(HeaderSize + old.size());
    guard.old.assign(old.begin(), old.end());
    guard.now.assign(now.begin(), now.end());
    return guard;
}

bool IsMixOf(ByteSpan bytes, ByteSpan old, ByteSpan now) {
    if (bytes.size() < std::min(old.size(), now.size()) ||
        bytes.size() > std::max(old.size(), now.size()))
        return false;
    // For old "AAAA" and new "BB", "BBA" is a mix and "BXA" is not. A whole old or new content
    // passes too.
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool asOld = i < old.size() && bytes[i] == old[i];
        const bool asNew = i < now.size() && bytes[i] == now[i];
        if (!asOld && !asNew)
            return false;
    }
    return true;
}

fs::path WriteGuardPath(const fs::path& folder, const fs::path& target) {
    std::error_code ec;
    fs::path absolute = fs::absolute(target, ec);
    if (ec)
        absolute = target;
    // FNV-1a: a short fixed name whatever the path's length or characters.
    std::uint64_t hash = 14695981039346656037ULL;
    // Normalised as text alone: "x/../quiz" and "quiz" give one name, while a path through a
    // symbolic link keeps a name of its own.
    for (const char c : absolute.lexically_normal().string()) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.guard", static_cast<unsigned long long>(hash));
    return folder / name;
}

FileResult SaveWriteGuard(const fs::path& folder, const fs::path& target, const struct stat& status,
                          ByteSpan old, ByteSpan now) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    WriteGuard guard;
    guard.device = static_cast<std::uint64_t>(status.st_dev);
    guard.inode = static_cast<std::uint64_t>(status.st_ino);
    guard.old.assign(old.begin(), old.end());
    guard.now.assign(now.begin(), now.end());
    return WriteWholeFile(WriteGuardPath(folder, target), WriteWriteGuard(guard));
}

FileResult DropWriteGuard(const fs::path& folder, const fs::path& target) {
    const UniqueFd place(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!place.valid())
        return SystemFailure(errno);
    const std::string name = WriteGuardPath(folder, target).filename().string();
    FileChangePoint(FileChange::Remove);
    // A guard already gone counts as removed, and the folder is still flushed, as that removal may
    // not have reached the disk.
    if (::unlinkat(place.get(), name.c_str(), 0) != 0 && errno != ENOENT)
        return SystemFailure(errno);
    // Gone for good, so that a later start never takes the finished write for a torn one.
    return FlushFolderToDisk(place.get());
}

FileResult RepairTornWrite(const fs::path& folder, const fs::path& target) {
    if (folder.empty())
        return {};
    const fs::path guardPath = WriteGuardPath(folder, target);
    struct stat status {};
    if (::lstat(guardPath.c_str(), &status) != 0)
        return {};
    const auto bytes = ReadWholeFile(guardPath, MaxGuardSize);
    const auto guard = bytes ? ReadWriteGuard(*bytes) : std::nullopt;
    if (!guard)
        return DropWriteGuard(folder, target);
    FilePlace place;
    if (!LocateFileToWrite(target, place) || !place.exists ||
        static_cast<std::uint64_t>(place.status.st_dev) != guard->device ||
        static_cast<std::uint64_t>(place.status.st_ino) != guard->inode)
        return DropWriteGuard(folder, target);
    UniqueFd file;
    // From here on a failure returns with the guard still in place, so that a later call can try
    // again.
    if (FileResult opened = OpenPlaceForWriting(place, O_RDWR, file); !opened)
        return opened;
    Bytes held;
    if (FileResult read = ReadAllOf(file.get(), held); !read)
        return read;
    // The two comparisons come first because IsMixOf also holds for a whole content.
    if (held != guard->old && held != guard->now && IsMixOf(held, guard->old, guard->now)) {
        if (FileResult put = RewriteInPlace(file.get(), guard->old); !put)
            return put;
    }
    // Reached only after the old bytes went back without an error; dropped any earlier, the guard
    // would be missing if the repair itself were cut short.
    return DropWriteGuard(folder, target);
}

}  // namespace ardevo
