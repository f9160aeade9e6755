#pragma once

#include <cstdint>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include "files/byte_coding.h"
#include "files/file_result.h"

namespace ardevo {

// A file named after a chosen name (QUIZ.INW, its .INT, .DIC, .SCO, .CFG): under its exact name
// first, otherwise the first regular file of the same folder, in name order, whose name matches
// ignoring the case of ASCII letters. The names came from file systems that ignore case.
std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& wanted);

// The whole content of a regular file; nothing when it cannot be read, is not a regular file
// (a FIFO or a device is looked at, never waited on) or holds more than `maxBytes`.
std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path,
                                   std::size_t maxBytes = std::numeric_limits<std::size_t>::max());

// At most the first `maxBytes` bytes of a regular file (all of a shorter one), read as
// ReadWholeFile reads; nothing when it cannot be read or is not a regular file.
std::optional<Bytes> ReadFileStart(const std::filesystem::path& path, std::size_t maxBytes);

// The one way this program writes a whole file: staged beside it and renamed over it (see
// StagedFile), so that a failed or interrupted write leaves the previous file whole, or written
// in place when no copy can take its place, then guarded by `guardFolder` when one is given.
// Says why when it failed.
FileResult WriteWholeFile(const std::filesystem::path& path, ByteSpan bytes,
                          const std::filesystem::path& guardFolder = {});

// Changes `bytes.size()` bytes of an existing regular file at `offset`, never growing it, never
// through a link that leaves the file's folder; flushed to the disk before it returns.
FileResult WriteInPlace(const std::filesystem::path& path, std::uint64_t offset, ByteSpan bytes);

// A path as a message shows it: UTF-8, a byte that is no UTF-8 as '?'.
std::string PathText(const std::filesystem::path& path);
// A message (UTF-8) with each "%s" replaced, in order, by
// the next of `paths`.
std::string FormatWithPaths(std::string_view utf8Format,
                            std::initializer_list<std::filesystem::path> paths);

}  // namespace ardevo
