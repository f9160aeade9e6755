/*
 * Checks the second, UTF-8 format of the quiz, index, ranking and item data, and the text helpers
 * beneath it. Most tests build a valid value with UnicodeQuiz or UnicodeIndex, write it to bytes
 * in memory, and read it back or expect one particular error. For the error cases a single field
 * is spoiled before writing, or a byte is patched afterwards, so the refusal can be traced to that
 * change. Several tests set the two formats side by side, since each must refuse the other's files
 * yet rank results alike.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/index_file.h"
#include "files/item_record.h"
#include "files/quiz_file.h"
#include "files/scrambling.h"
#include "files/unicode_ranking_file.h"
#include "files/unicode_text.h"

namespace ardevo {
namespace {

// Texts of many scripts, and the longest UTF-8 character (four bytes).
const std::string kRussian = "Москва";
const std::string kJapanese = "東京";
const std::string kEmoji = "\xF0\x9F\x98\x80";  // U+1F600

// Joins n copies of text, and gives an empty text for n = 0. The count is of copies, not
// characters: Times(kJapanese, 100) is 200 characters and 600 bytes.
std::string Times(const std::string& text, std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i)
        out += text;
    return out;
}

// A quiz that is valid in every field, with non-ASCII text in most of them. The last info text
// sits exactly at StoredTextMaxChars with four-byte characters, so a limit counted in bytes would
// refuse it. Tests that expect an error change one field of this value; keep the rest valid or
// they will see other errors.
QuizFile UnicodeQuiz() {
    QuizFile q;
    q.format = QuizFormat::Unicode;
    q.dataName = "données/漢字";
    q.prompt = QuizPrompt{"Какая столица ", "страны ", " ?"};
    q.displayMode = 2;
    q.columns = {2, 3, 4};
    QuizInfoBlock info;
    info.questionsPerCycle = 12;
    info.minRightAnswers = 9;
    info.title = "Cœur et sœur — l’eau";
    info.info = {"Ελληνικά", "עברית", "العربية", Times(kEmoji, StoredTextMaxChars)};
    info.defaultRankingDate = {5, 3, 15, 0};
    q.info = info;
    q.promptLines = 2;
    q.lineBreakChar = '|';
    q.labels = {"Столица :", "言語 :"};
    ConfigurationBlock display;
    display.font.lfFaceName = "Noto Sans 日本語";
    display.horizontalDimension = 8;
    display.verticalDimension = 20;
    q.configuration = display;
    return q;
}

// The writer draws on a random generator for the stored texts, so the seed is fixed to keep the
// bytes the same from run to run.
Bytes Written(const QuizFile& q) {
    RandomGenerator random(7);
    return WriteQuizFile(q, random);
}

TEST(UnicodeQuizFile, RoundTripsEveryTextAndNamesItsOwnVersion) {
    const QuizFile q = UnicodeQuiz();
    const Bytes bytes = Written(q);
    EXPECT_EQ(QuizFileFormat(bytes), QuizFormat::Unicode);
    const auto read = ReadQuizFile(bytes, QuizFormat::Unicode);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.quiz, q);
    // Its version text and code: "2.00" as a stored text, then the 10-byte code.
    EXPECT_EQ(DecodeStoredText(ByteSpan(bytes).first(12)), "2.00");
    // A stored text takes three bytes for each byte of text, so "2.00" fills bytes 0 to 11. One
    // more byte ends it at 12, and the code occupies 13 to 22.
    EXPECT_EQ(std::string(bytes.begin() + 13, bytes.begin() + 23), UnicodeVersionCode);
}

// ReadQuizFile without a format reads as CodePage, which is why the first call refuses a Unicode
// file. QuizFileFormat tells the two apart from the bytes alone and falls back to CodePage when
// there are none.
TEST(UnicodeQuizFile, EachFormatsReaderRefusesTheOthersFileAsAnUnknownVersion) {
    QuizFile first = UnicodeQuiz();
    first.format = QuizFormat::CodePage;
    first.info->title = "Capitales";
    EXPECT_EQ(ReadQuizFile(Written(UnicodeQuiz())).errors,
              std::vector{QuizFileError::UnknownVersion});
    EXPECT_EQ(ReadQuizFile(Written(first), QuizFormat::Unicode).errors,
              std::vector{QuizFileError::UnknownVersion});
    EXPECT_EQ(QuizFileFormat(Written(first)), QuizFormat::CodePage);
    EXPECT_EQ(QuizFileFormat(Bytes{}), QuizFormat::CodePage);
}

// The writer passes malformed text through unchanged, so it is the reader that must refuse it.
// Exactly one InvalidText is expected, whichever field is spoiled.
TEST(UnicodeQuizFile, RefusesTextsThatAreNotUtf8OrTooLong) {
    struct Case {
        const char* name;
        void (*change)(QuizFile&);
    };
    // Each entry spoils a different field. "\xD0" opens a two-byte character that never ends,
    // "\xC0\xAF" spells "/" in two bytes instead of one, and "\xED\xA0\x80" would be U+D800. The
    // line break is a single byte, so a value above 0x7F cannot be a whole UTF-8 character.
    const Case cases[] = {
        {"a lone continuation byte", [](QuizFile& q) { q.info->title = "caf\x80"; }},
        {"a cut sequence", [](QuizFile& q) { q.labels[0] = "\xD0"; }},
        {"an overlong slash", [](QuizFile& q) { q.dataName = "\xC0\xAF"; }},
        {"a surrogate", [](QuizFile& q) { q.prompt->suffix = "\xED\xA0\x80"; }},
        {"201 characters",
         [](QuizFile& q) { q.info->info[0] = Times(kJapanese, StoredTextMaxChars / 2) + "x"; }},
        {"a line break above ASCII", [](QuizFile& q) { q.lineBreakChar = 0xA7; }},
    };
    for (const auto& c : cases) {
        QuizFile q = UnicodeQuiz();
        c.change(q);
        EXPECT_EQ(ReadQuizFile(Written(q), QuizFormat::Unicode).errors,
                  std::vector{QuizFileError::InvalidText})
            << c.name;
    }
}

// The limit counts characters: 40 of three bytes each are cut to 31, which is 93 bytes, with no
// character split.
TEST(UnicodeQuizFile, FaceNameKeepsWholeCharactersUpToThirtyOne) {
    QuizFile q = UnicodeQuiz();
    q.configuration->font.lfFaceName = Times("字", 40);
    const auto read = ReadQuizFile(Written(q), QuizFormat::Unicode);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.quiz.configuration->font.lfFaceName, Times("字", LogFontFaceMax));
}

// A valid index at several limits: a title of IndexTitleMax characters, a ranking name of 20
// four-byte characters, and an info text of StoredTextMaxChars. The lists depend on each other:
// unicodeNames has one entry per score, levelTable has maxLevel entries, and its last entry, 3, is
// the number of itemPositions.
IndexFile UnicodeIndex() {
    IndexFile x;
    x.format = QuizFormat::Unicode;
    x.maxLevel = 2;
    x.initialLevel = 1;
    x.versionCode = std::string(UnicodeVersionCode);
    x.title = Times("語", IndexTitleMax);
    x.ranking.date = {21, 12, 46};
    x.ranking.scores = {{2, 5}, {1, 3}, {0, 0}};
    x.ranking.unicodeNames = {MakeUnicodeRankingField<UnicodeRankingNameSize>(Times(kEmoji, 20)),
                              MakeUnicodeRankingField<UnicodeRankingNameSize>("Łukasz Żółć"),
                              {}};
    x.questionsPerCycle = 10;
    x.minRightAnswers = 8;
    x.maxAnswerLenByte = 6;
    x.prefix1 = "Какая";
    x.prefix2 = "";
    x.suffix = " ?";
    x.maxQuestionLenByte = 6;
    x.labels = {"Столица", "שפה"};
    x.info = {"Ελληνικά", kRussian, Times(kEmoji, StoredTextMaxChars), "Libre"};
    x.levelTable = {2, 3};
    x.itemPositions = {0, 12, 40};
    return x;
}

// The final 2 is the label count, which must match the two labels of UnicodeIndex because the
// reader is told how many to expect.
IndexReadOptions UnicodeOptions() {
    IndexReadOptions options{QuizVersion::V102, false, true, 2};
    options.format = QuizFormat::Unicode;
    return options;
}

TEST(UnicodeIndexFile, RoundTripsWideTitleNamesAndTexts) {
    const IndexFile x = UnicodeIndex();
    const Bytes bytes = WriteIndexFile(x);
    const auto read = ReadIndexFile(bytes, UnicodeOptions());
    ASSERT_TRUE(read.ok());
    IndexFile expected = x;
    // The fixture does not set levelTablePos; the reader fills it in from the layout, so it is
    // copied over before the comparison.
    expected.levelTablePos = read.index.levelTablePos;
    EXPECT_EQ(read.index, expected);
    // The title field is 161 bytes; the ranking pointer follows it at 178.
    EXPECT_EQ(std::string(bytes.begin() + 17, bytes.begin() + 17 + 120),
              Times("語", IndexTitleMax));
    // 40 characters of three bytes fill 120 of the field's 161 bytes, and a zero follows. The
    // field has room for 40 characters of four bytes and a zero: 40 × 4 + 1 = 161, and 17 + 161 =
    // 178.
    EXPECT_EQ(bytes[17 + 120], 0);
    // The pointer is stored low byte first with PointerBias added, so the bias is taken off to get
    // the position.
    const auto ranking = static_cast<std::uint16_t>((bytes[178] | (bytes[179] << 8)) - PointerBias);
    EXPECT_EQ(ranking, 255);
}

TEST(UnicodeIndexFile, RefusesTheFirstFormatsCodesAndInvalidTexts) {
    IndexFile first = UnicodeIndex();
    first.versionCode = std::string(VersionCode(QuizVersion::V100));
    EXPECT_EQ(ReadIndexFile(WriteIndexFile(first), UnicodeOptions()).error,
              IndexFileError::WrongVersionCode);
    // And a first-format quiz refuses a second-format index.
    EXPECT_EQ(
        ReadIndexFile(WriteIndexFile(UnicodeIndex()), {QuizVersion::V102, false, true, 2}).error,
        IndexFileError::WrongVersionCode);

    struct Case {
        const char* name;
        void (*change)(IndexFile&);
    };
    // Two cases stop in the middle of a character, and the info text has 101 × 2 = 202 characters.
    // The third ranking name is empty in the fixture, so its new lead byte is followed by a zero
    // instead of a continuation byte.
    const Case cases[] = {
        {"prefix", [](IndexFile& x) { x.prefix1 = "\xE6\x97"; }},
        {"label", [](IndexFile& x) { x.labels[1] = "\xC3"; }},
        {"info text", [](IndexFile& x) { x.info[3] = Times(kJapanese, 101); }},
        {"ranking name", [](IndexFile& x) { x.ranking.unicodeNames[2][0] = 0xC3; }},
    };
    for (const auto& c : cases) {
        IndexFile x = UnicodeIndex();
        c.change(x);
        EXPECT_EQ(ReadIndexFile(WriteIndexFile(x), UnicodeOptions()).error,
                  IndexFileError::InvalidText)
            << c.name;
    }
    // The writer keeps whole characters of the title; a file may hold any bytes.
    Bytes bytes = WriteIndexFile(UnicodeIndex());
    // 0xFF occurs in no UTF-8 sequence, so this byte is invalid whatever surrounds it.
    bytes[IndexTitleOffset + 1] = 0xFF;
    EXPECT_EQ(ReadIndexFile(bytes, UnicodeOptions()).error, IndexFileError::InvalidText);
}

// An entry takes 4 + 81 + 3 + 73 = 161 bytes, but the file groups them by region, not by entry.
// With three entries the dates start at 12 + 243 = 255, where the first day, 5, is expected.
// Reading with a count of 2 calls for 322 bytes, not 483, hence WrongSize.
TEST(UnicodeRankingFile, RoundTripsFixedEntriesOf161Bytes) {
    IndexRanking ranking = UnicodeIndex().ranking;
    auto entries = InitialUnicodeRankingEntries(ranking, {5, 3, 15});
    entries[1].comment = MakeUnicodeRankingField<UnicodeRankingCommentSize>("Отлично, молодец!");
    const Bytes bytes = WriteUnicodeRankingFile(entries);
    ASSERT_EQ(bytes.size(), 161u * 3);
    // The regions: scores, names (81 bytes), dates, comments (73 bytes).
    EXPECT_EQ(bytes[4 * 3 + 81 * 3], 5);
    const auto read = ReadUnicodeRankingFile(bytes, 3);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.entries, entries);
    EXPECT_EQ(RankingFieldText(read.entries[1].comment), "Отлично, молодец!");

    EXPECT_EQ(ReadUnicodeRankingFile(bytes, 2).error, UnicodeRankingError::WrongSize);
    Bytes damaged = bytes;
    damaged[4 * 3 + 81] = 0xFF;  // the second name's first byte
    EXPECT_EQ(ReadUnicodeRankingFile(damaged, 3).error, UnicodeRankingError::InvalidText);
}

// Compares the two formats' placements with each other instead of with fixed positions. The
// results cover a new best, ties with the first, a middle and the empty entry, and scores that
// fall between entries.
TEST(UnicodeRankingFile, PlacesAResultAsTheFirstFormatDoes) {
    IndexRanking ranking;
    ranking.scores = {{3, 9}, {2, 50}, {2, 5}, {0, 0}};
    ranking.names.resize(4);
    ranking.unicodeNames.resize(4);
    const auto first = InitialRankingEntries(ranking, {});
    auto second = InitialUnicodeRankingEntries(ranking, {});
    for (const ScoreRecord result : {ScoreRecord{4, 0}, {3, 9}, {2, 5}, {2, 6}, {0, 0}, {0, 1}}) {
        EXPECT_EQ(FindRankingPosition(second, result.level, result.score),
                  FindRankingPosition(first, result.level, result.score))
            << result.level << "/" << result.score;
    }
    second[0].name = MakeUnicodeRankingField<UnicodeRankingNameSize>("Фёдор");
    // Positions count from 1, so this copies the first entry into the second place, at index 1.
    ShiftRankingEntry(second, 1);
    EXPECT_EQ(second[1], second[0]);
}

// Each field holds its character limit at four bytes apiece plus a zero: 20 × 4 + 1 = 81 and 18 ×
// 4 + 1 = 73. The comment is cut at 18 characters although they take just 36 bytes.
TEST(UnicodeRankingFile, FieldsKeepWholeCharactersUpToTheirLimit) {
    const auto name = MakeUnicodeRankingField<UnicodeRankingNameSize>(Times(kEmoji, 25));
    EXPECT_EQ(RankingFieldText(name), Times(kEmoji, 20));
    const auto comment = MakeUnicodeRankingField<UnicodeRankingCommentSize>(Times("я", 30));
    EXPECT_EQ(RankingFieldText(comment), Times("я", 18));
}

// The fourth field ends in a lead byte with the separator right after it. Asking for three fields
// succeeds, because a field beyond the requested count is not checked.
TEST(UnicodeItemRecord, RefusesFieldsThatAreNotUtf8) {
    const std::string dictionary = "x\\Москва\\東京\\caf\xC3\\";
    const ByteSpan bytes = AsBytes(dictionary);
    EXPECT_EQ(ReadItemRecord(bytes, 0, 3, QuizFormat::Unicode),
              (std::vector<std::string>{"x", kRussian, kJapanese}));
    EXPECT_EQ(ReadItemRecord(bytes, 0, 4, QuizFormat::Unicode), std::nullopt);
    // The first format takes any byte.
    EXPECT_TRUE(ReadItemRecord(bytes, 0, 4, QuizFormat::CodePage));
}

TEST(UnicodeText, CountsCharactersAndCutsAtTheirBoundaries) {
    EXPECT_EQ(Utf8Characters("cœur " + kEmoji), 6u);
    EXPECT_EQ(Utf8Characters("\xF4\x90\x80\x80"), std::nullopt);  // past U+10FFFF
    EXPECT_EQ(Utf8Prefix("日本語", 2), "日本");
    // The prefix stops before the first invalid byte even though four characters were asked for.
    // The literal is split because \xFF would otherwise take in the "cd" as more hex digits.
    EXPECT_EQ(Utf8Prefix("ab\xFF"
                         "cd",
                         4),
              "ab");
}

// Both counts are of characters, not output bytes: "œ" becomes "oe" and counts once. In "Żółć" the
// page has ó, so three are transliterated. A character with no substitute, or an invalid byte,
// becomes one "?" and counts as unknown.
TEST(UnicodeText, ConvertsToACodePageTransliteratedNeverDroppingACharacter) {
    struct Case {
        std::string utf8;
        CodePage page;
        std::string bytes;
        std::size_t transliterated, unknown;
    };
    const Case cases[] = {
        {"cœur", CodePage::Oem, "coeur", 1, 0},
        {"l’été", CodePage::Ansi, "l\x92\xE9t\xE9", 0, 0},  // Windows-1252 has ’
        {"l’été", CodePage::Oem, "l'\x82t\x82", 1, 0},
        {"Łukasz", CodePage::Oem, "Lukasz", 1, 0},
        // Latin letters the code page lacks lose their marks; those it has keep them.
        {"Żółć", CodePage::Oem, "Z\xA2lc", 3, 0},
        {"řeřicha țară ğ Việt", CodePage::Oem, "rericha tara g Viet", 6, 0},
        {"ñandú", CodePage::Oem,
         "\xA4"
         "and\xA3",
         0, 0},
        {"œuvre", CodePage::Ansi, "\x9Cuvre", 0, 0},  // Windows-1252 has œ
        {"Борис", CodePage::Oem, "?????", 0, 5},
        {"a\xFF"
         "b",
         CodePage::Ansi, "a?b", 0, 1},
    };
    for (const auto& c : cases) {
        const auto out = Utf8ToCodePageTransliterated(c.utf8, c.page);
        EXPECT_EQ(out.bytes, c.bytes) << c.utf8;
        EXPECT_EQ(out.transliterated, c.transliterated) << c.utf8;
        EXPECT_EQ(out.unknown, c.unknown) << c.utf8;
    }
}

}  // namespace
}  // namespace ardevo
