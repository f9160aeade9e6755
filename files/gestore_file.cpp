/*
 * Loads a quiz and the files that go with it, hands out its questions and keeps its ranking list.
 * The quiz file is read first, since it names the index and dictionary and decides what the index
 * must still supply; the index then gives the ranking length needed to read the list. Loaded
 * carries the outcome from step to step, and a step that fails shows a message and leaves it 0.
 * Opening another quiz first saves the session, so that a failed attempt can be undone by
 * reloading the old files. Text is mostly held in the OEM code page and converted when shown.
 */
#include "files/gestore_file.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "app/main_menu_items.h"
#include "app/my_dialog.h"
#include "app/platform_services.h"
#include "app/program_state.h"
#include "files/code_page.h"
#include "files/configuration_block.h"
#include "files/data_name.h"
#include "files/file_access.h"
#include "files/item_record.h"
#include "files/scrambling.h"
#include "resources/main_menu.h"

namespace ardevo {

namespace fs = std::filesystem;

namespace {

const char* const CannotOpen = "Impossible ouvrir le fichier %s";
const char* const CannotOpenOrCreate = "Impossible ouvrir ou créer le fichier %s";
const char* const NotValid = "Fichier %s non valide";
const char* const Tampered = "Le Fichier %s a été modifié irrégulièrement";
const char* const LaterVersion =
    "Le fichier %s n'est pas valide ou est pour une version successive d'ARDEVO.EXE";
// Takes two paths, in this order: the damaged list, then the backup it was renamed to.
const char* const RankingRecreated =
    "Le fichier %s n'avait pas la longueur d'une liste: il a été renommé %s et créé de "
    "nouveau.";

// Whether the file can be opened for reading and writing, as the session's streams are.
bool OpensForUpdate(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec))
        return false;
    // Opening with in | out and no trunc neither creates a missing file nor empties an existing
    // one, so this test leaves the file as it is.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    return f.is_open();
}

// Appends instead of replacing an extension, because a base name may hold dots of its own:
// "/q/quiz.v2" with ".INT" gives "/q/quiz.v2.INT".
fs::path WithSuffix(const fs::path& base, std::string_view suffix) {
    return fs::path(base.string() + std::string(suffix));
}

// The ranking date a new list gets from the quiz file: its bytes up to the first zero, as a
// zero-terminated copy keeps them.
RankingDate DateAsText(const std::array<std::uint8_t, 4>& stored) {
    // Bytes after the first zero are dropped even when they are not zero: {12, 0, 5, 99} becomes
    // {12, 0, 0, 0}.
    RankingDate date{};
    for (std::size_t i = 0; i < date.size() && stored[i] != 0; ++i)
        date[i] = stored[i];
    return date;
}

std::string Truncated(std::string text, std::size_t max) {
    if (text.size() > max)
        text.resize(max);
    return text;
}

}  // namespace

// Asks the user for the quiz. A cancelled or failed load raises nothing here; Loaded tells how it
// went.
GestoreFile::GestoreFile() {
    LoadQuiz(std::nullopt);
}

GestoreFile::GestoreFile(const fs::path& quiz) {
    LoadQuiz(quiz);
}

GestoreFile::~GestoreFile() {
    CloseFiles();
}

// A refused or cancelled choice leaves Loaded untouched, so it must not be 1 on entry;
// OpenAnotherFile clears it first. The data file names can be made only after OpenQuizFile,
// because DataBase comes from the quiz file.
void GestoreFile::LoadQuiz(const std::optional<fs::path>& given) {
    if (given) {
        AcceptQuizFileName(*given);
    } else {
        ChooseQuizFile();
    }
    if (Loaded != 1)
        return;
    MakeQuizFileNames();
    OpenQuizFile();
    if (Loaded != 1)
        return;
    MakeDataFileNames();
    OpenDataFiles();
    // The column table is replaced only after a complete load. A failed one thus leaves Columns,
    // AnswerColumnCount and ItemFields of the previous quiz in place for RestoreSession.
    if (Loaded == 1 && RestoringSession == 0)
        CommitColumnTable();
}

