/*
 * Makes quizzes in memory and writes them out as files the program can open. BasicQuiz fills in a
 * complete quiz, and RowsQuiz and UnicodeQuiz start from it and replace what differs, so a change
 * to BasicQuiz reaches them too. The test may alter the result before WriteTestQuiz turns its
 * records into the dictionary and works out the item positions.
 */
#include "tests/support/test_quiz.h"

#include "files/random_generator.h"
#include "files/ranking_file.h"
#include "files/unicode_ranking_file.h"
#include "tests/support/file_bytes.h"

namespace ardevo::testing {

// `item` counts from 0 and `field` from 1, so Field(3, 2) is "A3". `field` must lie in 1 to 7, the
// letters in the table; nothing checks it.
std::string Field(int item, int field) {
    static const char letters[] = {'Q', 'A', 'B', 'C', 'D', 'E', 'F'};
    return std::string(1, letters[field - 1]) + std::to_string(item);
}

TestQuiz BasicQuiz(int levels, int itemsPerLevel) {
    TestQuiz t;
    QuizFile& q = t.quiz;
    q.version = QuizVersion::V102;
    q.dataName = "DATA";
    q.displayMode = 1;
    q.columns = {1, 2};
    QuizInfoBlock info;
    // These values differ on purpose from the index's 10 and 8 below, as do the titles and info
    // lines, so a test can tell which file a value came from.
    info.questionsPerCycle = 5;
    info.minRightAnswers = 3;
    info.title = "Capitales";
    info.info = {"Un", "Deux", "Trois", "Quatre"};
    // The year is stored as an offset from 1980: 15 stands for the 1995 given in the header.
    info.defaultRankingDate = {5, 3, 15, 0};
    q.info = info;
    q.promptLines = 1;
    ConfigurationBlock config;
    config.font.lfFaceName = "DejaVu Sans";
    config.font.lfHeight = -13;
    config.font.lfWeight = 400;
    config.horizontalDimension = 8;
    config.verticalDimension = 16;
    config.soundOn = 1;
    q.configuration = config;

    IndexFile& x = t.index;
    x.maxLevel = static_cast<std::int16_t>(levels);
    x.initialLevel = 1;
    x.versionCode = std::string(VersionCode(QuizVersion::V102));
    x.title = "Index";
    x.ranking.date = {1, 1, 10};
    x.ranking.scores = {{3, 4}, {2, 3}, {1, 2}};
    x.ranking.names = {MakeRankingField<RankingNameSize>("Anna"),
                       MakeRankingField<RankingNameSize>("Bruno"),
                       MakeRankingField<RankingNameSize>("Carla")};
    x.questionsPerCycle = 10;
    x.minRightAnswers = 8;
    x.maxAnswerLenByte = 20;
    x.prefix1 = "Capitale de ";
    x.prefix2 = "";
    x.suffix = "?";
    x.maxQuestionLenByte = 20;
    x.info = {"I1", "I2", "I3", "I4"};
    for (int level = 1; level <= levels; ++level) {
        // The number of items up to and including this level: with 2 items a level, 2, 4, 6.
        x.levelTable.push_back(static_cast<std::int16_t>(level * itemsPerLevel));
    }
    for (int i = 0; i < levels * itemsPerLevel; ++i) {
        // Four fields for each item although the columns name only the first two; RowsQuiz shows
        // the others.
        t.records.push_back({Field(i, 1), Field(i, 2), Field(i, 3), Field(i, 4)});
    }
    return t;
}

// The question stays field 1 and the answers follow from field 2: three answer columns give
// columns 1, 2, 3, 4.
TestQuiz RowsQuiz(int answerColumns) {
    TestQuiz t = BasicQuiz();
    t.quiz.displayMode = 2;
    t.quiz.columns = {1};
    for (int c = 0; c < answerColumns; ++c)
        t.quiz.columns.push_back(static_cast<std::int8_t>(2 + c));
    // Labels come from the index when the quiz file has no info block.
    t.quiz.info.reset();
    // With the quiz file's info block gone, the index takes over the same 5 and 3 that BasicQuiz
    // put there.
    t.index.questionsPerCycle = 5;
    t.index.minRightAnswers = 3;
    t.index.labels.clear();
    for (int c = 0; c < answerColumns; ++c)
        t.index.labels.push_back("Col" + std::to_string(c + 1));
    for (auto& record : t.records) {
        while (static_cast<int>(record.size()) < answerColumns + 1) {
            // Needed only beyond three answer columns. The number is the field's place counted
            // from 0, so a fifth field is "X4", the same for every item.
            record.push_back("X" + std::to_string(record.size()));
        }
    }
    return t;
}

// Built on the first call and kept until the program ends, so the reference stays valid. The pairs
// include right-to-left scripts and characters of two and three UTF-8 bytes.
const std::vector<UnicodeWord>& UnicodeWords() {
    static const std::vector<UnicodeWord> words = {
        {"сердце", "вода"}, {"καρδιά", "θάλασσα"}, {"心臓", "水"},
        {"قلب", "ماء"},     {"לב", "מים"},         {"serce", "źdźbło"},
    };
    return words;
}

// The format is set in both the quiz and the index, as each is written to its own file.
TestQuiz UnicodeQuiz(int levels, int itemsPerLevel) {
    TestQuiz t = BasicQuiz(levels, itemsPerLevel);
    t.quiz.format = QuizFormat::Unicode;
    t.quiz.info->title = "Города России";
    t.quiz.info->info = {"Cœur", "l’eau", "Ελληνικά", "Русский"};
    t.quiz.prompt = QuizPrompt{"Переведите « ", "", " »"};
    t.index.format = QuizFormat::Unicode;
    t.index.versionCode = std::string(UnicodeVersionCode);
    // The names move to the Unicode list, one for each of the three scores kept from BasicQuiz.
    t.index.ranking.names.clear();
    t.index.ranking.unicodeNames = {MakeUnicodeRankingField<UnicodeRankingNameSize>("Анна"),
                                    MakeUnicodeRankingField<UnicodeRankingNameSize>("Βασίλης"),
                                    MakeUnicodeRankingField<UnicodeRankingNameSize>("Łucja")};
    const auto& words = UnicodeWords();
    // Each record shrinks to question and answer, the two columns in use. The words repeat after
    // the sixth item, so item 6 asks the same as item 0.
    for (std::size_t i = 0; i < t.records.size(); ++i)
        t.records[i] = {words[i % words.size()].question, words[i % words.size()].answer};
    return t;
}

// Takes its own copy of the quiz, so the caller can change and write its own again. Only the item
// positions are worked out here: a test that adds or removes records must adjust `levelTable`
// itself.
QuizFiles WriteTestQuiz(const std::filesystem::path& dir, const std::string& name, TestQuiz t) {
    Bytes dictionary;
    t.index.itemPositions.clear();
    for (const auto& record : t.records) {
        t.index.itemPositions.push_back(static_cast<std::uint32_t>(dictionary.size()));
        for (const auto& field : record) {
            dictionary.insert(dictionary.end(), field.begin(), field.end());
            // Ends every field, the last one included: "Q0\A0\B0\C0\" is 12 bytes, so item 1
            // starts at 12. Fields are not escaped and must not hold a backslash; UTF-8 letters
            // beyond ASCII never contain that byte.
            dictionary.push_back('\\');
        }
    }
    QuizFiles files;
    files.quiz = dir / (name + ".INW");
    files.index = dir / (t.quiz.dataName + ".INT");
    files.dictionary = dir / (t.quiz.dataName + ".DIC");
    // `dataName` may lead into a subfolder that does not exist yet.
    std::filesystem::create_directories(files.index.parent_path());
    RandomGenerator random(11);
    WriteBytes(files.quiz, WriteQuizFile(t.quiz, random));
    WriteBytes(files.index, WriteIndexFile(t.index));
    WriteBytes(files.dictionary, dictionary);
    return files;
}

}  // namespace ardevo::testing
