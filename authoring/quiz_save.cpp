#include "authoring/quiz_save.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include <dirent.h>
#include <unistd.h>

#include "authoring/quiz_loader.h"
#include "authoring/source_writer.h"
#include "files/code_page.h"
#include "files/data_name.h"
#include "files/file_access.h"
#include "files/file_change_hook.h"
#include "files/quiz_bundle.h"
#include "files/quiz_file.h"
#include "files/ranking_file.h"

namespace ardevo {

namespace {

namespace fs = std::filesystem;

fs::path WithExtension(fs::path path, const char* extension) {
    path += extension;
    return path;
}

Bytes BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The data name a quiz file names, as UTF-8; nothing when the file cannot be read.
std::optional<std::string> DataNameOf(const fs::path& quizFile) {
    const auto bytes = ReadWholeFile(quizFile);
    if (!bytes)
        return std::nullopt;
    const auto read = ReadQuizFile(*bytes, QuizFileFormat(*bytes));
    if (!read.ok())
        return std::nullopt;
    return read.quiz.format == QuizFormat::Unicode ? read.quiz.dataName
                                                   : AnsiToUtf8(read.quiz.dataName);
}

// The index and dictionary of a data name, as the program finds them: exact name first, else
// ignoring case.
struct DataFiles {
    std::optional<fs::path> index, dictionary;
    bool Any() const { return index || dictionary; }
};

DataFiles FindDataFiles(const fs::path& folder, const std::string& dataName) {
    const auto path = DataNamePath(dataName);
    if (!path)
        return {};
    const auto base = folder / *path;
    return {FindFileIgnoringCase(WithExtension(base, ".INT")),
            FindFileIgnoringCase(WithExtension(base, ".DIC"))};
}

bool Holds(const std::optional<fs::path>& file, const Bytes& bytes) {
    if (!file)
        return true;
    const auto held = ReadWholeFile(*file, bytes.size());
    return held && *held == bytes;
}

bool IsQuizFileName(const std::string& name) {
    if (name.size() < 5)
        return false;
    std::string extension = name.substr(name.size() - 4);
    for (auto& c : extension)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    return extension == ".inw";
}

}  // namespace

struct FolderQuizzes {
    struct Quiz {
        fs::path file;
        std::string dataName;
        DataFiles data;
    };
    bool read = false;
    bool unknown = false;  // the folder could not be listed
    std::vector<Quiz> quizzes;
};

std::shared_ptr<FolderQuizzes> ShareFolderQuizzes() {
    return std::make_shared<FolderQuizzes>();
}

namespace {

void ReadFolderQuizzes(FolderQuizzes& folderQuizzes, const fs::path& folder) {
    folderQuizzes.read = true;
    DIR* dir = ::opendir((folder.empty() ? fs::path(".") : folder).c_str());
    if (!dir) {
        folderQuizzes.unknown = true;
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!IsQuizFileName(name))
            continue;
        if (auto dataName = DataNameOf(folder / name)) {
            auto data = FindDataFiles(folder, *dataName);
            folderQuizzes.quizzes.push_back({folder / name, std::move(*dataName), data});
        }
    }
    ::closedir(dir);
}

// The data files the quizzes of a folder name: the quiz saved over's, and every other's.
struct NamedData {
    const FolderQuizzes& folder;
    fs::path ourQuiz;
    DataFiles ours;
    std::string oursName;

