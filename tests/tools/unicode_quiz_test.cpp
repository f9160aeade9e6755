// A quiz in many scripts, as ardevo-make and ardevo-dump handle it: built in the Unicode
// format, dumped back to the same texts, and rebuilt from its dumped source byte for byte.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "files/quiz_file.h"
#include "files/unicode_ranking_file.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

using test::RunDump;
using test::RunMake;
using test::TempDir;

// Builds the monde fixture with ardevo-make, reads the result with ardevo-dump, and compares it
// with the fixture's own texts, with a second build, and with expected messages. Make builds into
// a temporary folder, DumpJson turns the built quiz file back into JSON, and ItemLines reads the
// fixture's items apart from the tools, so that the dump is held against an independent reading.
// The tests share the fixture files, which they read and do not write; what a test writes goes
// into its own TempDir. A build has to come before a dump.
const std::filesystem::path Fixtures =
    std::filesystem::path(ARDEVO_SOURCE_DIR) / "tests" / "tools" / "fixtures";

// The items file's lines: level, then the fields.
std::vector<std::vector<std::string>> ItemLines() {
    // Splits on line breaks and tabs and nothing more: no line is skipped, so the fixture must
    // hold items alone. A blank line would give a row without cells, where DumpGivesBackEveryText
    // reads cell 0 as the level.
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(test::ReadText(Fixtures / "monde.tsv"));
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        // A line that ends in a tab gives no empty last cell, as getline stops when nothing
        // follows: a level, a word and a final tab make two cells, not three.
        for (std::string cell; std::getline(cellsIn, cell, '\t');)
            cells.push_back(cell);
        lines.push_back(cells);
    }
    return lines;
}

// Builds with a fixed seed, so that two builds can be compared byte for byte. ASSERT_EQ returns
// without a value, which is why this helper is void; a failed build ends the helper, and the
// calling test carries on with its next line.
void Make(const std::filesystem::path& source, const std::filesystem::path& out, const TempDir& dir,
          std::vector<std::string> extra = {}) {
    std::vector<std::string> args = {source.string(), "--out", out.string(), "--seed", "7"};
    // Options from the caller replace --format 2 instead of joining it, so a caller that passes
    // others and still wants that format has to name it.
    if (extra.empty())
        extra = {"--format", "2"};
    args.insert(args.end(), extra.begin(), extra.end());
    const auto run = RunMake(args, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
}

// Returns a value, so the status is checked with EXPECT_EQ, which does not return early. If the
// tool failed and printed no JSON, parse throws and ends the test, with the standard error already
// reported.
nlohmann::json DumpJson(const std::filesystem::path& quiz, const TempDir& dir) {
    const auto run = RunDump({quiz.string(), "--json"}, dir.path());
    EXPECT_EQ(run.status, 0) << run.err;
    return nlohmann::json::parse(run.out);
}

TEST(UnicodeQuizTest, ManyScriptsAreBuiltInTheSecondFormatUnlessTheFirstIsForced) {
    TempDir dir;
    // Unasked, texts the code pages lack choose the Unicode format, and the tool says why.
    const auto run = RunMake(
        {(Fixtures / "monde.toml").string(), "--out", (dir / "out").string(), "--seed", "7"},
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err,
              "ardevo-make: monde.toml: format 2 (Unicode): 'œ' (U+0153) in \"Cœur et sœur\" "
              "(monde.toml line 11) does not fit the first format's code pages\n");
    const auto bytes = test::ReadText(dir / "out" / "monde.INW");
    const ByteSpan span = AsBytes(bytes);
    EXPECT_EQ(QuizFileFormat(span), QuizFormat::Unicode);
    // A program that reads only the first format takes it for a later version.
    EXPECT_EQ(ReadQuizFile(span).errors, std::vector{QuizFileError::UnknownVersion});

    // --format 1 holds the source to the code pages: refused as they always refused it, and
    // the advice names the way out.
    const auto first = RunMake({(Fixtures / "monde.toml").string(), "--out",
                                (dir / "first").string(), "--seed", "7", "--format", "1"},
                               dir.path());
    EXPECT_EQ(first.status, 1);
    EXPECT_NE(first.err.find("'œ' (U+0153) is not in code page 850"), std::string::npos)
        << first.err;
    EXPECT_TRUE(
        first.err.ends_with("ardevo-make: without --format 1 these texts are kept in the "
                            "Unicode format (format 2), which Ardevo opens\n"))
        << first.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "first"));

    const auto chosen = RunMake({(Fixtures / "monde.toml").string(), "--out",
                                 (dir / "chosen").string(), "--seed", "7", "--format", "2"},
                                dir.path());
    ASSERT_EQ(chosen.status, 0) << chosen.err;
    EXPECT_EQ(chosen.err, "ardevo-make: monde.toml: format 2 (Unicode): chosen with --format 2\n");
    // Same source and same seed: whether the tool picks the format or the option does, the file
    // comes out identical.
    EXPECT_EQ(test::ReadText(dir / "chosen" / "monde.INW"), bytes);
}

