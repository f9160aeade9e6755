#include "tools/output_files.h"

#include <fstream>

#include <unistd.h>

namespace ardevo {

namespace {

std::filesystem::path TemporaryName(const std::filesystem::path& target) {
    auto name = target;
    name += ".tmp-" + std::to_string(::getpid());
    return name;
}

bool WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

}  // namespace

std::optional<std::string> WriteOutputFiles(const std::vector<OutputFile>& files) {
    std::vector<std::filesystem::path> written;
    const auto removeWritten = [&] {
        std::error_code ignored;
        for (const auto& path : written)
            std::filesystem::remove(path, ignored);
    };
    for (const auto& file : files) {
        std::error_code error;
        const auto folder = file.path.parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder, error);
        if (error) {
            removeWritten();
            return "cannot create the folder " + folder.string() + ": " + error.message();
        }
        const auto temporary = TemporaryName(file.path);
        written.push_back(temporary);
        if (!WriteFile(temporary, file.bytes)) {
            removeWritten();
            return "cannot write " + file.path.string();
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code error;
        std::filesystem::rename(written[i], files[i].path, error);
        if (error) {
            removeWritten();
            return "cannot write " + files[i].path.string() + ": " + error.message();
        }
    }
    return std::nullopt;
}

}  // namespace ardevo