    NamedData(const FolderQuizzes& quizzes, fs::path quiz) : folder(quizzes), ourQuiz(quiz) {
        for (const auto& q : folder.quizzes) {
            if (q.file == ourQuiz) {
                ours = q.data;
                oursName = q.dataName;
            }
        }
    }
    bool Unknown() const { return folder.unknown; }
    bool OthersName(const DataFiles& files) const {
        for (const auto& q : folder.quizzes) {
            if (q.file == ourQuiz)
                continue;
            for (const auto& file : {files.index, files.dictionary}) {
                if (file && (file == q.data.index || file == q.data.dictionary))
                    return true;
            }
        }
        return false;
    }
    bool OursNames(const DataFiles& files) const {
        return (files.index && files.index == ours.index) ||
               (files.dictionary && files.dictionary == ours.dictionary);
    }
};

// Whether the new data files may take `dataName`: nothing bears it yet, or the same bytes, or
// files that no quiz of the folder names (what a killed save left).
bool DataNameFree(const OutputFiles& output, const fs::path& folder, const std::string& dataName,
                  const NamedData& named, const BuiltQuiz& built) {
    // Another quiz of the same set may have staged it already.
    const auto base = folder / *DataNamePath(dataName);
    if (output.Stages(WithExtension(base, ".INT")) || output.Stages(WithExtension(base, ".DIC")))
        return false;
    const DataFiles files = FindDataFiles(folder, dataName);
    if (!files.Any())
        return true;
    if (Holds(files.index, built.indexFile) && Holds(files.dictionary, built.dictionaryFile))
        return true;
    return !named.Unknown() && !named.OursNames(files) && !named.OthersName(files);
}

// "verbes-3" is the third name of "verbes".
std::string NameRoot(const std::string& dataName) {
    const auto dash = dataName.rfind('-');
    if (dash == std::string::npos || dash == 0 || dash + 1 == dataName.size())
        return dataName;
    for (std::size_t i = dash + 1; i < dataName.size(); ++i) {
        if (dataName[i] < '0' || dataName[i] > '9')
            return dataName;
    }
    const char before = dataName[dash - 1];
    return before == '/' || before == '\\' ? dataName : dataName.substr(0, dash);
}

// The first free name of `taken`'s root, its second, its third...
std::optional<std::string> FreshDataName(const OutputFiles& output, const fs::path& folder,
                                         const std::string& taken, const NamedData& named,
                                         const BuiltQuiz& built) {
    const std::string root = NameRoot(taken);
    for (int n = 1; n < 1000; ++n) {
        const std::string name = n == 1 ? root : root + "-" + std::to_string(n);
        if (name != taken && DataNamePath(name) && DataNameFree(output, folder, name, named, built))
            return name;
    }
    return std::nullopt;
}

// The bundle of a built quiz, with the quiz's configuration file when the folder has one.
bool StageBundle(OutputFiles& files, const fs::path& bundlePath, const fs::path& folder,
                 const std::string& base, const std::string& dataName, const BuiltQuiz& built) {
    return files.Stage(bundlePath, BuiltQuizBundle(built, folder, base, dataName));
}

// The starting entries of a built quiz's list, dated as the program dates them: the quiz file's
// default date (its bytes before the first zero) when it carries its info block.
std::vector<RankingEntry> StartingEntries(const BuiltQuiz& built) {
    RankingDate date = built.index.ranking.date;
    if (built.quiz.info) {
        date = {};
        const auto& stored = built.quiz.info->defaultRankingDate;
        for (std::size_t i = 0; i < date.size() && stored[i] != 0; ++i)
            date[i] = stored[i];
    }
    return InitialRankingEntries(built.index.ranking, date);
}

// The learner's list of the quiz saved over, when the new quiz would refuse it for its length:
// its entries in a list of the new length, staged after the quiz file, under the list's lock
// (held by `staged` until the set is committed).
bool StageCarriedRanking(OutputFiles& files, StagedQuiz& staged, const fs::path& folder,
                         const std::string& base, const fs::path& oldQuiz) {
    const BuiltQuiz& built = *staged.built.quiz;
    const auto list = FindFileIgnoringCase(folder / (base + ".SCO"));
    const auto old = list ? LoadQuiz(oldQuiz) : QuizLoad{};
    const std::int16_t length = built.index.ranking.Length();
    if (!old.quiz || old.quiz->Unicode() || built.quiz.format != QuizFormat::CodePage ||
        old.quiz->index.ranking.Length() == length)
        return true;
    staged.rankingLock = FileLock::Acquire(*list, std::chrono::seconds(2));
    const auto bytes = staged.rankingLock->HeldOrNoLocks() ? ReadWholeFile(*list) : std::nullopt;
    auto entries = bytes ? ReadRankingFile(*bytes, old.quiz->index.ranking.Length()) : std::nullopt;
    if (!entries)
        return true;  // no list of the old quiz: the program deals with it as it always has
    // Every entry keeps its place best first: a shorter list keeps the best, a longer one takes
    // the new quiz's starting entries of the places it adds, ordered in after equal results.
    const auto starting = StartingEntries(built);
    for (std::size_t i = entries->size(); i < starting.size(); ++i)
        entries->push_back(starting[i]);
    std::stable_sort(entries->begin(), entries->end(), [](const auto& a, const auto& b) {
        return a.score.level != b.score.level ? a.score.level > b.score.level
                                              : a.score.score > b.score.score;
    });
    entries->resize(static_cast<std::size_t>(length));
    return files.Stage(*list, WriteRankingFile(*entries));
}

// Builds in the format the source needs.
void Build(StagedQuiz& staged, const QuizSource& source, RandomGenerator& random,
           std::optional<QuizFormat> format) {
    staged.format = ChooseFormat(source, format);
    staged.built = BuildQuiz(source, random, staged.format.format);
    staged.dataName = source.dataName;
}

}  // namespace

