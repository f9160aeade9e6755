#include "files/staged_file.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/descriptor_writes.h"
#include "files/file_change_hook.h"
#include "files/temporary_name.h"
#include "files/write_guard.h"

namespace ardevo {

namespace {

// A fresh name of the temporaries' shape.
std::string TemporaryName(unsigned attempt) {
    unsigned char noise[kTemporaryNoiseLength] = {};
    if (::getrandom(noise, sizeof noise, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof noise)) {
        auto seed = static_cast<unsigned long long>(
                        std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (static_cast<unsigned long long>(::getpid()) << 32) ^ attempt;
        for (auto& byte : noise) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            byte = static_cast<unsigned char>(seed >> 56);
        }
    }
    std::string name(kTemporaryPrefix);
    for (const unsigned char byte : noise)
        name.push_back(kTemporaryAlphabet[byte % kTemporaryAlphabet.size()]);
    return name;
}

// Staging beside the file failed in a way that writing it where it lies may get past: the
// folder takes no new file, or the disk or quota has no room for a second copy (a list of
// unchanged length needs no new room in place). Any other failure is reported as it is.
bool InPlaceMayServe(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG ||
           error == ENOSPC || error == EDQUOT;
}

// The folder refuses to let the staged file replace this one: a sticky folder where the file is
// another user's.
bool RenameRefused(int error) {
    return error == EPERM || error == EACCES;
}

}  // namespace

StagedFile StagedFile::Stage(const std::filesystem::path& target, ByteSpan bytes,
                             const std::filesystem::path& guardFolder) {
    StagedFile staged;
    staged.target_ = target;
    staged.guardFolder_ = guardFolder;
    staged.result_ = LocateFileToWrite(target, staged.place_);
    if (!staged.result_)
        return staged;
    const int folder = staged.place_.folder.get();
    const bool replacing = staged.place_.exists;
    const struct stat& old = staged.place_.status;

    UniqueFd file;
    int error = 0;
    for (unsigned attempt = 0; attempt < 100 && !file.valid(); ++attempt) {
        const std::string name = TemporaryName(attempt);
        // A new file takes the umask's mode; a replacement starts private and gets the old
        // file's mode below.
        FileChangePoint(FileChange::Create);
        file.Reset(::openat(folder, name.c_str(),
                            O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK,
                            replacing ? 0600 : 0666));
        error = file.valid() ? 0 : errno;
        if (file.valid())
            staged.temporary_ = name;
        else if (error != EEXIST && error != EINTR)
            break;
    }
    if (!file.valid()) {
        if (replacing && InPlaceMayServe(error)) {
            staged.inPlaceBytes_.assign(bytes.begin(), bytes.end());
            staged.PrepareInPlace(error);
        } else {
            staged.result_ = FileResult::Failure(
                "cannot create a file in its folder: " + SystemReason(error), error);
        }
        return staged;
    }

    struct stat made {};
    if (::fstat(file.get(), &made) != 0 || !S_ISREG(made.st_mode)) {
        staged.result_ = FileResult::Failure("not a regular file");
        staged.Discard();
        return staged;
    }
    if (replacing) {
        // The owner can be kept only by a privileged writer, the group by a member of it;
        // the mode always.
        FileChangePoint(FileChange::Owner);
        if (::fchown(file.get(), old.st_uid, old.st_gid) != 0)
            (void)!::fchown(file.get(), static_cast<uid_t>(-1), old.st_gid);
        FileChangePoint(FileChange::Mode);
        if (::fchmod(file.get(), old.st_mode & 07777) != 0) {
            staged.result_ = SystemFailure(errno);
        }
    }
    if (staged.result_)
        staged.result_ = WriteAllAt(file.get(), bytes, 0);
    if (staged.result_)
        staged.result_ = FlushToDisk(file.get());
    if (staged.result_ && !file.Close())
        staged.result_ = SystemFailure(errno);
    if (!staged.result_) {
        staged.Discard();
        const int failed = staged.result_.error();
        if (replacing && (failed == ENOSPC || failed == EDQUOT)) {
            staged.inPlaceBytes_.assign(bytes.begin(), bytes.end());
            staged.PrepareInPlace(failed);
        }
    }
    return staged;
}

void StagedFile::PrepareInPlace(int stagingError) {
    // Read too when guarded: the guard keeps the old bytes.
    const int access = guardFolder_.empty() ? O_WRONLY : O_RDWR;
    FileResult opened = OpenPlaceForWriting(place_, access, inPlace_);
    if (opened)
        opened = ReserveSpace(inPlace_.get(), inPlaceBytes_.size());
    if (!opened) {
        inPlace_.Reset();
        inPlaceBytes_.clear();
        result_ = FileResult::Failure(
            "no copy can be made beside it (" + SystemReason(stagingError) +
                ") and the file cannot be written in place (" + opened.reason() + ")",
            opened.error());
        return;
    }
    result_ = {};
}

StagedFile::~StagedFile() {
    Discard();
}

void StagedFile::Discard() {
    if (!temporary_.empty() && place_.folder.valid()) {
        FileChangePoint(FileChange::Remove);
        ::unlinkat(place_.folder.get(), temporary_.c_str(), 0);
    }
    temporary_.clear();
}

FileResult StagedFile::CommitInPlace() {
    struct stat status {};
    if (::fstat(inPlace_.get(), &status) != 0)
        return SystemFailure(errno);
    const bool guarded = !guardFolder_.empty();
    if (guarded) {
        // The guard is made only once the disk has room for the new bytes, and before any of
        // them is written.
        Bytes old;
        FileResult kept = ReserveSpace(inPlace_.get(), inPlaceBytes_.size());
        if (kept)
            kept = ReadAllOf(inPlace_.get(), old);
        if (kept)
            kept = SaveWriteGuard(guardFolder_, target_, status, old, inPlaceBytes_);
        // A write that cannot be guarded is not made: a list kept whole, and the learner told,
        // is better than one a kill could leave mixed.
        if (!kept) {
            return FileResult::Failure(
                "its old content cannot be kept aside while it is written in place: " +
                    kept.reason(),
                kept.error());
        }
    }
    FileResult written = RewriteInPlace(inPlace_.get(), inPlaceBytes_);
    if (written && !inPlace_.Close())
        written = SystemFailure(errno);
    // A failed write keeps its guard: the next start puts the old bytes back.
    if (written && guarded)
        (void)DropWriteGuard(guardFolder_, target_);
    return written;
}

FileResult StagedFile::Commit() {
    if (!result_)
        return result_;
    if (committed_)
        return FileResult::Failure("already written");
    committed_ = true;
    if (inPlace_.valid())
        return CommitInPlace();
    const int folder = place_.folder.get();
    FileChangePoint(FileChange::Rename);
    if (::renameat(folder, temporary_.c_str(), folder, place_.name.c_str()) != 0) {
        const int error = errno;
        FileResult failed = SystemFailure(error);
        if (RenameRefused(error)) {
            // The staged copy holds the bytes to write in place.
            const UniqueFd staged(
                ::openat(folder, temporary_.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            if (staged.valid() && ReadAllOf(staged.get(), inPlaceBytes_)) {
                Discard();
                PrepareInPlace(error);
                failed = result_ ? CommitInPlace() : result_;
            }
        }
        Discard();
        return failed;
    }
    temporary_.clear();
    // The rename is only durable once the folder is on the disk.
    if (const FileResult flushed = FlushFolderToDisk(folder); !flushed) {
        return FileResult::Failure(
            "written, but its folder could not be flushed: " + flushed.reason(), flushed.error());
    }
    return {};
}

}  // namespace ardevo
