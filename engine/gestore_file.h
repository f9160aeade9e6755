#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_coding.h"
#include "files/file_lock.h"
#include "files/index_file.h"
#include "files/quiz_file.h"
#include "files/quiz_ranking.h"
#include "files/ranking_file.h"

namespace ardevo {

// The session: the quiz in use and the question on display. One object for the run; it is
// emptied and filled again in place when another quiz is opened, and put back as it was when
// that fails. Texts are UTF-8, converted from and to a first-format quiz's code pages where its
// files are read and written. The files are read whole when a quiz
// loads; the only writes are the ranking file (rewritten whole, beside and renamed) and the
// index file's initial level (one in-place write), or, for a quiz in a read-only place, the
// learner's copies of them in the learner's folder for it.
class GestoreFile {
public:
    // Asks for a quiz file and loads it; `Loaded` tells the outcome.
    GestoreFile();
    // Loads `quiz` (the command line's quiz file) instead of asking for one.
    explicit GestoreFile(const std::filesystem::path& quiz);
    ~GestoreFile();
    GestoreFile(const GestoreFile&) = delete;
    GestoreFile& operator=(const GestoreFile&) = delete;

    // The snapshot taken before another quiz file is tried.
    struct Dati_salvati {
        std::int16_t ScoreValid = 0;
        std::int16_t Level = 0;
        std::int16_t LastAnswerWrong = 0;
        std::int16_t AnswerCursor = 0;
        std::filesystem::path QuizBase;
        std::string Prompt;
    };

    // Loading (quiz file, names, data files).
    void ChooseQuizFile();
    // Takes `path` as if the file dialog had returned it (the command line's quiz).
    void AcceptQuizFileName(const std::filesystem::path& path);
    void MakeQuizFileNames();
    void OpenQuizFile();
    void ReadQuizHeader();
    std::int16_t ReadCompanionConfig();
    void MakeConfigFileName();
    void MakeDataFileNames();
    void OpenDataFiles();
    void LoadIndex();
    void CreateRankingFile();
    void CloseFiles();

    // Life cycle.
    // Asks for the quiz file, or takes `quiz` as if the file dialog had returned it.
    std::int16_t OpenAnotherFile(const std::optional<std::filesystem::path>& quiz = std::nullopt);
    void RestoreSession();
    void SaveSession();
    void EnableQuizMenu();

    // Questions.
    void SetLevel(std::int16_t level);
    void RestartAtInitialLevel();
    void PickItem(std::int16_t index);
    // Writes the stored initial level into the index file (the one in-place write).
    bool WriteInitialLevel(std::int16_t level);

    // Ranking list.
    // Reads the list again from its file first (another instance may have changed it).
    bool QualifiesForRanking();
    bool BeatsRankingEntry(int p) const;
    void ShiftRankingEntry(int p);
    void InsertRankingEntry(int p);
    // The list as its file holds it now; false (the list kept) when it cannot be read.
    bool ReloadRanking();
    // The list as the ranking file holds it now, in the quiz's format.
    const QuizRanking& RankingList() const { return Ranking; }
    // The same entries of a first-format list (none for the second format).
    const std::vector<RankingEntry>& RankingEntries() const { return Ranking.CodePageEntries(); }
    // Where the learner's level, list and configuration of a quiz in a read-only place are
    // kept; empty for a quiz whose own folder takes them.
    const std::filesystem::path& LearnerPlaceFolder() const { return LearnerPlace; }

    // The loaded quiz's index and dictionary (texts in the quiz's format) as the questions read
    // them, for what prints or hands out the whole quiz.
    const IndexFile& IndexData() const { return Index; }
    const Bytes& DictionaryData() const { return Dictionary; }

    // The information line into `out`.
    void FormatInfoLine(std::string& out);
    // The current item's field that column table entry `column` names (empty if none).
    std::string ColumnField(std::size_t column) const;
    // The fields of the dictionary record at `pos`, as UTF-8.
    std::vector<std::string> ItemRecordTexts(std::uint64_t pos, int fieldCount) const;
    // A text of the quiz's dictionary or index file (code page 850 in the first format) as UTF-8.
    std::string DataText(std::string_view stored) const;

