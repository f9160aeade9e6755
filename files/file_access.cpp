/*
 * Looks up, reads and writes whole files, patches bytes inside an existing one, and renders paths
 * for messages. Both public readers share one bounded loop and differ only in whether a file over
 * the limit fails or is cut. The whole-file writer goes through a StagedFile, while the in-place
 * writer first pins the target down as a FilePlace, opens it, checks the range and flushes.
 * Nothing is kept between calls.
 */
#include "files/file_access.h"

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/code_page.h"
#include "files/descriptor_writes.h"
#include "files/file_place.h"
#include "files/staged_file.h"
#include "files/unicode_text.h"
#include "files/unique_fd.h"

namespace ardevo {

namespace {

// Folds only A to Z; other bytes, such as those of an accented UTF-8 letter, must match exactly.
// The size test comes first because std::equal is given no end for `b`.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& wanted) {
    std::error_code error;
    if (std::filesystem::is_regular_file(wanted, error))
        return wanted;
    const auto folder = wanted.has_parent_path() ? wanted.parent_path() : ".";
    const auto name = wanted.filename().string();
    std::vector<std::filesystem::path> matches;
    // An error from the is_regular_file check is overwritten by the increment before the condition
    // sees it, so only a failure to open or advance the listing ends the loop. Matches found until
    // then still count.
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (SameIgnoringCase(it->path().filename().string(), name) && it->is_regular_file(error)) {
            // Keeps the form of `wanted`: a bare name gives back a bare name, not "./name".
            matches.push_back(wanted.has_parent_path() ? it->path() : it->path().filename());
        }
    }
    if (matches.empty())
        return std::nullopt;
    // A folder is listed in no fixed order, so the smallest path is taken to give the same answer
    // on every run.
    return *std::min_element(matches.begin(), matches.end());
}

namespace {

// Reads a regular file up to `maxBytes`; past that, fails or (`cut`) stops there.
std::optional<Bytes> ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                                     bool cut) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    // Non-blocking, so that a FIFO swapped in after the look above cannot hold the open.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    // Checked again on the open descriptor, since the path may now lead to another file; the size
    // used below is this file's.
    if (!file.valid() || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    if (static_cast<std::uint64_t>(status.st_size) > maxBytes && !cut)
        return std::nullopt;
    Bytes bytes;
    bytes.reserve(static_cast<std::size_t>(
        std::min<std::uint64_t>(static_cast<std::uint64_t>(status.st_size), maxBytes)));
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(file.get(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            return bytes;
        // The file can grow after fstat, so the limit is enforced here too. With `maxBytes`
        // 100000, a first read of 65536 leaves 34464; a second full read then fails, or adds just
        // 34464 bytes when `cut`. A file of exactly `maxBytes` passes.
        if (static_cast<std::size_t>(n) > maxBytes - bytes.size()) {
            if (!cut)
                return std::nullopt;
            bytes.insert(bytes.end(), chunk, chunk + (maxBytes - bytes.size()));
            return bytes;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

}  // namespace

std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path, std::size_t maxBytes) {
    return ReadRegularFile(path, maxBytes, false);
}

std::optional<Bytes> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes) {
    return ReadRegularFile(path, maxBytes, true);
}

FileResult WriteWholeFile(const std::filesystem::path& path, ByteSpan bytes,
                          const std::filesystem::path& guardFolder) {
    StagedFile staged = StagedFile::Stage(path, bytes, guardFolder);
    return staged.Commit();
}

FileResult WriteInPlace(const std::filesystem::path& path, std::uint64_t offset, ByteSpan bytes) {
    FilePlace place;
    if (FileResult located = LocateFileToWrite(path, place); !located)
        return located;
    if (!place.exists)
        return FileResult::Failure("missing", ENOENT);
    UniqueFd file;
    if (FileResult opened = OpenPlaceForWriting(place, O_WRONLY, file); !opened)
        return opened;
    struct stat status {};
    if (::fstat(file.get(), &status) != 0)
        return SystemFailure(errno);
    // Compared by subtraction because offset + size could wrap. In a file of 100 bytes, offset 96
    // takes 4 bytes but not 5.
    if (offset > static_cast<std::uint64_t>(status.st_size) ||
        bytes.size() > static_cast<std::uint64_t>(status.st_size) - offset)
        return FileResult::Failure("shorter than the place written");
    if (FileResult written = WriteAllAt(file.get(), bytes, static_cast<off_t>(offset)); !written)
        return written;
    return FlushToDisk(file.get());
}

std::string PathText(const std::filesystem::path& path) {
    // A name is any bytes on Linux: what is not UTF-8 in it shows as '?', byte for byte.
    const std::string native = path.string();
    std::string_view rest(native);
    std::string text;
    while (!rest.empty()) {
        // Each pass copies the valid run, then trades one bad byte for '?', so the loop always
        // advances: 'a', 0xFF, 'b' becomes "a?b".
        const std::string_view valid = Utf8Prefix(rest, rest.size());
        text += valid;
        rest.remove_prefix(valid.size());
        if (!rest.empty()) {
            text.push_back('?');
            rest.remove_prefix(1);
        }
    }
    return text;
}

std::string FormatWithPaths(std::string_view utf8Format,
                            std::initializer_list<std::filesystem::path> paths) {
    std::string text(utf8Format);
    std::size_t from = 0;
    for (const auto& path : paths) {
        const auto at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        const std::string shown = PathText(path);
        text.replace(at, 2, shown);
        // Searching resumes after the inserted text, so a "%s" inside a file name is not taken for
        // a placeholder.
        from = at + shown.size();
    }
    return text;
}

}  // namespace ardevo
