#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "files/byte_coding.h"
#include "tests/support/file_bytes.h"

namespace ardevo::testing {

// Every file of a folder by name (only regular files are ever written there).
using FolderState = std::map<std::string, Bytes>;

inline FolderState StateOf(const std::filesystem::path& folder) {
    FolderState state;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        state[entry.path().filename().string()] = ReadBytes(entry.path());
    return state;
}

inline std::optional<Bytes> FileIn(const FolderState& state, const std::string& name) {
    const auto found = state.find(name);
    return found == state.end() ? std::nullopt : std::optional<Bytes>(found->second);
}

// A staged file's name: what a kill between its creation and its rename leaves behind, a
// hidden name the program never reads.
inline bool IsStagedName(const std::string& name) {
    return name.starts_with(".ardevo-");
}

}  // namespace ardevo::testing