Bytes BuiltQuizBundle(const BuiltQuiz& built, const fs::path& folder, const std::string& baseName,
                      const std::string& dataName) {
    const auto data = DataNamePath(dataName);
    if (!data)
        return {};
    std::vector<QuizBundleMember> members = {
        {baseName + ".INW", built.quizFile},
        {WithExtension(*data, ".INT").generic_string(), built.indexFile},
        {WithExtension(*data, ".DIC").generic_string(), built.dictionaryFile}};
    if (const auto config = FindFileIgnoringCase(folder / (baseName + ".CFG"))) {
        if (auto bytes = ReadWholeFile(*config))
            members.push_back({baseName + ".CFG", std::move(*bytes)});
    }
    return WriteQuizBundle(members);
}

std::uint32_t ContentSeed(const QuizSource& source) {
    // FNV-1a over the two texts that hold the whole content.
    std::uint32_t hash = 2166136261u;
    const auto add = [&](const std::string& text) {
        for (const char c : text) {
            hash ^= static_cast<std::uint8_t>(c);
            hash *= 16777619u;
        }
    };
    add(WriteSourceToml(source));
    add(WriteSourceItems(source));
    return hash;
}

bool StageQuizSource(OutputFiles& files, const fs::path& folder, const std::string& baseName,
                     const QuizSource& source) {
    return files.Stage(folder / (baseName + ".toml"), BytesOf(WriteSourceToml(source))) &&
           files.Stage(folder / source.itemsFile, BytesOf(WriteSourceItems(source)));
}

