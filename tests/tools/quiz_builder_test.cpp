// Where the builder puts each value of a source, read back with the program's own readers.
#include "authoring/quiz_builder.h"

#include <gtest/gtest.h>

#include "authoring/source_reader.h"
#include "files/ranking_file.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

// Builds quizzes from small TOML and TSV sources and checks where each value lands in the quiz,
// index and dictionary files, and in which code page. Toml gives the base source, With puts a
// test's own settings into it, and Build writes the sources, builds the quiz and parses the quiz
// file before the index file, because what the first holds decides how the second is read. The
// tests then compare the parsed fields, or the dictionary's raw bytes. Sources are UTF-8, so
// accented letters show which code page was used.
std::string Toml(const std::string& settings) {
    return "title = \"Capitales d'Été\"\n"
           "data = \"capitales\"\n"
           "items = \"q.tsv\"\n"
           "questions_per_cycle = 10\n"
           "min_right_answers = 8\n"
           "info = [\"Capitales\", \"Édition 2026\", \"Géographie\", \"Libre\"]\n"
           "[ranking]\n"
           "length = 3\n"
           "date = 2026-12-21\n"
           "entries = [{ name = \"Zoë\", level = 2, score = 5 }]\n" +
           settings;
}

// The level comes first and is not counted as a field: field 1 is France, field 2 Paris, field 3
// français. The numbers in columns refer to these fields.
constexpr const char* Tsv = "1\tFrance\tParis\tfrançais\n1\tItalie\tRome\titalien\n";

// Holds the built bytes beside what the readers made of them, since some tests look at the bytes
// themselves or read them again with other options.
struct ReadBack {
    BuiltQuiz built;
    QuizFile quiz;
    IndexFile index;
};

// Builds the source and reads its files back as the program would.
ReadBack Build(const std::string& toml, const std::string& tsv = Tsv) {
    test::TempDir dir;
    test::WriteText(dir / "q.toml", toml);
    test::WriteText(dir / "q.tsv", tsv);
    const auto read = ReadQuizSource(dir / "q.toml", {2026, 6, 1});
    // Any diagnostic fails the test, but without stopping it, so those of the build are reported
    // as well.
    for (const auto& d : read.diagnostics)
        ADD_FAILURE() << FormatDiagnostic(d);
    // The fixed seed makes each run build from the same random sequence.
    RandomGenerator random(1);
    auto result = BuildQuiz(read.source, random);
    for (const auto& d : result.diagnostics)
        ADD_FAILURE() << FormatDiagnostic(d);
    ReadBack back;
    // Without a quiz there is nothing to read: the caller gets empty values, and the diagnostics
    // above tell why.
    if (!result.quiz)
        return back;
    back.built = std::move(*result.quiz);
    const auto quiz = ReadQuizFile(back.built.quizFile);
    EXPECT_TRUE(quiz.ok());
    back.quiz = quiz.quiz;
    IndexReadOptions options;
    // These options repeat what the quiz file has already given. A prompt found there, for
    // example, is not looked for in the index file.
    options.quizVersion = back.quiz.version;
    options.hasInfoBlock = back.quiz.info.has_value();
    options.readPrompt = !back.quiz.prompt;
    // Labels are in the quiz file for format 1.02 with an info block, so none are expected in the
    // index. Otherwise display mode 2 has one per answer column there, and other modes have none.
    // Format 1.01 with an info block thus still reads its labels from the index.
    const bool quizLabels = back.quiz.version == QuizVersion::V102 && back.quiz.info;
    options.labelCount =
        !quizLabels && back.quiz.displayMode == 2 ? back.quiz.AnswerColumnCount() : 0;
    const auto index = ReadIndexFile(back.built.indexFile, options);
    EXPECT_TRUE(index.ok());
    back.index = index.index;
    return back;
}

// The base source with `keys` among its top-level keys and `tables` after its own tables.
std::string With(const std::string& keys, const std::string& tables = "") {
    const auto base = Toml(tables);
    // In TOML a key belongs to the table header above it, so top-level keys must go in before
    // [ranking]; placed at the end they would become ranking settings.
    const auto at = base.find("[ranking]");
    return base.substr(0, at) + keys + base.substr(at);
}

// The first column is asked and the other two are answers, hence two labels for three columns.
constexpr const char* Mode2 =
    "format = \"1.02\"\ndisplay_mode = 2\ncolumns = [1, 2, 3]\n"
    "labels = [\"Capitale :\", \"Langue :\"]\n";