// `format` should hold one "%s". Without a Platform the error stays silent, so callers also record
// it in Loaded.
void GestoreFile::ShowFileError(const char* format, const fs::path& file) {
    if (Platform)
        Platform->MessageBox(FormatWithPaths(format, {file}), "Erreur", MessageIcon::None);
}

// ---------------------------------------------------------------------------------------
// The quiz file.

void GestoreFile::ChooseQuizFile() {
    FileDialogRequest request;
    request.caption = "Ouvrir un Fichier";
    request.filter = "Fichiers INW (*.inw)|*.inw|Tous les fichiers (*.*)|*.*|";
    request.defaultExtension = "inw";
#ifdef ARDEVO_SAMPLES_DIR
    // Before any quiz has been chosen the bundled samples are the place to start.
    if (QuizDir.empty())
        request.startFolder = ARDEVO_SAMPLES_DIR;
#endif
    if (!Platform)
        return;
    const auto chosen = Platform->FileDialog(request);
    if (!chosen)
        return;
    AcceptQuizFileName(*chosen);
}

// Splits the chosen path into QuizBase, QuizExt and QuizDir: "/home/q/Prova.Inw" gives
// "/home/q/Prova", "inw" and "/home/q/". Each refusal returns before a member is changed, so the
// previous names survive it.
void GestoreFile::AcceptQuizFileName(const fs::path& path) {
    std::error_code ec;
    fs::path absolute = fs::absolute(path, ec);
    if (ec)
        absolute = path;
    std::string base = absolute.lexically_normal().string();
    const auto refuse = [] {
        if (Platform) {
            Platform->MessageBox("Ouvrir un fichier .INW", "Nom du Fichier non valide!",
                                 MessageIcon::None);
        }
    };
    // The last dot may belong to a folder: "/a.b/quiz" yields the extension "b/quiz", which the
    // test below refuses like any other wrong one.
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
    // The slash is kept, so a quiz in the root folder gets "/" and not an empty path.
    QuizDir = slash == std::string::npos ? fs::path(base) : fs::path(base.substr(0, slash + 1));
    Loaded = 1;
}

// The suffixes are upper case whatever the user chose; FindFileIgnoringCase later matches the
// file's real spelling. The ranking list is named after the quiz file, not after its data name.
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
    const auto found = FindFileIgnoringCase(QuizFileName);
    auto bytes = found ? ReadWholeFile(*found) : std::nullopt;
    if (!bytes) {
        ShowFileError(CannotOpen, QuizFileName);
        return;
    }
    // Held in a member for the time of ReadQuizHeader, which may read the configuration block from
    // these same bytes; released straight after.
    QuizBytes = std::move(*bytes);
    ReadQuizHeader();
    QuizBytes.clear();
    QuizBytes.shrink_to_fit();
}

