/*
 * Finds a file whose name may differ in case from the one asked for, trying the exact path first
 * and scanning the folder only when that fails.
 */
#include "tools/file_lookup.h"

#include <algorithm>
#include <string>
#include <vector>

namespace ardevo {

namespace {

// Sizes are compared first because std::equal would otherwise read past a shorter b. Only A to Z
// change, 'A' (65) becoming 'a' (97).
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::optional<std::filesystem::path> FindFileIgnoringCase(const std::filesystem::path& wanted) {
    std::error_code error;
    if (std::filesystem::is_regular_file(wanted, error))
        return wanted;
    const auto folder = wanted.has_parent_path() ? wanted.parent_path() : ".";
    const auto name = wanted.filename().string();
    std::vector<std::filesystem::path> matches;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (SameIgnoringCase(it->path().filename().string(), name) && it->is_regular_file(error)) {
            // A bare name was searched in ".", so the added "./" is dropped again.
            matches.push_back(wanted.has_parent_path() ? it->path() : it->path().filename());
        }
    }
    if (matches.empty())
        return std::nullopt;
    // Directory order is unspecified; the smallest path makes the choice repeatable.
    return *std::min_element(matches.begin(), matches.end());
}

}  // namespace ardevo
