#include "editor/editor_save.h"

#include "authoring/output_files.h"
#include "files/data_name.h"
#include "files/file_access.h"
#include "files/quiz_bundle.h"

namespace ardevo {

namespace {

std::filesystem::path WithExtension(std::filesystem::path path, const char* extension) {
    path += extension;
    return path;
}

Bytes BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

}  // namespace

std::optional<std::string> SaveCheckedQuiz(const QuizCheck& check,
                                           const std::filesystem::path& quizPath, bool withSource) {
    if (!check.built)
        return "the quiz did not pass its checks";
    const auto data = DataNamePath(check.source.dataName);
    if (!data)
        return "the data name leaves the quiz's folder";
    const auto folder = quizPath.parent_path();
    const auto base = quizPath.stem().string();
    std::vector<OutputFile> files = {
        {quizPath, check.built->quizFile},
        {WithExtension(folder / *data, ".INT"), check.built->indexFile},
        {WithExtension(folder / *data, ".DIC"), check.built->dictionaryFile},
    };
    if (withSource) {
        files.push_back({folder / (base + ".toml"), BytesOf(check.tomlText)});
        files.push_back({folder / check.source.itemsFile, BytesOf(check.itemsText)});
    }
    return WriteOutputFiles(files);
}

Bytes CheckedQuizBundle(const QuizCheck& check, const std::string& baseName,
                        const std::filesystem::path& folder) {
    const auto data = DataNamePath(check.source.dataName);
    if (!check.built || !data)
        return {};
    std::vector<QuizBundleMember> members = {
        {baseName + ".INW", check.built->quizFile},
        {WithExtension(*data, ".INT").generic_string(), check.built->indexFile},
        {WithExtension(*data, ".DIC").generic_string(), check.built->dictionaryFile}};
    // A quiz handed out is drilled as its teacher set it up.
    if (const auto config = FindFileIgnoringCase(folder / (baseName + ".CFG"))) {
        if (auto bytes = ReadWholeFile(*config))
            members.push_back({baseName + ".CFG", std::move(*bytes)});
    }
    return WriteQuizBundle(members);
}

}  // namespace ardevo
