#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <string>

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include "files/unique_fd.h"
#include "tests/support/other_user.h"
#include "tests/support/unprivileged_writer.h"

namespace ardevo::testing {

// A second program run, a process killed mid-write, another user or another mount namespace:
// each in a forked child of the test binary, which has no threads to lose in the fork. A
// child ends with _exit (no gtest teardown, no folder removed twice), and its alarm turns a
// hang into a failure instead of a stalled suite.

// What the child's body returns; anything else is a failed check.
inline constexpr int ChildPassed = 0;
inline constexpr int ChildFailed = 1;
// The child could not set up what the test needs (another user, a mount): the test skips.
inline constexpr int ChildCannot = 77;

// Whether the checks made so far in this child all held.
inline int ChildVerdict() {
    return ::testing::Test::HasFailure() ? ChildFailed : ChildPassed;
}

inline pid_t StartChild(const std::function<int()>& body, unsigned alarmSeconds = 20) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(alarmSeconds);
        ::_exit(body());
    }
    return pid;
}

struct ChildEnd {
    int code = -1;   // the exit code when it exited
    int signal = 0;  // the signal that ended it otherwise
    bool Passed() const { return signal == 0 && code == ChildPassed; }
    bool Cannot() const { return signal == 0 && code == ChildCannot; }
};

inline std::string Describe(const ChildEnd& end) {
    return end.signal != 0 ? "killed by signal " + std::to_string(end.signal)
                           : "exit code " + std::to_string(end.code);
}

inline ChildEnd WaitForChild(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status))
        return {-1, WTERMSIG(status)};
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0};
}

inline ChildEnd RunInChild(const std::function<int()>& body, unsigned alarmSeconds = 20) {
    return WaitForChild(StartChild(body, alarmSeconds));
}

// A one-way channel between the test and its children: a byte sent is a step reached, the
// write end closed everywhere is a release for every reader at once.
class Pipe {
public:
    Pipe() {
        int fds[2] = {-1, -1};
        if (::pipe(fds) != 0)
            ADD_FAILURE() << "no pipe";
        read_.Reset(fds[0]);
        write_.Reset(fds[1]);
    }
    void Send() {
        const char byte = 1;
        if (::write(write_.get(), &byte, 1) != 1)
            ADD_FAILURE() << "pipe write";
    }
    // Waits for a byte up to `timeoutMs`; false on timeout or when every writer has gone.
    bool Receive(int timeoutMs = 10000) {
        pollfd ready{read_.get(), POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) != 1)
            return false;
        char byte = 0;
        return ::read(read_.get(), &byte, 1) == 1;
    }
    void CloseRead() { read_.Reset(); }
    void CloseWrite() { write_.Reset(); }

private:
    UniqueFd read_, write_;
};

}  // namespace ardevo::testing
