#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace ardevo {

// The file-system type of a folder (statfs's f_type); nothing when it cannot be told.
using FileSystemTypeProbe =
    std::function<std::optional<std::int64_t>(const std::filesystem::path&)>;
std::optional<std::int64_t> StatfsType(const std::filesystem::path& folder);

// Whether the type is one shared over a network or a cluster. WAL needs shared memory that
// only processes on one machine see, so such a folder gets the rollback journal.
bool IsNetworkFileSystem(std::int64_t type);

// Types the tests name.
inline constexpr std::int64_t kNfsType = 0x6969;
inline constexpr std::int64_t kCifsType = 0xFF534D42;
inline constexpr std::int64_t kExt4Type = 0xEF53;

}  // namespace ardevo