    // The quiz.
    QuizFormat Format = QuizFormat::CodePage;
    std::int16_t DisplayMode = 1;
    std::int16_t PromptLines = 1;
    char LineBreakChar = 0;
    // The character the line-break byte stands for in the prompt's texts, as UTF-8.
    std::string LineBreakText;
    std::string Version;
    QuizVersion VersionId = QuizVersion::V102;
    std::int16_t HasInfoBlock = 0;
    std::int16_t FieldCount = 0;
    std::int16_t AnswerColumnCount = 0;
    std::int16_t AnswerCursor = 0;
    std::vector<std::int16_t> Columns;
    std::vector<std::string> ItemFields;
    std::filesystem::path QuizDir;   // ends in a separator
    std::filesystem::path QuizBase;  // without extension
    std::string QuizExt;
    std::filesystem::path DataBase;
    std::string ExpectedAnswer;
    std::filesystem::path QuizFileName, IndexFileName, RankingFileName, ItemFileName,
        ConfigFileName;
    char FieldSeparator = '\\';
    std::int16_t MaxLevel = 0;
    std::int16_t InitialLevel = 0;
    std::int16_t LevelTablePos = 0;
    std::int16_t Level = 0;
    std::int16_t LevelItemCount = 0;
    std::int16_t ItemsUpToLevel = 0;
    std::int16_t ItemsBelowLevel = 0;
    std::int16_t ItemTablePos = 0;
    std::int16_t QuestionsPerCycle = 0;
    std::int16_t MinRightAnswers = 0;
    std::int16_t RankingLength = 0;
    std::string Title;
    std::string PromptPrefix1, PromptPrefix2, PromptSuffix;
    std::string Prompt;
    std::string QuestionField;
    // Kept scrambled in memory; unscrambled only while a text is built from them.
    std::array<std::string, 4> InfoText;
    std::array<std::uint8_t, 4> DefaultRankingDate{};
    std::string VersionCodeText;
    std::int16_t TitleLen = 0;
    std::int16_t PromptCapacity = 0;
    std::int16_t MaxQuestionLen = 0;
    std::int16_t MaxAnswerLen = 0;
    std::int16_t MaxLabelLen = 0;
    std::int16_t Loaded = 0;
    Dati_salvati Saved;
    std::uint32_t ItemPos = 0;
    // The item on display (0-based in the item table) and the answer column asked (1-based).
    std::int16_t ItemNumber = 0;
    std::int16_t AskedColumn = 1;

private:
    // Steps of a load after the name is known or asked for.
    void LoadQuiz(const std::optional<std::filesystem::path>& given);
    // The column table a load uses: the new quiz's until it is committed, the kept one while
    // a session is restored.
    std::int16_t LoadingAnswerColumnCount() const;
    void CommitColumnTable();
    void ShowFileError(const char* format, const std::filesystem::path& file);
    // The ranking file is beside the quiz: write it whole, then rename it into place, or in
    // place (guarded in the learner's data folder) when its folder takes no copy.
    bool WriteRanking(const QuizRanking& entries);
    // The lock every reader that decides and every writer of the list holds, waited for a
    // short while only, or not at all.
    FileLock LockRanking(bool wait = true) const;
    // Puts back whole a list that a write in place left torn (a kill, a power cut).
    void RepairRanking();
    // The qualification against `Ranking` as it is in memory.
    bool QualifiesAgainstRanking();
    void RecreateDamagedRanking();
    // The same where the old list cannot be renamed beside it (`renameError`).
    void RecreateDamagedRankingInPlace(int renameError);
    // The list a new ranking file starts with.
    QuizRanking InitialRanking() const;

    // The data of the loaded quiz, read whole at load.
    IndexFile Index;
    Bytes Dictionary;
    QuizRanking Ranking;
    bool RankingOpen = false;

    // The quiz file's bytes while its header is read.
    Bytes QuizBytes;
    Bytes IndexBytes;
    // The new quiz's column table: it replaces `Columns` and `ItemFields` only once the whole
    // quiz has loaded, so that a failed open leaves the current item's fields to restore.
    std::vector<std::int16_t> PendingColumns;
    bool PromptFromQuiz = false;
    bool LabelsFromQuiz = false;
    // The files as found on disk (their names may differ in letter case from the formed ones).
    std::filesystem::path IndexPath, RankingPath;
    // IndexContentHash of the index read at load, to know it is still the one in place.
    std::uint64_t IndexHash = 0;
    // The ranking file holds a whole list of a length other than this quiz's: the quiz was saved
    // over with another list length since it opened.
    bool HoldsListOfAnotherLength() const;
    // The learner's folder for a quiz in a read-only place (engine/learner_place.h), where its
    // level and ranking list are kept; empty for a quiz whose files are written as they lie.
    std::filesystem::path LearnerPlace;
    // Takes the learner's place when the index lies in a read-only place; says whether it did.
    bool TakeLearnerPlace();
    // A list handed out with a quiz in a read-only place: the learner's list starts as it.
    std::filesystem::path HandedOutRanking;
    bool RankingFileFound = false;
    // A qualification's shifts wait here for the insertion that follows it.
    QuizRanking PendingRanking;
    bool PendingRankingValid = false;
    // The qualification found the list locked by another program.
    bool RankingLockMissed = false;
};

// The format of the quiz loaded in `Session`; the first one when none is. A configuration file
// carries no version of its own: it is read and written in this format.
QuizFormat QuizFormatInUse();

}  // namespace ardevo