// Starts from Loaded = 1 and lowers it at the first error. With damaged texts alone the remaining
// fields are still taken over, but Loaded stays 0 and the data files are not opened.
void GestoreFile::ReadQuizHeader() {
    Loaded = 1;
    PromptLines = 1;
    const QuizFileRead read = ReadQuizFile(QuizBytes);
    const QuizFile& quiz = read.quiz;

    // Reading goes on after a damaged text; any other error ended it where it was met.
    bool ended = false;
    for (const auto error : read.errors) {
        switch (error) {
            case QuizFileError::UnknownVersion:
                ShowFileError(LaterVersion, QuizFileName);
                break;
            case QuizFileError::WrongVersionCode:
                ShowFileError(NotValid, QuizFileName);
                break;
            case QuizFileError::DamagedText:
                ShowFileError(Tampered, QuizFileName);
                break;
            case QuizFileError::Invalid:
                ShowFileError(NotValid, QuizFileName);
                break;
        }
        Loaded = 0;
        if (error != QuizFileError::DamagedText)
            ended = true;
    }
    if (ended)
        return;

    VersionId = quiz.version;
    Version = std::string(VersionText(quiz.version));
    VersionCodeText = std::string(VersionCode(quiz.version));

    // A damaged data name has already been reported; its data files are never opened.
    if (Loaded == 1) {
        // Outside input never chooses where the program writes: the data files stay in the
        // quiz file's folder.
        const auto dataName = DataNamePath(AnsiToUtf8(quiz.dataName));
        if (!dataName) {
            ShowFileError(NotValid, QuizFileName);
            Loaded = 0;
            return;
        }
        DataBase = QuizDir / *dataName;
    }

    // Tells LoadIndex whether the index still has to supply the prompt texts.
    PromptFromQuiz = quiz.prompt.has_value();
    if (quiz.prompt) {
        // Converted to OEM because PickItem joins these with the item's raw fields and converts
        // the whole prompt back with OemToAnsi.
        PromptPrefix1 = AnsiToOem(quiz.prompt->prefix1);
        PromptPrefix2 = AnsiToOem(quiz.prompt->prefix2);
        PromptSuffix = AnsiToOem(quiz.prompt->suffix);
    }
    DisplayMode = quiz.displayMode;
    // A restore keeps the table the current item was read with.
    if (RestoringSession == 0) {
        // Parked here until CommitColumnTable; LoadingAnswerColumnCount already uses its size
        // while the index is read.
        PendingColumns.assign(quiz.columns.begin(), quiz.columns.end());
    }

    HasInfoBlock = quiz.info ? 1 : 0;
    if (quiz.info) {
        QuestionsPerCycle = quiz.info->questionsPerCycle;
        MinRightAnswers = quiz.info->minRightAnswers;
        Title = quiz.info->title;
        TitleLen = static_cast<std::int16_t>(Title.size());
        for (std::size_t i = 0; i < InfoText.size(); ++i) {
            InfoText[i] = quiz.info->info[i];
            // The texts are kept scrambled in memory. EnableQuizMenu and FormatInfoLine pass a
            // copy through ScrambleText once more to get the text they show.
            ScrambleText(InfoText[i]);
        }
        DefaultRankingDate = quiz.info->defaultRankingDate;
    }
    PromptLines = quiz.promptLines;
    LineBreakChar = static_cast<char>(quiz.lineBreakChar);
    // Labels count as the quiz's own only with both V102 and an info block; otherwise LoadIndex
    // takes them from the index when DisplayMode is 2.
    LabelsFromQuiz = quiz.version == QuizVersion::V102 && quiz.info.has_value();
    if (LabelsFromQuiz) {
        ColumnLabels = quiz.labels;
        MaxLabelLen = 0;
        for (const auto& label : ColumnLabels) {
            MaxLabelLen =
                std::max<std::int16_t>(MaxLabelLen, static_cast<std::int16_t>(label.size()));
        }
    }

    // A companion file that reads well wins over the block inside the quiz. Only when it gives
    // nothing is the quiz's block used: the dialog reads it at its offset in QuizBytes, and
    // without a dialog its presence is enough.
    if (ReadCompanionConfig() == 0) {
        bool applied = false;
        if (quiz.configuration && MainDialog) {
            ByteReader in(QuizBytes, read.configurationOffset);
            applied = MainDialog->ReadConfiguration(in);
        } else {
            applied = quiz.configuration.has_value();
        }
        if (!applied) {
            // Without a companion file the quiz's own block is what the display needs.
            ShowFileError(NotValid, QuizFileName);
            Loaded = 0;
            return;
        }
    }
    if (MainDialog)
        MainDialog->ApplyConfiguredFont();
}

// Returns 1 when the companion file supplied a configuration. A missing, unreadable or unusable
// file gives 0 without a message, and the caller falls back on the quiz's own block.
std::int16_t GestoreFile::ReadCompanionConfig() {
    MakeConfigFileName();
    const auto found = FindFileIgnoringCase(ConfigFileName);
    const auto bytes = found ? ReadWholeFile(*found) : std::nullopt;
    if (!bytes)
        return 0;
    ByteReader in(*bytes);
    // A file shorter than a block is no configuration file.
    if (MainDialog)
        return MainDialog->ReadConfiguration(in) ? 1 : 0;
    return ReadConfigurationBlock(in) ? 1 : 0;
}

// ---------------------------------------------------------------------------------------
// The index, dictionary and ranking files.

