#include "files/file_access.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "files/code_page.h"

namespace ardevo {

namespace {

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
            matches.push_back(wanted.has_parent_path() ? it->path() : it->path().filename());
        }
    }
    if (matches.empty())
        return std::nullopt;
    return *std::min_element(matches.begin(), matches.end());
}

std::optional<Bytes> ReadWholeFile(const std::filesystem::path& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

bool WriteWholeFile(const std::filesystem::path& path, ByteSpan bytes) {
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    std::error_code error;
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::filesystem::remove(temporary, error);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

std::string PathText(const std::filesystem::path& path) {
    const std::string utf8 = path.string();
    if (auto ansi = Utf8ToAnsi(utf8))
        return *ansi;
    std::string text;
    for (const char c : utf8)
        text.push_back(static_cast<unsigned char>(c) < 0x80 ? c : '?');
    return text;
}

std::string FormatWithPaths(std::string_view utf8Format,
                            std::initializer_list<std::filesystem::path> paths) {
    std::string text = Utf8ToAnsi(utf8Format).value_or(std::string(utf8Format));
    std::size_t from = 0;
    for (const auto& path : paths) {
        const auto at = text.find("%s", from);
        if (at == std::string::npos)
            break;
        const std::string shown = PathText(path);
        text.replace(at, 2, shown);
        from = at + shown.size();
    }
    return text;
}

}  // namespace ardevo
