#pragma once

#include <string>
#include <system_error>
#include <utility>

namespace ardevo {

// What a file operation came to: done, or why not, in words a message can show after the
// file's name. It converts to bool so that a caller asking only "did it work?" reads plainly.
class FileResult {
public:
    FileResult() = default;
    static FileResult Failure(std::string reason, int error = 0) {
        FileResult result;
        result.ok_ = false;
        result.reason_ = std::move(reason);
        result.error_ = error;
        return result;
    }

    bool ok() const { return ok_; }
    operator bool() const { return ok_; }
    // Empty on success.
    const std::string& reason() const { return reason_; }
    // The errno behind the failure; 0 when the refusal was this program's own.
    int error() const { return error_; }

private:
    bool ok_ = true;
    std::string reason_;
    int error_ = 0;
};

// The system's words for an errno value.
inline std::string SystemReason(int error) {
    return std::generic_category().message(error);
}

// A failure the system reported in `error`.
inline FileResult SystemFailure(int error) {
    return FileResult::Failure(SystemReason(error), error);
}

}  // namespace ardevo