TEST(UnicodeQuizTest, DumpGivesBackEveryText) {
    TempDir dir;
    Make(Fixtures / "monde.toml", dir / "out", dir);
    const auto json = DumpJson(dir / "out" / "monde.INW", dir);
    EXPECT_EQ(json["version"], "2.00");
    EXPECT_EQ(json["info"], nlohmann::json({"Cœur et sœur", "l’eau", "Ελληνικά", "Русский"}));
    EXPECT_EQ(json["labels"], nlohmann::json({"Traduction :"}));
    EXPECT_EQ(json["prompt"]["prefix1"], "Traduisez « ");
    EXPECT_EQ(json["display"]["font"]["face"], "Noto Sans CJK JP");
    const auto lines = ItemLines();
    // The loop below indexes both lists with the same i, so their lengths must agree first;
    // ASSERT_EQ ends the test here when they do not.
    ASSERT_EQ(json["items"].size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(json["items"][i]["level"], std::stoi(lines[i][0])) << i;
        EXPECT_EQ(json["items"][i]["fields"],
                  nlohmann::json(std::vector<std::string>(lines[i].begin() + 1, lines[i].end())))
            << i;
    }
    // The longest answer counts characters, not bytes: "θάλασσα" and "řeřicha" have 7.
    EXPECT_EQ(json["max_answer_len"], 7);

    const auto text = RunDump({(dir / "out" / "monde.INW").string()}, dir.path());
    EXPECT_NE(text.out.find("Information: Cœur et sœur - l’eau - Ελληνικά - Русский."),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("  3\t心臓\t水\n"), std::string::npos) << text.out;
}

TEST(UnicodeQuizTest, DumpedSourceBuildsTheSameBytes) {
    TempDir dir;
    Make(Fixtures / "monde.toml", dir / "first", dir);
    const auto dump =
        RunDump({(dir / "first" / "monde.INW").string(), "--source", (dir / "source").string()},
                dir.path());
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_NE(test::ReadText(dir / "source" / "monde.toml").find("format = \"2.00\""),
              std::string::npos);
    // Both builds take Make's seed and format, so the source is what differs between them, and an
    // unlike byte points to the dump.
    Make(dir / "source" / "monde.toml", dir / "second", dir);
    for (const auto* file : {"monde.INW", "monde.INT", "monde.DIC"}) {
        EXPECT_EQ(test::ReadText(dir / "first" / file), test::ReadText(dir / "second" / file))
            << file;
    }
}