void GestoreFile::OpenDataFiles() {
    // Stays 0 until both the index and the dictionary are in memory. After that LoadIndex or the
    // ranking step can still lower it.
    Loaded = 0;
    IndexPath.clear();
    if (auto found = FindFileIgnoringCase(IndexFileName)) {
        IndexPath = *found;
    } else {
        // A missing index file is created empty; it then fails the version check.
        std::ofstream create(IndexFileName, std::ios::binary);
        if (create)
            IndexPath = IndexFileName;
    }
    std::optional<Bytes> indexBytes;
    // An index that can be read but not updated is refused too: WriteInitialLevel later writes
    // into this file. The dictionary is only read, so it needs no such test.
    if (!IndexPath.empty() && OpensForUpdate(IndexPath))
        indexBytes = ReadWholeFile(IndexPath);
    if (!indexBytes) {
        ShowFileError(CannotOpen, IndexFileName);
        return;
    }
    IndexBytes = std::move(*indexBytes);

    const auto itemFile = FindFileIgnoringCase(ItemFileName);
    auto dictionary = itemFile ? ReadWholeFile(*itemFile) : std::nullopt;
    if (!dictionary) {
        ShowFileError(CannotOpen, ItemFileName);
        return;
    }
    Dictionary = std::move(*dictionary);
    Loaded = 1;

    const auto rankingFile = FindFileIgnoringCase(RankingFileName);
    // Found and open are kept apart: a missing list is created below, while one that exists but
    // cannot be updated is reported and left alone.
    RankingFileFound = rankingFile.has_value();
    RankingPath = rankingFile.value_or(RankingFileName);
    RankingOpen = RankingFileFound && OpensForUpdate(RankingPath);

    // Must follow the dictionary, whose size bounds the item positions, and precede the ranking
    // list, whose expected length it sets.
    LoadIndex();
    IndexBytes.clear();
    IndexBytes.shrink_to_fit();
    if (Loaded != 1)
        return;

    if (RankingOpen) {
        const auto bytes = ReadWholeFile(RankingPath);
        auto entries = bytes ? ReadRankingFile(*bytes, RankingLength) : std::nullopt;
        if (entries) {
            Ranking = std::move(*entries);
        } else {
            // Reached when the list cannot be read as well as when ReadRankingFile rejects its
            // content.
            RecreateDamagedRanking();
        }
    } else if (!RankingFileFound) {
        CreateRankingFile();
    }
    if (!RankingOpen) {
        ShowFileError(CannotOpenOrCreate, RankingFileName);
        Loaded = 0;
    }
}

void GestoreFile::RecreateDamagedRanking() {
    // The old list is kept under another name, never overwritten.
    RankingOpen = false;
    fs::path backup = WithSuffix(RankingPath, ".bak");
    std::error_code ec;
    // A rename would replace an existing file, so a free name is sought: .bak, then .bak1, .bak2
    // and so on. The is_symlink test catches a dangling link, which exists() reports as absent.
    for (int n = 1; fs::exists(backup, ec) || fs::is_symlink(backup, ec); ++n) {
        backup = WithSuffix(RankingPath, ".bak" + std::to_string(n));
    }
    fs::rename(RankingPath, backup, ec);
    // RankingOpen is still false here, so OpenDataFiles reports the failure and unloads the quiz.
    if (ec)
        return;
    // Copied for the message before RankingPath changes. The new list takes the standard name,
    // which may differ in case from the damaged one.
    const fs::path damaged = RankingPath;
    RankingPath = RankingFileName;
    CreateRankingFile();
    if (!RankingOpen)
        return;
    if (Platform) {
        Platform->MessageBox(FormatWithPaths(RankingRecreated, {damaged, backup}), "Erreur",
                             MessageIcon::None);
    }
}