TEST(QuizBuilderTest, InfoInQuizFillsTheInfoBlockAndLeavesTheIndexFieldsEmpty) {
    const auto back = Build(With(std::string(Mode2) + "info_in = \"quiz\"\n"));
    ASSERT_TRUE(back.quiz.info);
    const QuizInfoBlock& info = *back.quiz.info;
    EXPECT_EQ(info.title, "Capitales d'\xC9t\xE9");  // Windows-1252
    // The literal is split because d is a hexadecimal digit: "\xC9dition" would be read as one
    // longer escape.
    EXPECT_EQ(info.info[1],
              "\xC9"
              "dition 2026");
    EXPECT_EQ(info.questionsPerCycle, 10);
    EXPECT_EQ(info.minRightAnswers, 8);
    // The year takes one byte, offset by 68: 2026 + 68 = 2094, whose low byte is 46.
    EXPECT_EQ(info.defaultRankingDate,
              (std::array<std::uint8_t, 4>{21, 12, (2026 + 68) & 0xFF, 0}));
    EXPECT_EQ(back.quiz.labels, (std::vector<std::string>{"Capitale :", "Langue :"}));

    // What the quiz file gives, the index file leaves empty; read it all the same.
    const auto index = ReadIndexFile(back.built.indexFile, {QuizVersion::V102, false, true, 0});
    ASSERT_TRUE(index.ok());
    EXPECT_EQ(index.index.title, "");
    EXPECT_EQ(index.index.info, (std::array<std::string, 4>{}));
    EXPECT_EQ(index.index.questionsPerCycle, 0);
    EXPECT_EQ(index.index.minRightAnswers, 0);
    EXPECT_EQ(index.index.ranking.date, (RankingDate{0, 0, 0}));
}

TEST(QuizBuilderTest, InfoInIndexKeepsEachTextInItsFilesCodePage) {
    const auto back = Build(With(std::string(Mode2) + "info_in = \"index\"\n"));
    EXPECT_FALSE(back.quiz.info);
    EXPECT_TRUE(back.quiz.labels.empty());
    // One index file mixes two code pages: É is 0x90 in the title but 0xC9 in the info texts, so
    // its texts cannot be converted all in one way.
    EXPECT_EQ(back.index.title, "Capitales d'\x90t\x82");  // code page 850
    EXPECT_EQ(back.index.info[1],
              "\xC9"
              "dition 2026");  // used as stored: Windows-1252
    EXPECT_EQ(back.index.questionsPerCycle, 10);
    EXPECT_EQ(back.index.minRightAnswers, 8);
    EXPECT_EQ(back.index.ranking.date, MakeRankingDate(21, 12, 2026));
    EXPECT_EQ(back.index.labels, (std::vector<std::string>{"Capitale :", "Langue :"}));
}

TEST(QuizBuilderTest, Version101KeepsItsLabelsInTheIndexFile) {
    const auto back = Build(With(
        "format = \"1.01\"\ndisplay_mode = 2\ncolumns = [1, 3, 2]\nlabels = [\"L :\", \"C :\"]\n"
        "prompt_lines = 2\nline_break = \"|\"\ninfo_in = \"quiz\"\n"));
    // The info block is in the quiz file, yet the labels are not: in this format info_in does not
    // move them. The columns also keep the order given, 1, 3, 2, and are not sorted.
    EXPECT_TRUE(back.quiz.info);
    EXPECT_TRUE(back.quiz.labels.empty());
    EXPECT_EQ(back.index.labels, (std::vector<std::string>{"L :", "C :"}));
    EXPECT_EQ(back.quiz.promptLines, 2);
    EXPECT_EQ(back.quiz.lineBreakChar, '|');
    EXPECT_EQ(back.quiz.columns, (std::vector<std::int8_t>{1, 3, 2}));
}

TEST(QuizBuilderTest, Version100KeepsItsCodeAndColumns) {
    const auto back =
        Build(With("format = \"1.00\"\ndisplay_mode = 1\ncolumns = [2, 3]\ninfo_in = \"index\"\n"));
    EXPECT_EQ(back.quiz.version, QuizVersion::V100);
    EXPECT_EQ(back.quiz.columns, (std::vector<std::int8_t>{2, 3}));
    // The format is recorded in both files: the quiz file gives the version, the index file its
    // code.
    EXPECT_EQ(back.index.versionCode, VersionCode(QuizVersion::V100));
}

constexpr const char* Mode1 = "format = \"1.02\"\ndisplay_mode = 1\ncolumns = [1, 2]\n";

TEST(QuizBuilderTest, PromptWithPrefix1GoesIntoTheQuizFileElseIntoTheIndexFile) {
    const auto inQuiz = Build(With(Mode1, "[prompt]\nprefix1 = \"Où ? \"\nsuffix = \" !\"\n"));
    // A prompt is kept whole in one file. The empty prefix2 is stored with the others here, and in
    // the second build the empty prefix1 sends all three texts to the index file.
    ASSERT_TRUE(inQuiz.quiz.prompt);
    EXPECT_EQ(*inQuiz.quiz.prompt, (QuizPrompt{"O\xF9 ? ", "", " !"}));  // Windows-1252

    const auto inIndex =
        Build(With(Mode1, "[prompt]\nprefix1 = \"\"\nprefix2 = \"Où ? \"\nsuffix = \" !\"\n"));
    EXPECT_FALSE(inIndex.quiz.prompt);
    EXPECT_EQ(inIndex.index.prefix1, "");
    EXPECT_EQ(inIndex.index.prefix2, "O\x97 ? ");  // code page 850
    EXPECT_EQ(inIndex.index.suffix, " !");
}

