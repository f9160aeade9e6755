/*
 * Decides whether a quiz sits where the learner cannot write, and names the private folder used in
 * its stead. IsReadOnlyPlace probes the index file, then its folder. LearnerPlaceOf derives the
 * private folder and LearnerCopyOf the paths in it, both without touching the disk; the level
 * functions read and write a level as a two-byte file.
 */
#include "engine/learner_place.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "files/file_access.h"
#include "files/unique_fd.h"

namespace ardevo {

namespace fs = std::filesystem;

namespace {

bool RefusedForWriting(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// Longer base names are cut: the folder's name must stay within a file system's 255 bytes.
constexpr std::size_t MaxNameBytes = 100;

}  // namespace

bool FolderTakesNewFiles(const fs::path& folder) {
    return ::access(folder.c_str(), W_OK | X_OK) == 0;
}

bool IsReadOnlyPlace(const fs::path& indexFile) {
    // Opened without O_CREAT or O_TRUNC, so the probe tests the right to write and leaves the
    // file's content as it is.
    UniqueFd probe(::open(indexFile.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (probe.valid() || !RefusedForWriting(errno))
        return false;
    if (FolderTakesNewFiles(indexFile.has_parent_path() ? indexFile.parent_path() : "."))
        return false;
    // errno now comes from access() in FolderTakesNewFiles, no longer from open(), so no call that
    // may change it can go between the two. A missing folder (ENOENT) does not count as read-only.
    return RefusedForWriting(errno);
}

fs::path LearnerPlaceOf(const fs::path& learnerData, const fs::path& quizBase) {
    if (learnerData.empty())
        return {};
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : quizBase.string()) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char digits[17];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(hash));
    std::string name = quizBase.filename().string().substr(0, MaxNameBytes);
    if (name.empty() || name == "." || name == "..")
        name = "quiz";
    return learnerData / "read-only-quizzes" / (name + "-" + digits);
}

fs::path LearnerCopyOf(const fs::path& place, const fs::path& quizBase,
                       std::string_view extension) {
    return place / (quizBase.filename().string() + std::string(extension));
}

std::optional<std::int16_t> ReadLearnerLevel(const fs::path& file, std::int16_t maxLevel) {
    const auto bytes = ReadWholeFile(file, 2);
    if (!bytes || bytes->size() != 2)
        return std::nullopt;
    // Low byte first: the bytes 0x02 0x01 give 2 + 256 = 258.
    const auto level = static_cast<std::int16_t>((*bytes)[0] | ((*bytes)[1] << 8));
    if (level < 1 || level > maxLevel)
        return std::nullopt;
    return level;
}

FileResult WriteLearnerLevel(const fs::path& file, std::int16_t level) {
    const auto value = static_cast<std::uint16_t>(level);
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                   static_cast<std::uint8_t>(value >> 8)};
    return WriteWholeFile(file, bytes);
}

}  // namespace ardevo