// The first column is the question, so three columns mean two answers and an empty table gives -1.
// During a restore PendingColumns may belong to the quiz that failed to open, so the kept count is
// used.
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
    // Labels are requested only when the display shows them and the quiz brought none; the count
    // of -1 from an empty table is raised to 0.
    options.labelCount = !LabelsFromQuiz && DisplayMode == 2 ? std::max<int>(columns, 0) : 0;

    IndexFileRead read = ReadIndexFile(IndexBytes, options);
    if (!read.ok()) {
        ShowFileError(*read.error == IndexFileError::DamagedInfo ? Tampered : NotValid,
                      IndexFileName);
        Loaded = 0;
        return;
    }
    // Checked before the index is taken over, so that PickItem works only with positions accepted
    // for this dictionary.
    if (!ItemPositionsFit(read.index, Dictionary.size())) {
        // The index sends a record past the end of the dictionary file.
        ShowFileError(NotValid, ItemFileName);
        Loaded = 0;
        return;
    }
    Index = std::move(read.index);

    MaxLevel = Index.maxLevel;
    InitialLevel = Index.initialLevel;
    LevelTablePos = Index.levelTablePos;
    // A quiz without an info block gets its title, limits and information texts from the index
    // instead.
    if (HasInfoBlock == 0) {
        Title = OemToAnsi(TrimIndexTitle(Index.title));
        TitleLen = static_cast<std::int16_t>(Title.size());
        QuestionsPerCycle = Index.questionsPerCycle;
        MinRightAnswers = Index.minRightAnswers;
        for (std::size_t i = 0; i < InfoText.size(); ++i) {
            InfoText[i] = Index.info[i];
            ScrambleText(InfoText[i]);
        }
    }
    RankingLength = Index.ranking.Length();
    if (!PromptFromQuiz) {
        PromptPrefix1 = Index.prefix1;
        PromptPrefix2 = Index.prefix2;
        PromptSuffix = Index.suffix;
    }
    MaxAnswerLen = Index.MaxAnswerLen();
    MaxQuestionLen = Index.maxQuestionLenByte;
    // The question limit is at least the answer limit: 20 and 30 become 30 and 30.
    if (MaxQuestionLen < MaxAnswerLen)
        MaxQuestionLen = MaxAnswerLen;
    QuestionField.clear();
    Prompt.clear();
    PromptCapacity = static_cast<std::int16_t>(PromptPrefix1.size() + PromptPrefix2.size() +
                                               PromptSuffix.size() + MaxQuestionLen);
    if (!LabelsFromQuiz) {
        MaxLabelLen = 0;
        ColumnLabels.clear();
        if (DisplayMode == 2) {
            ColumnLabels = Index.labels;
            for (const auto& label : ColumnLabels) {
                MaxLabelLen =
                    std::max<std::int16_t>(MaxLabelLen, static_cast<std::int16_t>(label.size()));
            }
        }
    }
    // A row whose quiz gives no label shows an empty one.
    if (DisplayMode == 2 && static_cast<int>(ColumnLabels.size()) < columns) {
        // Reached only with `columns` above zero: comparing as int keeps a count of -1 from
        // turning into a huge size.
        ColumnLabels.resize(static_cast<std::size_t>(columns));
    }
    // Comes last because it uses the level table, LevelTablePos and MaxLevel set above.
    SetLevel(InitialLevel);
}

// Columns holds field numbers counted from 1. For {1, 3, 2} there are two answer columns,
// FieldCount is 3, the highest number, and ItemFields gets three empty strings.
void GestoreFile::CommitColumnTable() {
    Columns = PendingColumns;
    AnswerColumnCount = static_cast<std::int16_t>(Columns.size()) - 1;
    FieldCount = 0;
    for (const auto c : Columns)
        FieldCount = std::max(FieldCount, c);
    ItemFields.assign(static_cast<std::size_t>(FieldCount), std::string());
}

void GestoreFile::CreateRankingFile() {
    const RankingDate date =
        HasInfoBlock == 1 ? DateAsText(DefaultRankingDate) : Index.ranking.date;
    auto entries = InitialRankingEntries(Index.ranking, date);
    // RankingOpen becomes true only after the list has been written, which is how the callers
    // learn of a failure; until then Ranking keeps its old content.
    RankingPath = RankingFileName;
    if (!WriteRanking(entries))
        return;
    Ranking = std::move(entries);
    RankingOpen = true;
}

// Narrows the FileResult to success or failure; the reason is dropped.
bool GestoreFile::WriteRanking(const std::vector<RankingEntry>& entries) {
    return WriteWholeFile(RankingPath, WriteRankingFile(entries));
}

