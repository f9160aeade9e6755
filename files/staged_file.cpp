#include "files/staged_file.h"

#include <cerrno>
#include <chrono>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/descriptor_writes.h"
#include "files/file_change_hook.h"

namespace ardevo {

namespace {

// A fresh name, short whatever the target's length: ".ardevo-" and ten letters or digits.
std::string TemporaryName(unsigned attempt) {
    unsigned char noise[10] = {};
    if (::getrandom(noise, sizeof noise, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof noise)) {
        auto seed = static_cast<unsigned long long>(
                        std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    (static_cast<unsigned long long>(::getpid()) << 32) ^ attempt;
        for (auto& byte : noise) {
            seed = seed * 6364136223846793005ULL + 1442695040888963407ULL;
            byte = static_cast<unsigned char>(seed >> 56);
        }
    }
    static constexpr char Alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".ardevo-";
    for (const unsigned char byte : noise)
        name.push_back(Alphabet[byte % (sizeof Alphabet - 1)]);
    return name;
}

bool FolderRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == ENAMETOOLONG;
}

}  // namespace

StagedFile StagedFile::Stage(const std::filesystem::path& target, ByteSpan bytes) {
    StagedFile staged;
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
        if (!replacing || !FolderRefusesNewFiles(error)) {
            staged.result_ = FileResult::Failure(
                "cannot create a file in its folder: " + SystemReason(error), error);
            return staged;
        }
        staged.inPlace_.Reset(::openat(folder, staged.place_.name.c_str(),
                                       O_WRONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
        struct stat now {};
        if (!staged.inPlace_.valid() || ::fstat(staged.inPlace_.get(), &now) != 0) {
            const int inPlaceError = errno;
            staged.result_ = FileResult::Failure(
                "its folder takes no new file (" + SystemReason(error) +
                    ") and the file cannot be written (" + SystemReason(inPlaceError) + ")",
                inPlaceError);
        } else if (!S_ISREG(now.st_mode)) {
            staged.result_ = FileResult::Failure("not a regular file");
        } else {
            staged.inPlaceBytes_.assign(bytes.begin(), bytes.end());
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
    if (!staged.result_)
        staged.Discard();
    return staged;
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

FileResult StagedFile::Commit() {
    if (!result_)
        return result_;
    if (committed_)
        return FileResult::Failure("already written");
    committed_ = true;
    const int folder = place_.folder.get();
    if (inPlace_.valid()) {
        // Written before it is cut to length, so a list of unchanged length is never short.
        FileResult written = WriteAllAt(inPlace_.get(), inPlaceBytes_, 0);
        if (written)
            FileChangePoint(FileChange::Truncate);
        if (written && ::ftruncate(inPlace_.get(), static_cast<off_t>(inPlaceBytes_.size())) != 0)
            written = SystemFailure(errno);
        if (written)
            written = FlushToDisk(inPlace_.get());
        if (written && !inPlace_.Close())
            written = SystemFailure(errno);
        return written;
    }
    FileChangePoint(FileChange::Rename);
    if (::renameat(folder, temporary_.c_str(), folder, place_.name.c_str()) != 0) {
        const FileResult failed = SystemFailure(errno);
        Discard();
        return failed;
    }
    temporary_.clear();
    // The rename is only durable once the folder is on the disk; some file systems cannot
    // flush a folder and say so with EINVAL.
    FileChangePoint(FileChange::FolderFlush);
    if (::fsync(folder) != 0 && errno != EINVAL) {
        const int error = errno;
        return FileResult::Failure(
            "written, but its folder could not be flushed: " + SystemReason(error), error);
    }
    return {};
}

}  // namespace ardevo
