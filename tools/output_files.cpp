#include "tools/output_files.h"

#include "files/staged_file.h"

namespace ardevo {

std::optional<std::string> WriteOutputFiles(const std::vector<OutputFile>& files) {
    std::vector<StagedFile> staged;
    staged.reserve(files.size());
    for (const auto& file : files) {
        std::error_code error;
        const auto folder = file.path.parent_path();
        if (!folder.empty())
            std::filesystem::create_directories(folder, error);
        if (error)
            return "cannot create the folder " + folder.string() + ": " + error.message();
        staged.push_back(StagedFile::Stage(file.path, file.bytes));
        if (!staged.back().result())
            return "cannot write " + file.path.string() + ": " + staged.back().result().reason();
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (const FileResult done = staged[i].Commit(); !done)
            return "cannot write " + files[i].path.string() + ": " + done.reason();
    }
    return std::nullopt;
}

}  // namespace ardevo