// Drops the loaded content but leaves Columns, ItemFields and Saved alone, since a restore still
// needs them.
void GestoreFile::CloseFiles() {
    Index = IndexFile{};
    Dictionary.clear();
    Dictionary.shrink_to_fit();
    Ranking.clear();
    PendingRanking.clear();
    PendingRankingValid = false;
    RankingOpen = false;
    QuizBytes.clear();
    IndexBytes.clear();
}

// ---------------------------------------------------------------------------------------
// The life cycle.

void GestoreFile::SaveSession() {
    // With no quiz loaded there is nothing worth saving, and an earlier snapshot is not
    // overwritten.
    if (Loaded != 1)
        return;
    Saved.ScoreValid = ScoreValid;
    Saved.Level = Level;
    Saved.LastAnswerWrong = LastAnswerWrong;
    Saved.AnswerCursor = AnswerCursor;
    Saved.QuizBase = QuizBase;
    Saved.Prompt = Prompt;
}

// Returns 1 when a new quiz is loaded, otherwise 0. RestoringSession is then set if a quiz was
// open before, marking that RestoreSession has something to bring back.
std::int16_t GestoreFile::OpenAnotherFile() {
    SeedRandomFromClock();
    // Must come before Loaded is cleared, because SaveSession does nothing unless it is 1.
    SaveSession();
    const bool wasLoaded = Loaded == 1;
    Loaded = 0;
    CloseFiles();
    QuizFileName.clear();
    IndexFileName.clear();
    RankingFileName.clear();
    ItemFileName.clear();
    ConfigFileName.clear();
    Title.clear();
    TitleLen = 0;
    PromptPrefix1.clear();
    PromptPrefix2.clear();
    PromptSuffix.clear();
    Prompt.clear();
    QuestionField.clear();
    for (auto& text : InfoText)
        text.clear();
    ColumnLabels.clear();
    MaxLabelLen = 0;
    // Reset by hand because ReadQuizHeader can stop at an error before it sets these flags, which
    // would leave those of the previous quiz.
    LabelsFromQuiz = false;
    PromptFromQuiz = false;
    HasInfoBlock = 0;

    LoadQuiz(std::nullopt);
    if (Loaded != 1) {
        // The attempt may have failed halfway, with an index or dictionary already in memory.
        CloseFiles();
        if (wasLoaded)
            RestoringSession = 1;
        return 0;
    }
    RestoringSession = 0;
    return 1;
}

// Reloads the saved quiz from disk without a dialog, then puts the session values back. It does
// not call CommitColumnTable, so the item in progress keeps its columns and fields.
void GestoreFile::RestoreSession() {
    QuizBase = Saved.QuizBase;
    const std::string base = QuizBase.string();
    QuizDir = fs::path(base.substr(0, base.rfind('/') + 1));
    MakeQuizFileNames();
    OpenQuizFile();
    if (Loaded == 1) {
        MakeDataFileNames();
        OpenDataFiles();
    }
    if (Loaded != 1) {
        // The previous quiz is gone or damaged: the session is left empty, as at a start
        // without a quiz.
        CloseFiles();
        Columns.clear();
        ItemFields.clear();
        AnswerColumnCount = 0;
        FieldCount = 0;
        AnswerCursor = 0;
        Prompt.clear();
        ColumnLabels.clear();
        RestoringSession = 0;
        return;
    }
    // Restored only after loading, because LoadIndex empties Prompt and sets the initial level.
    ScoreValid = Saved.ScoreValid;
    Prompt = Saved.Prompt;
    // The index may have changed on disk meanwhile: a saved level 5 becomes 3 when there are now
    // three levels.
    SetLevel(std::clamp<std::int16_t>(Saved.Level, 1, MaxLevel));
    AnswerCursor =
        Saved.AnswerCursor >= 0 && Saved.AnswerCursor < AnswerColumnCount ? Saved.AnswerCursor : 0;
    LastAnswerWrong = Saved.LastAnswerWrong;
    // The loading emptied the question field, but the item's remaining columns are asked under
    // the same prompt: take it again from the item's fields, kept through the restore.
    if (VersionId != QuizVersion::V100) {
        // A V100 quiz needs none of this, as PickItem reads its question afresh on each call.
        QuestionField = Truncated(
            ColumnField(0), static_cast<std::size_t>(std::max<std::int16_t>(MaxQuestionLen, 0)));
    }
}

