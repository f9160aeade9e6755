#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "files/byte_coding.h"
#include "files/file_access.h"

namespace ardevo::testing {

// What a file holds; nothing (no bytes) when it cannot be read.
inline Bytes ReadBytes(const std::filesystem::path& path) {
    return ReadWholeFile(path).value_or(Bytes{});
}

// Writes a test's file whole; a file the test could not set up fails it.
inline void WriteBytes(const std::filesystem::path& path, const Bytes& bytes) {
    if (!WriteWholeFile(path, bytes))
        ADD_FAILURE() << "cannot write " << path;
}

}  // namespace ardevo::testing