TEST(QuizBuilderTest, ItemsAreStoredInLevelOrderKeepingTheirOrderWithinALevel) {
    const auto back =
        Build(With(Mode1), "2\ta\tA\n1\tb\tB\n# skipped\n\n2\tc\tC\r\n1\td\tD\n3\té\tÉ\n");
    EXPECT_EQ(back.index.maxLevel, 3);
    // The table holds running totals: two items at level 1, two more at level 2 and one at level 3
    // give 2, 4, 5.
    EXPECT_EQ(back.index.levelTable, (std::vector<std::int16_t>{2, 4, 5}));
    // Positions are byte offsets into the dictionary. "b\B\" takes four bytes, and so does the
    // last item, as é and É are one byte each in code page 850. The comment line, the blank line
    // and the carriage return leave nothing behind.
    EXPECT_EQ(back.index.itemPositions, (std::vector<std::uint32_t>{0, 4, 8, 12, 16}));
    const auto& dic = back.built.dictionaryFile;
    EXPECT_EQ(std::string(dic.begin(), dic.end()), "b\\B\\d\\D\\a\\A\\c\\C\\\x82\\\x90\\");
}

TEST(QuizBuilderTest, ByteOrderMarkIsDropped) {
    // The mark stands right before the level, which would not read as a number if it stayed. The
    // literal is split so that the 1 does not join the escape.
    const auto back = Build(With(Mode1),
                            "\xEF\xBB\xBF"
                            "1\tx\ty\n");
    const auto& dic = back.built.dictionaryFile;
    EXPECT_EQ(std::string(dic.begin(), dic.end()), "x\\y\\");
}

TEST(QuizBuilderTest, LongestQuestionAndAnswerFollowTheColumns) {
    // Field 2 is asked; fields 1 and 3 are answers; field 4 is never used.
    const auto back =
        Build(With("format = \"1.02\"\ndisplay_mode = 2\ncolumns = [2, 1, 3]\n"
                   "labels = [\"a\", \"b\"]\n"),
              "1\tabc\tquestion\tx\t" + std::string(90, 'u') + "\n1\tab\tq\tabcdefg\tu\n");
    // "question" has 8 letters. The longest single answer is "abcdefg" with 7: answers of one item
    // are not added up, which would give 9, and the 90 letters of field 4 do not count.
    EXPECT_EQ(back.index.maxQuestionLenByte, 8);
    EXPECT_EQ(back.index.maxAnswerLenByte, 7);
}

TEST(QuizBuilderTest, RankingListIsFilledWithEmptyEntries) {
    const auto back = Build(With(Mode1));
    ASSERT_EQ(back.index.ranking.Length(), 3);
    // The source asks for three places and names one entry, so the rest are zero scores with blank
    // names.
    EXPECT_EQ(back.index.ranking.scores, (std::vector<ScoreRecord>{{2, 5}, {0, 0}, {0, 0}}));
    EXPECT_EQ(back.index.ranking.names[0], MakeRankingField<RankingNameSize>("Zo\x89"));
    EXPECT_EQ(back.index.ranking.names[1], RankingName{});
    EXPECT_EQ(back.index.ranking.names[2], RankingName{});
}

TEST(QuizBuilderTest, DisplayDefaultsAndFontFieldsLeftOut) {
    // A source without a [display] table still gets a configuration block, filled with the
    // defaults.
    EXPECT_EQ(Build(With(Mode1)).quiz.configuration, DefaultDisplay());

    const auto back = Build(With(Mode1,
                                 "[display]\nfont = { height = -20, italic = 1 }\n"
                                 "sound = -1\n"));
    ASSERT_TRUE(back.quiz.configuration);
    ConfigurationBlock expected = DefaultDisplay();
    // A font table replaces the default font as a whole: fields it leaves out are those of an
    // empty LogFont, not of the default one. Display settings outside the font keep their defaults
    // unless named, as sound is here.
    expected.font = LogFont{};
    expected.font.lfHeight = -20;
    expected.font.lfItalic = 1;
    expected.soundOn = -1;
    EXPECT_EQ(*back.quiz.configuration, expected);

    // Every LOGFONT field by its own name, each with a value of its own.
    const auto all = Build(
        With(Mode1,
             "[display]\nfont = { face = \"Serif\", height = -1, width = 2, escapement = 3, "
             "orientation = 4, weight = 5, italic = 6, underline = 7, strikeout = 8, charset = 9, "
             "out_precision = 10, clip_precision = 11, quality = 12, pitch_and_family = 13 }\n"));
    ASSERT_TRUE(all.quiz.configuration);
    // Since no two values are alike, two swapped fields would show. The vector of int lets fields
    // of different widths be compared in one go.
    const LogFont& f = all.quiz.configuration->font;
    EXPECT_EQ(f.lfFaceName, "Serif");
    EXPECT_EQ(
        (std::vector<int>{f.lfHeight, f.lfWidth, f.lfEscapement, f.lfOrientation, f.lfWeight,
                          f.lfItalic, f.lfUnderline, f.lfStrikeOut, f.lfCharSet, f.lfOutPrecision,
                          f.lfClipPrecision, f.lfQuality, f.lfPitchAndFamily}),
        (std::vector<int>{-1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
}

}  // namespace
}  // namespace ardevo