void GestoreFile::EnableQuizMenu() {
    if (!MainMenu)
        return;
    for (const auto& s : QuizMenuSwitches()) {
        MainMenu->ChangeItem(s.initialId, s.switchedId, std::string(MenuItemText(s.initialId)));
    }
    // Worked on as a copy, so the member stays scrambled.
    std::string info = InfoText[0];
    ScrambleText(info);
    const std::string text = "&Informations sur " + info;
    // Two calls cover both states of the entry: already switched to QuizInfoId by an earlier quiz,
    // or still under its initial id.
    MainMenu->ChangeItem(QuizInfoId, QuizInfoId, text);
    MainMenu->ChangeItem(QuizInfoInitialId, QuizInfoId, text);
}

// ---------------------------------------------------------------------------------------
// Questions.

void GestoreFile::SetLevel(std::int16_t level) {
    // The level table is cumulative. With {10, 25, 40}, level 2 has 10 items below it, 25 up to
    // its end and so 15 of its own. Entries outside the table read as 0.
    Level = level;
    const auto& table = Index.levelTable;
    const auto entry = [&](int i) -> std::int16_t {
        return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)]
                                                            : 0;
    };
    ItemsBelowLevel = level == 1 ? 0 : entry(level - 2);
    ItemsUpToLevel = entry(level - 1);
    LevelItemCount = static_cast<std::int16_t>(ItemsUpToLevel - ItemsBelowLevel);
    // The item table follows the level table, which takes two bytes per level: position 100 with 3
    // levels gives 106.
    ItemTablePos = static_cast<std::int16_t>(LevelTablePos + 2 * MaxLevel);
}

void GestoreFile::RestartAtInitialLevel() {
    SetLevel(InitialLevel);
}

// Looks up in two steps, from column to field number and from there to the field. With Columns {1,
// 3, 2}, column 1 gives ItemFields[2]. A bad column or number gives an empty string.
std::string GestoreFile::ColumnField(std::size_t column) const {
    if (column >= Columns.size())
        return {};
    const auto number = Columns[column];
    return number >= 1 && number <= static_cast<int>(ItemFields.size())
               ? ItemFields[static_cast<std::size_t>(number - 1)]
               : std::string();
}

// Sets Prompt and ExpectedAnswer for one question. Except in V100, successive calls walk through
// an item's answer columns, so the caller should keep passing the same index until AnswerCursor is
// back at 0. An index out of range gives position 0.
void GestoreFile::PickItem(std::int16_t index) {
    const auto& positions = Index.itemPositions;
    ItemPos = index >= 0 && index < static_cast<int>(positions.size())
                  ? positions[static_cast<std::size_t>(index)]
                  : 0;
    const auto maxQuestion = static_cast<std::size_t>(std::max<std::int16_t>(MaxQuestionLen, 0));
    if (VersionId == QuizVersion::V100) {
        const auto fields = ReadItemRecord(Dictionary, ItemPos, 3);
        QuestionField = Truncated(fields[1], maxQuestion);
        Prompt = PromptPrefix1 + PromptPrefix2 + QuestionField + PromptSuffix;
        ExpectedAnswer = fields[2];
    } else {
        // Also brings the cursor back when there are no answer columns at all, where the wrap
        // below is not reached.
        if (AnswerCursor < 0 || AnswerCursor >= AnswerColumnCount)
            AnswerCursor = 0;
        // The record is read only for the first answer column. With two of them, the first call
        // reads it and asks column 1, and the second keeps the question, asks column 2 and wraps
        // the cursor to 0.
        if (AnswerCursor == 0) {
            ItemFields = ReadItemRecord(Dictionary, ItemPos, FieldCount);
            QuestionField = Truncated(ColumnField(0), maxQuestion);
        }
        ExpectedAnswer = ColumnField(static_cast<std::size_t>(AnswerCursor) + 1);
        AnswerCursor = static_cast<std::int16_t>(AnswerCursor + 1);
        if (AnswerCursor == AnswerColumnCount)
            AnswerCursor = 0;
        Prompt = PromptPrefix1 + PromptPrefix2 + QuestionField + PromptSuffix;
        if (PromptLines > 1)
            std::replace(Prompt.begin(), Prompt.end(), LineBreakChar, '\n');
    }
    // Converted last, so that the search for LineBreakChar above still runs on the unconverted
    // bytes.
    Prompt = OemToAnsi(Prompt);
    ExpectedAnswer = OemToAnsi(ExpectedAnswer);
}

