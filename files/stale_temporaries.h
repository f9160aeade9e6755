#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>

namespace ardevo {

// A killed write leaves its staged temporary behind (StagedFile names them ".ardevo-" and ten
// small letters or digits); nothing else ever removes them.
bool IsTemporaryName(std::string_view name);

// How old a temporary must be before it is taken for a dead write's: a running instance
// stages, flushes and renames its temporary within seconds.
inline constexpr std::chrono::seconds kStaleTemporaryAge = std::chrono::hours(1);

// Removes from `folder` (the current folder when empty) each regular file whose name is
// exactly a temporary's and that was last written more than kStaleTemporaryAge before `now`.
// A link is never followed nor removed, nor is anything else that merely looks like one.
// Says how many were removed; a folder that cannot be read removes nothing.
int RemoveStaleTemporaries(const std::filesystem::path& folder,
                           std::chrono::system_clock::time_point now);

}  // namespace ardevo
