#pragma once

#include <cerrno>
#include <filesystem>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/other_user.h"

namespace ardevo::testing {

// The writer whom a folder's mode binds: the test's own user, or Nobody in a root run.
inline uid_t UnprivilegedWriter() {
    return ::getuid() == 0 ? Nobody : ::getuid();
}
inline bool BecomeUnprivilegedWriter() {
    return ::getuid() != 0 || BecomeUser(Nobody, Nobody);
}

// Why the unprivileged writer cannot work under `folder` (empty when it can): a root run whose
// TMPDIR lies in a private (0700) folder keeps Nobody out of every test folder. A test that
// needs that writer skips with this reason.
inline std::string WhyUnprivilegedCannotReach(const std::filesystem::path& folder) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(BecomeUnprivilegedWriter() && ::access(folder.c_str(), X_OK) == 0 ? 0 : 1);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return {};
    return "the unprivileged user " + std::to_string(UnprivilegedWriter()) + " cannot reach " +
           folder.string() + " (is TMPDIR inside a private folder?)";
}

}  // namespace ardevo::testing