bool GestoreFile::WriteInitialLevel(std::int16_t level) {
    if (Loaded != 1 || IndexPath.empty())
        return false;
    std::fstream f(IndexPath, std::ios::in | std::ios::out | std::ios::binary);
    if (!f)
        return false;
    const auto value = static_cast<std::uint16_t>(level);
    // Stored low byte first whatever the machine's order: level 300 is 0x012C and is written as 2C
    // 01.
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
    f.seekp(static_cast<std::streamoff>(InitialLevelOffset));
    f.write(bytes, 2);
    f.flush();
    if (!f)
        return false;
    // Changed in memory only once the stream has accepted and flushed the bytes.
    Index.initialLevel = level;
    return true;
}

// ---------------------------------------------------------------------------------------
// The ranking list. The qualification's shifts and the insertion are made on a copy in
// memory; only the finished list goes to disk, so the file never holds an entry twice.

bool GestoreFile::QualifiesForRanking() {
    // Climbs from below the last place. In a list of ten, a score beating entries 10 and 9 but not
    // 8 shifts both and ends at position 9; one that beats none stays at 11 and does not qualify.
    // Comparisons use the untouched Ranking while the shifts go to the copy. The loop relies on
    // BeatsRankingEntry being false for place 0.
    PendingRanking = Ranking;
    PendingRankingValid = true;
    int p = static_cast<int>(Ranking.size()) + 1;
    while (BeatsRankingEntry(p - 1)) {
        --p;
        ShiftRankingEntry(p);
    }
    RankingPosition = static_cast<std::int16_t>(p);
    return p <= static_cast<int>(Ranking.size());
}

bool GestoreFile::BeatsRankingEntry(int p) const {
    // The namespace is spelled out because the plain name would find this member itself.
    return ardevo::BeatsRankingEntry(Ranking, p, Level, RightAnswers);
}

void GestoreFile::ShiftRankingEntry(int p) {
    // Starts the copy if QualifiesForRanking has not already done so; later shifts then add up on
    // the same copy.
    if (!PendingRankingValid) {
        PendingRanking = Ranking;
        PendingRankingValid = true;
    }
    ardevo::ShiftRankingEntry(PendingRanking, p);
}

// Places count from 1, and the row at `p` is overwritten, so the shifts that free it must have
// been made before. An out-of-range `p` writes nothing.
void GestoreFile::InsertRankingEntry(int p) {
    if (!PendingRankingValid)
        PendingRanking = Ranking;
    // Cleared at once, whatever follows, so the next qualification or shift begins from a fresh
    // copy.
    PendingRankingValid = false;
    if (p < 1 || p > static_cast<int>(PendingRanking.size()))
        return;
    RankingEntry& entry = PendingRanking[static_cast<std::size_t>(p - 1)];
    const CalendarDate today = Platform ? Platform->Today() : CalendarDate{};
    entry.score = {Level, RightAnswers};
    entry.name = MakeRankingField<RankingNameSize>(AnsiToOem(UserName));
    entry.date = MakeRankingDate(today.day, today.month, today.year);
    std::string comment;
    if (MainDialog)
        MainDialog->AskRankingComment(comment);
    entry.comment = MakeRankingField<RankingCommentSize>(AnsiToOem(comment));
    // Ranking follows the disk: if the write fails, the list in memory stays as it was.
    if (WriteRanking(PendingRanking))
        Ranking = PendingRanking;
    PendingRanking.clear();
}

void GestoreFile::FormatInfoLine(std::string& out) {
    std::array<std::string, 4> clear = InfoText;
    for (auto& text : clear)
        ScrambleText(text);
    // Cut to one byte less than ScratchTextSize, before the conversion to OEM.
    out = Truncated(clear[0] + " - " + clear[1] + " - " + clear[2] + " - " + clear[3] + ". ",
                    ScratchTextSize - 1);
    out = AnsiToOem(out);
}

}  // namespace ardevo
