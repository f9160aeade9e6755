/*
 * Builds a shell command line from a tool and its arguments, runs it to its end, and hands back
 * its exit status with both output streams. The streams pass through two files in the scratch
 * folder, which must already exist, or the shell cannot open them and the tool never starts. The
 * remaining helpers prepare a test's files and look at what a run left behind.
 */
#pragma once

// Runs the real tools from the tests, in temporary folders.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temporary_folder.h"

namespace ardevo::test {

// The tests' one temporary folder.
using TempDir = ardevo::testing::TemporaryFolder;

inline std::string ReadText(const std::filesystem::path& path) {
    // Binary mode keeps line endings and NUL bytes as they are. A file that cannot be opened reads
    // as empty.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    // The temporary stream closes at the end of this statement, so a tool run next sees the full
    // text.
    std::ofstream(path, std::ios::binary) << text;
}

struct ToolRun {
    int status = -1;  // the exit status
    std::string out;
    std::string err;
};

// Nothing is special to the shell within single quotes except the quote itself, which is closed,
// escaped and reopened: a'b becomes 'a'\''b'. An empty argument becomes '' and so still counts as
// one.
inline std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Runs `tool` with `args`; its output is caught in files of `scratch`.
inline ToolRun RunTool(const std::string& tool, const std::vector<std::string>& args,
                       const std::filesystem::path& scratch) {
    const auto out = scratch / "tool.out";
    const auto err = scratch / "tool.err";
    std::string command = ShellQuoted(tool);
    for (const auto& a : args)
        command += " " + ShellQuoted(a);
    command += " >" + ShellQuoted(out.string()) + " 2>" + ShellQuoted(err.string());
    const int raw = std::system(command.c_str());
    ToolRun run;
    // A shell that did not end by exiting gives -1, never a false 0.
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = ReadText(out);
    run.err = ReadText(err);
    // Removed once read, so that FilesBelow on the same folder lists no capture files.
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return run;
}

inline ToolRun RunMake(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    return RunTool(ARDEVO_MAKE, args, scratch);
}
inline ToolRun RunDump(const std::vector<std::string>& args, const std::filesystem::path& scratch) {
    return RunTool(ARDEVO_DUMP, args, scratch);
}

// Every regular file below `root`, by its path relative to it.
inline std::vector<std::filesystem::path> FilesBelow(const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    if (!std::filesystem::exists(root))
        return files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        if (e.is_regular_file())
            files.push_back(std::filesystem::relative(e.path(), root));
    }
    // Directory iteration has no set order; sorting lets tests compare with a fixed list.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace ardevo::test
