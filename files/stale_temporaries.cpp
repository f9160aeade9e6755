/*
 * Clears a folder of staged files left by interrupted writes. The names that fit are gathered in
 * one pass over the listing; a second pass checks type and age and unlinks. Both steps work
 * through one open directory descriptor, so renaming the folder meanwhile cannot send the removals
 * elsewhere.
 */
#include "files/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "files/file_change_hook.h"
#include "files/temporary_name.h"
#include "files/unique_fd.h"

namespace ardevo {

namespace {

std::chrono::system_clock::time_point LastWritten(const struct stat& info) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(info.st_mtim.tv_sec) +
            std::chrono::nanoseconds(info.st_mtim.tv_nsec)));
}

}  // namespace

// The length must be exactly 8 + 10 = 18, so the loop sees just the ten characters after the
// prefix.
bool IsTemporaryName(std::string_view name) {
    if (name.size() != kTemporaryPrefix.size() + kTemporaryNoiseLength ||
        !name.starts_with(kTemporaryPrefix))
        return false;
    for (const char c : name.substr(kTemporaryPrefix.size())) {
        if (kTemporaryAlphabet.find(c) == std::string_view::npos)
            return false;
    }
    return true;
}

int RemoveStaleTemporaries(const std::filesystem::path& folder,
                           std::chrono::system_clock::time_point now) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    UniqueFd dir(::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return 0;
    // The listing gets its own descriptor: closedir closes it, `dir` stays for the removals.
    DIR* listing = ::fdopendir(::dup(dir.get()));
    if (listing == nullptr)
        return 0;
    // Names are copied out first: readdir may reuse its entry, and removing files during a listing
    // makes its later results unspecified.
    std::vector<std::string> candidates;
    while (const dirent* entry = ::readdir(listing)) {
        if (IsTemporaryName(entry->d_name))
            candidates.emplace_back(entry->d_name);
    }
    ::closedir(listing);

    int removed = 0;
    for (const std::string& candidate : candidates) {
        struct stat info {};
        // A file exactly one hour old stays, as does one dated after `now`, whose age is negative.
        if (::fstatat(dir.get(), candidate.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(info.st_mode) || now - LastWritten(info) <= kStaleTemporaryAge)
            continue;
        // Should the name have become a link since, unlinkat removes the link, never what it
        // points to.
        FileChangePoint(FileChange::Remove);
        if (::unlinkat(dir.get(), candidate.c_str(), 0) == 0)
            ++removed;
    }
    return removed;
}

}  // namespace ardevo
