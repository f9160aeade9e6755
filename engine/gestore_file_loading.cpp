#include "engine/gestore_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <system_error>

#include "engine/display_settings.h"
#include "engine/drill_view.h"
#include "engine/learner_place.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/quiz_bundle_opening.h"
#include "engine/session_messages.h"
#include "engine/truncated_text.h"
#include "files/code_page.h"
#include "files/configuration_block.h"
#include "files/data_name.h"
#include "files/file_access.h"
#include "files/file_change_hook.h"
#include "files/scrambling.h"
#include "files/stale_temporaries.h"
#include "files/unicode_text.h"
#include "files/write_guard.h"

namespace ardevo {

namespace fs = std::filesystem;

namespace {

// Whether the file can be opened for reading and writing, as the session's streams are.
bool OpensForUpdate(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    return f.is_open();
}

fs::path WithSuffix(const fs::path& base, std::string_view suffix) {
    return fs::path(base.string() + std::string(suffix));
}

// `file` + ".bak", or ".bak1", ".bak2"... where that is taken: a kept file is never overwritten.
fs::path UnusedBackupName(const fs::path& file) {
    fs::path backup = WithSuffix(file, ".bak");
    std::error_code ec;
    for (int n = 1; fs::exists(backup, ec) || fs::is_symlink(backup, ec); ++n)
        backup = WithSuffix(file, ".bak" + std::to_string(n));
    return backup;
}

// The ranking date a new list gets from the quiz file: its bytes up to the first zero, as a
// zero-terminated copy keeps them.
RankingDate DateAsText(const std::array<std::uint8_t, 4>& stored) {
    RankingDate date{};
    for (std::size_t i = 0; i < date.size() && stored[i] != 0; ++i)
        date[i] = stored[i];
    return date;
}

// The texts of a quiz as UTF-8: a first-format quiz file keeps them in Windows-1252 (some of
// them passed through code page 850 before they are shown), its index and dictionary files
// in code page 850; the second format keeps every text in UTF-8.
std::string QuizFileText(QuizFormat format, std::string_view stored) {
    return format == QuizFormat::Unicode ? std::string(stored) : AnsiToUtf8(stored);
}

std::string QuizFileTextThroughOem(QuizFormat format, std::string_view stored) {
    return format == QuizFormat::Unicode ? std::string(stored) : OemToUtf8(AnsiToOem(stored));
}

std::int16_t Characters(std::string_view text) {
    return static_cast<std::int16_t>(CharacterCount(text));
}
}  // namespace

// ---------------------------------------------------------------------------------------
// The quiz file.

void GestoreFile::ChooseQuizFile() {
    FileDialogRequest request;
    request.caption = "Ouvrir un Fichier";
    request.filter = "Fichiers INW (*.inw)|*.inw|Tous les fichiers (*.*)|*.*|";
    request.defaultExtension = "inw";
    if (QuizDir.empty())
        request.startFolder = QuizStartFolder;
    if (!Platform)
        return;
    const auto chosen = Platform->FileDialog(request);
    if (!chosen)
        return;
    AcceptQuizFileName(*chosen);
}

void GestoreFile::AcceptQuizFileName(const fs::path& chosen) {
    const auto path = QuizFileToOpen(chosen);
    if (!path)
        return;
    std::error_code ec;
    fs::path absolute = fs::absolute(*path, ec);
    if (ec)
        absolute = *path;
    std::string base = absolute.lexically_normal().string();
    const auto refuse = [] {
        if (Platform) {
            Platform->MessageBox("Ouvrir un fichier .INW", "Nom du Fichier non valide!",
                                 MessageIcon::None);
        }
    };
    const auto dot = base.rfind('.');
    if (dot == std::string::npos)
        return refuse();
    std::string ext = base.substr(dot + 1);
    for (auto& c : ext) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    if (ext != "inw")
        return refuse();
    QuizExt = ext;
    base.resize(dot);
    QuizBase = base;
    const auto slash = base.rfind('/');
    QuizDir = slash == std::string::npos ? fs::path(base) : fs::path(base.substr(0, slash + 1));
    Loaded = 1;
}

void GestoreFile::MakeQuizFileNames() {
    QuizFileName = WithSuffix(QuizBase, ".INW");
    RankingFileName = WithSuffix(QuizBase, ".SCO");
}

void GestoreFile::MakeConfigFileName() {
    ConfigFileName = WithSuffix(QuizBase, ".CFG");
}

void GestoreFile::MakeDataFileNames() {
    IndexFileName = WithSuffix(DataBase, ".INT");
    ItemFileName = WithSuffix(DataBase, ".DIC");
}

void GestoreFile::OpenQuizFile() {
    Loaded = 0;
    // What writes killed here before left behind; nothing else would ever remove it.
    RemoveStaleTemporaries(QuizFileName.parent_path(), std::chrono::system_clock::now());
    const auto found = FindFileIgnoringCase(QuizFileName);
    auto bytes = found ? ReadWholeFile(*found) : std::nullopt;
    if (!bytes) {
        ShowFileError(kCannotOpen, QuizFileName);
        return;
    }
    QuizBytes = std::move(*bytes);
    ReadQuizHeader();
    QuizBytes.clear();
    QuizBytes.shrink_to_fit();
}

void GestoreFile::ReadQuizHeader() {
    Loaded = 1;
    PromptLines = 1;
    // Either format opens; any other version is refused below as a later one.
    Format = QuizFileFormat(QuizBytes);
    const QuizFileRead read = ReadQuizFile(QuizBytes, Format);
    const QuizFile& quiz = read.quiz;

    // Reading goes on after a damaged text; any other error ended it where it was met.
    bool ended = false;
    for (const auto error : read.errors) {
        switch (error) {
            case QuizFileError::UnknownVersion:
                ShowFileError(kLaterVersion, QuizFileName);
                break;
            case QuizFileError::WrongVersionCode:
                ShowFileError(kNotValid, QuizFileName);
                break;
            case QuizFileError::DamagedText:
                ShowFileError(kTampered, QuizFileName);
                break;
            case QuizFileError::Invalid:
            case QuizFileError::InvalidText:
                ShowFileError(kNotValid, QuizFileName);
                break;
        }
        Loaded = 0;
        if (error != QuizFileError::DamagedText)
            ended = true;
    }
    if (ended)
        return;

    VersionId = quiz.version;
    Version = Format == QuizFormat::Unicode ? std::string(UnicodeVersionText)
                                            : std::string(VersionText(quiz.version));
    VersionCodeText = Format == QuizFormat::Unicode ? std::string(UnicodeVersionCode)
                                                    : std::string(VersionCode(quiz.version));

    // A damaged data name has already been reported; its data files are never opened.
    if (Loaded == 1) {
        // Outside input never chooses where the program writes: the data files stay in the
        // quiz file's folder.
        const auto dataName = DataNamePath(QuizFileText(Format, quiz.dataName));
        if (!dataName) {
            ShowFileError(kNotValid, QuizFileName);
            Loaded = 0;
            return;
        }
        DataBase = QuizDir / *dataName;
    }

    PromptFromQuiz = quiz.prompt.has_value();
    if (quiz.prompt) {
        PromptPrefix1 = QuizFileTextThroughOem(Format, quiz.prompt->prefix1);
        PromptPrefix2 = QuizFileTextThroughOem(Format, quiz.prompt->prefix2);
        PromptSuffix = QuizFileTextThroughOem(Format, quiz.prompt->suffix);
    }
    DisplayMode = quiz.displayMode;
    // A restore keeps the table the current item was read with.
    if (RestoringSession == 0) {
        PendingColumns.assign(quiz.columns.begin(), quiz.columns.end());
    }

    HasInfoBlock = quiz.info ? 1 : 0;
    if (quiz.info) {
        QuestionsPerCycle = quiz.info->questionsPerCycle;
        MinRightAnswers = quiz.info->minRightAnswers;
        Title = QuizFileText(Format, quiz.info->title);
        TitleLen = Characters(Title);
        for (std::size_t i = 0; i < InfoText.size(); ++i) {
            InfoText[i] = QuizFileText(Format, quiz.info->info[i]);
            ScrambleText(InfoText[i]);
        }
        DefaultRankingDate = quiz.info->defaultRankingDate;
    }
    PromptLines = quiz.promptLines;
    LineBreakChar = static_cast<char>(quiz.lineBreakChar);
    // The byte breaks the prompt's texts as the index file holds them: in code page 850 for
    // the first format.
    LineBreakText = Format == QuizFormat::Unicode ? std::string(1, LineBreakChar)
                                                  : OemToUtf8(std::string(1, LineBreakChar));
    LabelsFromQuiz = quiz.version == QuizVersion::V102 && quiz.info.has_value();
    if (LabelsFromQuiz) {
        ColumnLabels.clear();
        MaxLabelLen = 0;
        for (const auto& label : quiz.labels) {
            ColumnLabels.push_back(QuizFileText(Format, label));
            MaxLabelLen = std::max(MaxLabelLen, Characters(ColumnLabels.back()));
        }
    }

    if (ReadCompanionConfig() == 0) {
        bool applied = false;
        if (quiz.configuration && View) {
            ByteReader in(QuizBytes, read.configurationOffset);
            applied = ReadDisplaySettings(in, Format);
        } else {
            applied = quiz.configuration.has_value();
        }
        if (!applied) {
            // Without a companion file the quiz's own block is what the display needs.
            ShowFileError(kNotValid, QuizFileName);
            Loaded = 0;
            return;
        }
    }
    if (View)
        View->ApplyConfiguredFont();
}

std::int16_t GestoreFile::ReadCompanionConfig() {
    MakeConfigFileName();
    // A quiz in a read-only folder takes the learner's own configuration first, once a first
    // open has made the learner's folder for it.
    std::optional<fs::path> found;
    if (!FolderTakesNewFiles(QuizDir)) {
        const fs::path place = LearnerPlaceOf(LearnerDataFolder, QuizBase);
        if (!place.empty())
            found = FindFileIgnoringCase(LearnerCopyOf(place, QuizBase, ".CFG"));
    }
    if (!found)
        found = FindFileIgnoringCase(ConfigFileName);
    const auto bytes = found ? ReadWholeFile(*found) : std::nullopt;
    if (!bytes)
        return 0;
    ByteReader in(*bytes);
    // A file shorter than a block is no configuration file.
    if (View)
        return ReadDisplaySettings(in, Format) ? 1 : 0;
    return ReadConfigurationBlock(in, Format) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// The index, dictionary and ranking files.

void GestoreFile::OpenDataFiles() {
    Loaded = 0;
    IndexPath.clear();
    // A missing index is reported as missing: creating it empty could only make a file
    // wherever a dangling link beside the quiz points.
    if (auto found = FindFileIgnoringCase(IndexFileName))
        IndexPath = *found;
    std::optional<Bytes> indexBytes;
    LearnerPlace.clear();
    HandedOutRanking.clear();
    if (!IndexPath.empty() && (OpensForUpdate(IndexPath) || TakeLearnerPlace()))
        indexBytes = ReadWholeFile(IndexPath);
    if (!indexBytes) {
        ShowFileError(kCannotOpen, IndexFileName);
        return;
    }
    IndexBytes = std::move(*indexBytes);
    IndexHash = IndexContentHash(IndexBytes);

    const auto itemFile = FindFileIgnoringCase(ItemFileName);
    auto dictionary = itemFile ? ReadWholeFile(*itemFile) : std::nullopt;
    if (!dictionary) {
        ShowFileError(kCannotOpen, ItemFileName);
        return;
    }
    // A second-format dictionary is UTF-8 throughout: its fields are then valid wherever the
    // index sends a question.
    if (Format == QuizFormat::Unicode &&
        !Utf8Characters(std::string_view(reinterpret_cast<const char*>(dictionary->data()),
                                         dictionary->size()))) {
        ShowFileError(kNotValid, ItemFileName);
        return;
    }
    Dictionary = std::move(*dictionary);
    Loaded = 1;

    bool placeIsNew = false;
    if (!LearnerPlace.empty()) {
        std::error_code ec;
        placeIsNew = !fs::exists(LearnerPlace, ec);
        fs::create_directories(LearnerPlace, ec);
        RemoveStaleTemporaries(LearnerPlace, std::chrono::system_clock::now());
        HandedOutRanking = FindFileIgnoringCase(RankingFileName).value_or(fs::path());
        RankingFileName = LearnerCopyOf(LearnerPlace, QuizBase, ".SCO");
    }
    const auto rankingFile = FindFileIgnoringCase(RankingFileName);
    RankingFileFound = rankingFile.has_value();
    RankingPath = rankingFile.value_or(RankingFileName);
    if (RankingFileFound)
        RepairRanking();
    RankingOpen = RankingFileFound && OpensForUpdate(RankingPath);

    LoadIndex();
    IndexBytes.clear();
    IndexBytes.shrink_to_fit();
    if (Loaded != 1)
        return;

    if (RankingOpen) {
        const auto bytes = ReadWholeFile(RankingPath);
        auto entries = bytes ? QuizRanking::Read(*bytes, RankingLength, Format) : std::nullopt;
        if (entries) {
            Ranking = std::move(*entries);
        } else {
            RecreateDamagedRanking();
        }
    } else if (!RankingFileFound) {
        CreateRankingFile();
    }
    if (!RankingOpen) {
        ShowFileError(kCannotOpenOrCreate, RankingFileName);
        Loaded = 0;
    } else if (placeIsNew && Platform) {
        Platform->MessageBox(FormatWithPaths(kKeptInLearnerPlace, {QuizFileName, LearnerPlace}),
                             "Message", MessageIcon::None);
    }
}

bool GestoreFile::TakeLearnerPlace() {
    if (!IsReadOnlyPlace(IndexPath))
        return false;
    LearnerPlace = LearnerPlaceOf(LearnerDataFolder, QuizBase);
    return !LearnerPlace.empty();
}

void GestoreFile::RecreateDamagedRanking() {
    // The old list is kept under another name, never overwritten.
    RankingOpen = false;
    const fs::path backup = UnusedBackupName(RankingPath);
    std::error_code ec;
    FileChangePoint(FileChange::Rename);
    fs::rename(RankingPath, backup, ec);
    if (ec) {
        RecreateDamagedRankingInPlace(ec.value());
        return;
    }
    const fs::path damaged = RankingPath;
    RankingPath = RankingFileName;
    CreateRankingFile();
    if (!RankingOpen)
        return;
    if (Platform) {
        Platform->MessageBox(FormatWithPaths(kRankingRecreated, {damaged, backup}), "Erreur",
                             MessageIcon::None);
    }
}

void GestoreFile::RecreateDamagedRankingInPlace(int renameError) {
    // A folder that takes no new name: the old list is kept in the learner's data folder
    // instead, and the new one written over it.
    if (LearnerDataFolder.empty() ||
        (renameError != EACCES && renameError != EPERM && renameError != EROFS))
        return;
    const fs::path folder = LearnerDataFolder / "damaged-lists";
    std::error_code ec;
    fs::create_directories(folder, ec);
    const fs::path backup = UnusedBackupName(folder / RankingPath.filename());
    const auto lock = LockRanking();
    constexpr std::size_t MaxKeptBytes = std::size_t{64} << 20;
    const auto damaged = ReadWholeFile(RankingPath, MaxKeptBytes);
    if (!damaged || !WriteWholeFile(backup, *damaged))
        return;
    auto entries = InitialRanking();
    if (!WriteRanking(entries))
        return;
    Ranking = std::move(entries);
    RankingOpen = true;
    if (Platform) {
        Platform->MessageBox(FormatWithPaths(kRankingRecreatedInPlace, {RankingPath, backup}),
                             "Erreur", MessageIcon::None);
    }
}

std::int16_t GestoreFile::LoadingAnswerColumnCount() const {
    if (RestoringSession != 0)
        return AnswerColumnCount;
    return static_cast<std::int16_t>(PendingColumns.size()) - 1;
}

void GestoreFile::LoadIndex() {
    IndexReadOptions options;
    options.quizVersion = VersionId;
    options.hasInfoBlock = HasInfoBlock == 1;
    options.readPrompt = !PromptFromQuiz;
    const std::int16_t columns = LoadingAnswerColumnCount();
    options.labelCount = !LabelsFromQuiz && DisplayMode == 2 ? std::max<int>(columns, 0) : 0;
    options.format = Format;

    IndexFileRead read = ReadIndexFile(IndexBytes, options);
    if (!read.ok()) {
        ShowFileError(*read.error == IndexFileError::DamagedInfo ? kTampered : kNotValid,
                      IndexFileName);
        Loaded = 0;
        return;
    }
    if (!ItemPositionsFit(read.index, Dictionary.size())) {
        // The index sends a record past the end of the dictionary file.
        ShowFileError(kNotValid, ItemFileName);
        Loaded = 0;
        return;
    }
    Index = std::move(read.index);
    if (!LearnerPlace.empty()) {
        const auto chosen =
            ReadLearnerLevel(LearnerCopyOf(LearnerPlace, QuizBase, ".NIV"), Index.maxLevel);
        if (chosen)
            Index.initialLevel = *chosen;
    }

    MaxLevel = Index.maxLevel;
    InitialLevel = Index.initialLevel;
    LevelTablePos = Index.levelTablePos;
    if (HasInfoBlock == 0) {
        Title = DataText(TrimIndexTitle(Index.title));
        TitleLen = Characters(Title);
        QuestionsPerCycle = Index.questionsPerCycle;
        MinRightAnswers = Index.minRightAnswers;
        for (std::size_t i = 0; i < InfoText.size(); ++i) {
            // The index keeps its info texts as the quiz file does, in Windows-1252.
            InfoText[i] = QuizFileText(Format, Index.info[i]);
            ScrambleText(InfoText[i]);
        }
    }
    RankingLength = Index.ranking.Length();
    if (!PromptFromQuiz) {
        PromptPrefix1 = DataText(Index.prefix1);
        PromptPrefix2 = DataText(Index.prefix2);
        PromptSuffix = DataText(Index.suffix);
    }
    MaxAnswerLen = Index.MaxAnswerLen();
    MaxQuestionLen = Index.maxQuestionLenByte;
    if (MaxQuestionLen < MaxAnswerLen)
        MaxQuestionLen = MaxAnswerLen;
    QuestionField.clear();
    Prompt.clear();
    PromptCapacity =
        static_cast<std::int16_t>(Characters(PromptPrefix1) + Characters(PromptPrefix2) +
                                  Characters(PromptSuffix) + MaxQuestionLen);
    if (!LabelsFromQuiz) {
        MaxLabelLen = 0;
        ColumnLabels.clear();
        if (DisplayMode == 2) {
            // Kept as stored: in Windows-1252, as the quiz file keeps its own.
            for (const auto& label : Index.labels) {
                ColumnLabels.push_back(QuizFileText(Format, label));
                MaxLabelLen = std::max(MaxLabelLen, Characters(ColumnLabels.back()));
            }
        }
    }
    // A row whose quiz gives no label shows an empty one.
    if (DisplayMode == 2 && static_cast<int>(ColumnLabels.size()) < columns) {
        ColumnLabels.resize(static_cast<std::size_t>(columns));
    }
    SetLevel(InitialLevel);
}

void GestoreFile::CommitColumnTable() {
    Columns = PendingColumns;
    AnswerColumnCount = static_cast<std::int16_t>(Columns.size()) - 1;
    FieldCount = 0;
    for (const auto c : Columns)
        FieldCount = std::max(FieldCount, c);
    ItemFields.assign(static_cast<std::size_t>(FieldCount), std::string());
}

QuizRanking GestoreFile::InitialRanking() const {
    const RankingDate date =
        HasInfoBlock == 1 ? DateAsText(DefaultRankingDate) : Index.ranking.date;
    return QuizRanking::Initial(Index.ranking, date, Format);
}

void GestoreFile::CreateRankingFile() {
    auto entries = InitialRanking();
    if (!HandedOutRanking.empty()) {
        // A list of another length is no list of this quiz: the index's initial one serves.
        const auto bytes = ReadWholeFile(HandedOutRanking);
        if (auto handed = bytes ? QuizRanking::Read(*bytes, RankingLength, Format) : std::nullopt)
            entries = std::move(*handed);
    }
    RankingPath = RankingFileName;
    if (!WriteRanking(entries))
        return;
    Ranking = std::move(entries);
    RankingOpen = true;
}

namespace {

// Where a list written in place keeps its old bytes meanwhile; none without a data folder.
fs::path RankingGuardFolder() {
    return LearnerDataFolder.empty() ? fs::path() : LearnerDataFolder / "unfinished-writes";
}

}  // namespace

bool GestoreFile::WriteRanking(const QuizRanking& entries) {
    return WriteWholeFile(RankingPath, entries.Write(), RankingGuardFolder()).ok();
}

void GestoreFile::RepairRanking() {
    std::error_code ec;
    const fs::path guards = RankingGuardFolder();
    if (guards.empty() || !fs::exists(WriteGuardPath(guards, RankingPath), ec))
        return;
    // Under the lock: an instance writing the list now may hold the guard looked at.
    const auto lock = LockRanking();
    if (lock.HeldOrNoLocks())
        (void)RepairTornWrite(guards, RankingPath);
}

void GestoreFile::CloseFiles() {
    Index = IndexFile{};
    Dictionary.clear();
    Dictionary.shrink_to_fit();
    Ranking = QuizRanking(Format);
    PendingRanking = QuizRanking(Format);
    PendingRankingValid = false;
    RankingOpen = false;
    QuizBytes.clear();
    IndexBytes.clear();
}

}  // namespace ardevo
