#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "files/byte_coding.h"
#include "files/file_access.h"

namespace ardevo::testing {

// What a file holds; nothing (no bytes) when it cannot be read.
inline Bytes ReadBytes(const std::filesystem::path& path) {
    return ReadWholeFile(path).value_or(Bytes{});
}

// A text's bytes, as a test writes a file's content.
inline Bytes B(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

// Writes a test's file whole; a file the test could not set up fails it.
inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    if (!WriteWholeFile(path, bytes))
        ADD_FAILURE() << "cannot write " << path;
}

}  // namespace ardevo::testing
