#pragma once

#include <filesystem>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ardevo::testing {

// The user a root test run acts as where root's rights would hide the fault: its folder
// permissions bind. Only the group `gid` is kept.
inline constexpr uid_t Nobody = 65534;
inline bool BecomeUser(uid_t uid, gid_t gid) {
    return ::setgroups(1, &gid) == 0 && ::setgid(gid) == 0 && ::setuid(uid) == 0;
}

// Whether `uid` (in the group `gid` alone) can become that user here and pass into `folder`.
// A TMPDIR inside a private (0700) folder shuts every other user out of the test's folders,
// and a test acting as one then has nothing to test: it skips with this reason.
inline constexpr const char* kOtherUserShutOut =
    "another user cannot be acted as, or cannot pass into the test folder (is TMPDIR inside a "
    "private folder?)";
inline bool OtherUserReaches(const std::filesystem::path& folder, uid_t uid, gid_t gid) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(BecomeUser(uid, gid) && ::access(folder.c_str(), X_OK) == 0 ? 0 : 1);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid)
        return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace ardevo::testing