TEST(UnicodeQuizTest, ASourceThatFitsStaysInTheFirstFormatUnlessTwoIsChosen) {
    TempDir dir;
    const auto source = dir / "src" / "simple.toml";
    // The fixture is edited in memory until its texts fit the code pages. If it lacks one of the
    // markers, find gives npos and replace throws out_of_range, so a reworded fixture stops the
    // test instead of passing unedited.
    auto toml = test::ReadText(Fixtures / "monde.toml");
    // Cuts from the info list up to the info_in key after it, line break included, which is why
    // the new text ends in one. The next cut stops short of the line break.
    toml.replace(toml.find("info = ["), toml.find("info_in") - toml.find("info = ["),
                 "info = [\"Auteur\", \"Été\", \"\", \"\"]\n");
    toml.replace(toml.find("entries = ["),
                 toml.find("\n", toml.find("entries = [")) - toml.find("entries = ["),
                 "entries = []");
    toml.replace(toml.find("monde.tsv"), 9, "simple.tsv");
    test::WriteText(source, toml);
    test::WriteText(dir / "src" / "simple.tsv", "1\tcœur\tle cœur\n1\tété\tl'été\n");
    // œ of the items is not in code page 850: Unicode.
    Make(source, dir / "auto", dir);
    EXPECT_EQ(QuizFileFormat(AsBytes(test::ReadText(dir / "auto" / "simple.INW"))),
              QuizFormat::Unicode);
    test::WriteText(dir / "src" / "simple.tsv", "1\tcoeur\tle coeur\n1\tété\tl'été\n");
    // Called without Make, which would add --format 2: here the tool itself has to settle on the
    // first format, and it prints nothing when it does.
    const auto run =
        RunMake({source.string(), "--out", (dir / "fits").string(), "--seed", "7"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(QuizFileFormat(AsBytes(test::ReadText(dir / "fits" / "simple.INW"))),
              QuizFormat::CodePage);
    Make(source, dir / "two", dir, {"--format", "2"});
    const auto json = DumpJson(dir / "two" / "simple.INW", dir);
    EXPECT_EQ(json["version"], "2.00");
    EXPECT_EQ(json["items"][1]["fields"], nlohmann::json({"été", "l'été"}));
}

TEST(UnicodeQuizTest, RankingNamesAndCommentsInCyrillicAreShown) {
    TempDir dir;
    Make(Fixtures / "monde.toml", dir / "out", dir);
    const auto before = DumpJson(dir / "out" / "monde.INW", dir);
    // The lookup is on a const object, which cannot add a missing key: the dump itself writes
    // ranking as null while no ranking file lies beside the quiz.
    EXPECT_TRUE(before["ranking"].is_null());
    std::vector<UnicodeRankingEntry> entries(5);
    entries[0].score = {3, 9};
    entries[0].name = MakeUnicodeRankingField<UnicodeRankingNameSize>("Фёдор Достоевский");
    entries[0].date = MakeRankingDate(25, 12, 2026);
    entries[0].comment = MakeUnicodeRankingField<UnicodeRankingCommentSize>("Очень хорошо!");
    const auto bytes = WriteUnicodeRankingFile(entries);
    test::WriteText(dir / "out" / "monde.SCO", std::string(bytes.begin(), bytes.end()));
    const auto json = DumpJson(dir / "out" / "monde.INW", dir);
    EXPECT_EQ(json["ranking"]["entries"][0]["name"], "Фёдор Достоевский");
    EXPECT_EQ(json["ranking"]["entries"][0]["comment"], "Очень хорошо!");
    EXPECT_EQ(json["ranking"]["entries"][0]["date"], "2026-12-25");

    // A file of the first format's size is not this quiz's ranking list.
    test::WriteText(dir / "out" / "monde.SCO", std::string(47 * 5, '\0'));
    // The list just written has 47 * 5 = 235 bytes, where five entries of 161 take 805. The size
    // is enough for the dump to leave the file aside and say so.
    const auto wrong = RunDump({(dir / "out" / "monde.INW").string()}, dir.path());
    EXPECT_NE(wrong.err.find("not 5 entries of 161 bytes; ignored"), std::string::npos)
        << wrong.err;
}

TEST(UnicodeQuizTest, WordListsOfAUnicodeQuizBuildItAgain) {
    TempDir dir;
    Make(Fixtures / "monde.toml", dir / "out", dir);
    for (const auto* list : {"monde.csv", "monde.kvtml"}) {
        const auto flag = std::string(list).ends_with(".csv") ? "--csv" : "--kvtml";
        const auto dump = RunDump(
            {(dir / "out" / "monde.INW").string(), flag, (dir / list).string()}, dir.path());
        ASSERT_EQ(dump.status, 0) << dump.err;
        // The output folder is named after the whole list name, monde.csv.out or monde.kvtml.out,
        // so the second build cannot be mistaken for the first.
        std::vector<std::string> args = {(dir / list).string(), "--out",
                                         (dir / (std::string(list) + ".out")).string(), "--format",
                                         "2"};
        // The CSV's header row names its columns, the last of which gives the levels.
        if (std::string(list).ends_with(".csv"))
            args.insert(args.end(), {"--header", "--level", "level"});
        const auto made = RunMake(args, dir.path());
        ASSERT_EQ(made.status, 0) << made.err;
        const auto json = DumpJson(dir / (std::string(list) + ".out") / "monde.INW", dir);
        EXPECT_EQ(json["version"], "2.00") << list;
        ASSERT_EQ(json["items"].size(), 12u) << list;
        EXPECT_EQ(json["items"][8]["fields"], nlohmann::json({"قلب", "ماء"})) << list;
    }
}

}  // namespace
}  // namespace ardevo
