/*
 * Puts a bundle's files on disk as one step that either happens whole or leaves no quiz folder.
 * The bundle is read and validated in memory, then a loop looks for a numbered name that is free
 * or already holds the same files. For a free name, the members are written to a hidden staging
 * folder, checked there and renamed into place. The staging folder is made at most once per call
 * and must be dropped on each failing way out after that.
 */
#include "files/quiz_bundle_unpacking.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <system_error>

#include "files/descriptor_writes.h"
#include "files/file_access.h"
#include "files/index_file.h"
#include "files/quiz_bundle.h"
#include "files/quiz_files_check.h"
#include "files/stale_temporaries.h"
#include "files/unique_fd.h"
#include "files/zip_archive.h"

namespace ardevo {

namespace fs = std::filesystem;

namespace {

// A bundle is never larger than what it may unpack to.
constexpr std::size_t kMaxBundleBytes = ZipTotalMaxSize;
// Past this many quizzes of one name, the learner has other troubles.
constexpr int kMaxNumberedNames = 999;

constexpr const char* kCannotUnpack = "Impossible de décompresser le fichier %s dans le dossier %s";

bool IsIndexName(const std::string& name) {
    return name.size() > 4 && (name.compare(name.size() - 4, 4, ".INT") == 0 ||
                               name.compare(name.size() - 4, 4, ".int") == 0);
}

// Whether `folder` holds this bundle's files as it unpacked them; the index may differ in the
// initial level the drill writes into it.
bool HoldsBundle(const fs::path& folder, const QuizBundle& bundle) {
    // Only the bundle's own members are compared; other files in the folder do not prevent a
    // match.
    for (const auto& member : bundle.members) {
        const auto bytes = ReadWholeFile(folder / member.name, member.bytes.size());
        if (!bytes || bytes->size() != member.bytes.size())
            return false;
        // The two bytes at InitialLevelOffset are skipped in the index alone; a difference
        // anywhere else makes it another quiz.
        for (std::size_t i = 0; i < bytes->size(); ++i) {
            const bool level =
                IsIndexName(member.name) && i >= InitialLevelOffset && i < InitialLevelOffset + 2;
            if (!level && (*bytes)[i] != member.bytes[i])
                return false;
        }
    }
    return true;
}

constexpr std::string_view kStagingPrefix = ".ardevo-bundle-";

// A fresh, empty folder in `parent`, hidden while it is filled.
std::optional<fs::path> MakeStagingFolder(const fs::path& parent) {
    // mkdtemp writes the six characters over the X's in place, so it needs a modifiable string.
    // Being inside `parent` keeps the folder on the file system it is later renamed within.
    std::string name = (parent / (std::string(kStagingPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(name.data()))
        return std::nullopt;
    return fs::path(name);
}

// What an unpacking killed midway left in `quizFolder`: its staging folders (never a link)
// older than a running unpacking could be.
void RemoveStaleStagingFolders(const fs::path& quizFolder) {
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (auto it = fs::directory_iterator(quizFolder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        std::error_code entryError;
        // The length must be the prefix plus mkdtemp's six characters. is_directory follows links,
        // hence the separate test for a link.
        if (name.size() != kStagingPrefix.size() + 6 || name.rfind(kStagingPrefix, 0) != 0 ||
            !it->is_directory(entryError) || it->is_symlink(entryError)) {
            continue;
        }
        // The age test spares the folder of another unpacking still at work; when the time cannot
        // be read, the folder is left too.
        const auto written = fs::last_write_time(it->path(), entryError);
        if (!entryError && now - written > kStaleTemporaryAge)
            fs::remove_all(it->path(), entryError);
    }
}

// The rename changes the parent folder's entries, so it is the parent that has to be flushed. A
// failure here does not undo an unpacking already in place.
bool FlushFolder(const fs::path& folder) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return fd.get() >= 0 && FlushToDisk(fd.get());
}

}  // namespace

BundleUnpacking UnpackQuizBundle(const fs::path& bundlePath, const fs::path& quizFolder) {
    BundleUnpacking done;
    const auto bytes = ReadWholeFile(bundlePath, kMaxBundleBytes);
    if (!bytes) {
        done.error = FormatWithPaths("Impossible ouvrir le fichier %s", {bundlePath});
        return done;
    }
    const auto read = ReadQuizBundle(*bytes);
    if (!read.ok()) {
        done.error = FormatWithPaths(read.error, {bundlePath});
        return done;
    }
    const auto& bundle = read.bundle;
    const auto cannot = [&] {
        done.error = FormatWithPaths(kCannotUnpack, {bundlePath, quizFolder});
        return done;
    };
    std::error_code ec;
    // symlink_status does not follow links, so a quiz folder that is itself a link is refused, as
    // is one that does not exist.
    if (quizFolder.empty() || !fs::is_directory(fs::symlink_status(quizFolder, ec)))
        return cannot();
    RemoveStaleStagingFolders(quizFolder);

    std::optional<fs::path> staging;
    // Does nothing when no staging folder was made, so any way out may call it.
    const auto dropStaging = [&] {
        if (staging)
            fs::remove_all(*staging, ec);
        staging.reset();
    };
    // If PAYS holds another quiz and PAYS-2 is free, the bundle goes to PAYS-2. Unpacking it again
    // passes over PAYS and reopens PAYS-2.
    for (int n = 1; n <= kMaxNumberedNames; ++n) {
        // Numbered as a learner would number copies: NAME, NAME-2, NAME-3...
        const fs::path target =
            quizFolder / (n == 1 ? bundle.quizName : bundle.quizName + "-" + std::to_string(n));
        const auto status = fs::symlink_status(target, ec);
        // The status is that of the entry itself: a link, even a dangling one, takes up its name
        // and is never opened as this bundle's folder.
        if (fs::exists(status)) {
            if (fs::is_directory(status) && HoldsBundle(target, bundle)) {
                dropStaging();
                done.quizFile = target / bundle.members.front().name;
                return done;
            }
            continue;
        }
        // After a rename that lost its name to another folder, the files already written and
        // checked are used for the next number.
        if (!staging) {
            staging = MakeStagingFolder(quizFolder);
            if (!staging)
                return cannot();
            for (const auto& member : bundle.members) {
                const fs::path file = *staging / member.name;
                // A name such as donnees/pays.INT needs its folder first. An existing folder is no
                // error, so `ec` is tested rather than the returned value.
                fs::create_directories(file.parent_path(), ec);
                if (ec || !WriteWholeFile(file, member.bytes)) {
                    dropStaging();
                    return cannot();
                }
            }
            // The index and dictionary read as the session will read them.
            const auto check = CheckQuizFiles(*staging / bundle.members.front().name);
            if (check.state != QuizFilesCheck::State::Whole) {
                dropStaging();
                done.error = FormatWithPaths(
                    "Le fichier %s n'est pas un quiz à partager valide : « %s » n'est pas valide.",
                    {bundlePath, check.file.filename()});
                return done;
            }
        }
        // Never over a folder that appeared meanwhile.
        if (::renameat2(AT_FDCWD, staging->c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) !=
            0) {
            if (errno == EEXIST)
                continue;
            dropStaging();
            return cannot();
        }
        // The folder now stands under `target`, so its old path is forgotten, not removed.
        staging.reset();
        FlushFolder(quizFolder);
        done.quizFile = target / bundle.members.front().name;
        return done;
    }
    // Reached when every number was taken; a staging folder may remain if a rename found its name
    // taken.
    dropStaging();
    return cannot();
}

}  // namespace ardevo