StagedQuiz StageQuizSave(OutputFiles& files, const QuizSource& source, RandomGenerator& random,
                         const QuizStaging& staging) {
    StagedQuiz staged;
    const fs::path& folder = staging.folder;
    const fs::path quizPath = folder / (staging.baseName + ".INW");
    const RandomGenerator start = random;
    if (staging.seedFromContent)
        random.Seed(ContentSeed(source));
    Build(staged, source, random, staging.format);
    if (!staged.built.quiz)
        return staged;

    // Data files that a quiz of the folder names (the one saved over, or another) and that would
    // change take a fresh name instead: the old quiz file names whole old files until the new
    // one takes its place, and no other quiz gets this one's items.
    const auto oldQuiz = FindFileIgnoringCase(quizPath);
    QuizSource renamed;
    const QuizSource* saved = &source;
    std::shared_ptr<FolderQuizzes> folderQuizzes = staging.folderQuizzes;
    if (!folderQuizzes)
        folderQuizzes = ShareFolderQuizzes();
    if (!folderQuizzes->read)
        ReadFolderQuizzes(*folderQuizzes, folder);
    const NamedData named(*folderQuizzes, oldQuiz.value_or(quizPath));
    const BuiltQuiz& first = *staged.built.quiz;
    std::optional<std::string> otherName;
    if (named.ours.index && named.ours.dictionary && named.oursName != source.dataName &&
        NameRoot(named.oursName) == NameRoot(source.dataName) &&
        Holds(named.ours.index, first.indexFile) &&
        Holds(named.ours.dictionary, first.dictionaryFile)) {
        // The content the quiz already holds under a name of its own keeps that name, so that
        // the same content saves the same bytes.
        otherName = named.oursName;
    } else if (!DataNameFree(files, folder, source.dataName, named, first)) {
        otherName = FreshDataName(files, folder, source.dataName, named, first);
        if (!otherName) {
            staged.error = "cannot write " + quizPath.string() +
                           ": no data name is free for its new index beside it";
            return staged;
        }
    }
    if (otherName) {
        renamed = source;
        renamed.dataName = *otherName;
        saved = &renamed;
        random = start;
        if (staging.seedFromContent)
            random.Seed(ContentSeed(renamed));
        Build(staged, renamed, random, staging.format);
        if (!staged.built.quiz)
            return staged;
    }
    // The old quiz's data files go once the new quiz file is in place, unless another quiz of
    // the folder names them too.
    if (!named.Unknown() && !named.OthersName(named.ours)) {
        const DataFiles now = FindDataFiles(folder, staged.dataName);
        for (const auto& file : {named.ours.index, named.ours.dictionary}) {
            if (file && file != now.index && file != now.dictionary)
                staged.replaced.push_back(*file);
        }
    }

    // The new index holds the source's initial level, the author's word: the editor opens a quiz
    // with the level its index holds, so the learner's choice stays unless the author changes it.
    const BuiltQuiz& built = *staged.built.quiz;
    const auto data = folder / *DataNamePath(staged.dataName);
    // The quiz file last: until it is renamed into place, the old one names the old files.
    staged.staged =
        files.Stage(WithExtension(data, ".INT"), built.indexFile) &&
        files.Stage(WithExtension(data, ".DIC"), built.dictionaryFile) &&
        (!staging.writeSource || StageQuizSource(files, folder, staging.baseName, *saved)) &&
        (!staging.bundlePath || StageBundle(files, *staging.bundlePath, folder, staging.baseName,
                                            staged.dataName, built)) &&
        files.Stage(quizPath, built.quizFile) &&
        (!oldQuiz || StageCarriedRanking(files, staged, folder, staging.baseName, *oldQuiz));
    if (!staged.staged)
        staged.error = files.error();
    return staged;
}

void RemoveReplacedFiles(const OutputFiles& committed, const std::vector<fs::path>& replaced) {
    for (const auto& file : replaced) {
        if (committed.Stages(file))
            continue;  // another quiz of the set took the name
        FileChangePoint(FileChange::Remove);
        ::unlink(file.c_str());
    }
}

QuizSaveResult SaveQuiz(const QuizSource& source, const QuizSaveRequest& request) {
    QuizSaveResult result;
    QuizSource withItems;
    const QuizSource* saving = &source;
    if (source.itemsFile.empty()) {
        // The items file takes the quiz's name when the source gives it none.
        withItems = source;
        withItems.itemsFile = request.baseName + ".tsv";
        saving = &withItems;
    }
    RandomGenerator random(request.seed.value_or(0));
    QuizStaging staging;
    staging.folder = request.folder;
    staging.baseName = request.baseName;
    staging.format = request.format;
    staging.writeSource = request.writeSource;
    staging.bundlePath = request.bundlePath;
    staging.seedFromContent = !request.seed.has_value();
    OutputFiles files;
    StagedQuiz staged = StageQuizSave(files, *saving, random, staging);
    result.format = staged.format;
    result.diagnostics = std::move(staged.built.diagnostics);
    result.dataName = staged.dataName;
    if (!staged.built.quiz)
        return result;
    if (!staged.staged) {
        result.error = staged.error;
        return result;
    }
    if (!files.Commit()) {
        result.error = files.error();
        return result;
    }
    RemoveReplacedFiles(files, staged.replaced);
    result.saved = true;
    result.quiz = request.folder / (request.baseName + ".INW");
    return result;
}

}  // namespace ardevo
