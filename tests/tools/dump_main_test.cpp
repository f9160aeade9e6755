// ardevo-dump as its users run it: the source it writes builds the same quiz, its JSON gives the
// values the program will use, and a file that is no valid quiz is refused with the reason.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "files/configuration_block.h"
#include "files/index_file.h"
#include "files/quiz_file.h"
#include "files/random_generator.h"
#include "files/ranking_file.h"
#include "files/scrambling.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

using test::RunDump;
using test::RunMake;
using test::TempDir;

// The samples are read from the source tree, while what a test writes goes into a TempDir of its
// own.
const std::filesystem::path SamplesDir = std::filesystem::path(ARDEVO_SOURCE_DIR) / "samples";

// Gives the stems of the sample sources, so that pays.toml becomes "pays". GoogleTest calls this
// when it registers the parameterized tests and uses the stems in their names, so a sample's name
// must keep to letters, digits and underscores.
std::vector<std::string> SampleNames() {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(SamplesDir)) {
        if (e.path().extension() == ".toml")
            names.push_back(e.path().stem().string());
    }
    // directory_iterator promises no order; sorting keeps the test cases in the same order from
    // one machine to the next.
    std::sort(names.begin(), names.end());
    return names;
}

// Builds a sample into `out` with a fixed seed.
void MakeSample(const std::string& name, const std::filesystem::path& out,
                const std::filesystem::path& scratch) {
    const auto run =
        RunMake({(SamplesDir / (name + ".toml")).string(), "--out", out.string(), "--seed", "4242"},
                scratch);
    // ASSERT_EQ needs a function that returns void, and it leaves only this helper: after a failed
    // build the calling test runs on to its next step.
    ASSERT_EQ(run.status, 0) << run.err;
}

TEST(DumpTest, SamplesExist) {
    EXPECT_FALSE(SampleNames().empty());
}

class SampleRoundTrip : public ::testing::TestWithParam<std::string> {};

// Goes the full circle: sample to quiz in "first", that quiz to a source in "source", that source
// to a quiz in "second". Equal bytes at the end show that the dump lost nothing the files hold.
TEST_P(SampleRoundTrip, SourceWrittenByDumpBuildsTheSameBytes) {
    const std::string name = GetParam();
    TempDir dir;
    MakeSample(name, dir / "first", dir.path());
    const auto dump =
        RunDump({(dir / "first" / (name + ".INW")).string(), "--source", (dir / "source").string()},
                dir.path());
    ASSERT_EQ(dump.status, 0) << dump.err;
    EXPECT_EQ(dump.err, "");
    // The seed must be MakeSample's 4242. Another one would give the quiz file other fillers, and
    // the bytes would differ although the quiz is the same.
    const auto make = RunMake({(dir / "source" / (name + ".toml")).string(), "--out",
                               (dir / "second").string(), "--seed", "4242"},
                              dir.path());
    ASSERT_EQ(make.status, 0) << make.err;

    const auto files = test::FilesBelow(dir / "first");
    // Quiz file, index and dictionary. The count also keeps the loop below from passing over an
    // empty list.
    EXPECT_EQ(files.size(), 3u);
    EXPECT_EQ(test::FilesBelow(dir / "second"), files);
    for (const auto& file : files) {
        EXPECT_EQ(test::ReadText(dir / "first" / file), test::ReadText(dir / "second" / file))
            << file;
    }
}

INSTANTIATE_TEST_SUITE_P(Samples, SampleRoundTrip, ::testing::ValuesIn(SampleNames()),
                         [](const auto& info) { return info.param; });

nlohmann::json DumpJson(const std::filesystem::path& quiz, const std::filesystem::path& scratch) {
    const auto run = RunDump({quiz.string(), "--json"}, scratch);
    EXPECT_EQ(run.status, 0) << run.err;
    // The last argument turns exceptions off: text that is not JSON, empty output included, gives
    // a discarded value. Callers must test is_discarded() before they read a key.
    return nlohmann::json::parse(run.out, nullptr, false);
}

// No companion file lies beside this quiz, so the ranking is null and the display values are those
// of the quiz file's own configuration block.
TEST(DumpTest, JsonOfQuizWithInfoBlockGivesTheQuizFileValues) {
    TempDir dir;
    MakeSample("pays", dir.path(), dir.path());
    const auto json = DumpJson(dir / "pays.INW", dir.path());
    ASSERT_FALSE(json.is_discarded());

    EXPECT_EQ(json["version"], "1.02");
    EXPECT_EQ(json["display_mode"], 2);
    // Fields count from 1: field 1 is asked, and fields 2, 3 and 4 are the answers, one for each
    // of the three labels below.
    EXPECT_EQ(json["columns"], nlohmann::json({1, 2, 3, 4}));
    EXPECT_EQ(json["has_info_block"], true);
    EXPECT_EQ(json["title"], "Pays du monde");
    EXPECT_EQ(json["info"],
              nlohmann::json({"Pays du monde", "Édition 2026", "Géographie", "Libre de droits"}));
    EXPECT_EQ(json["questions_per_cycle"], 12);
    EXPECT_EQ(json["min_right_answers"], 9);
    EXPECT_EQ(json["prompt"],
              nlohmann::json({{"prefix1", "Pays : "}, {"prefix2", ""}, {"suffix", ""}}));
    EXPECT_EQ(json["prompt_lines"], 1);
    EXPECT_EQ(json["labels"], nlohmann::json({"Capitale :", "Habitant :", "Langue officielle :"}));
    EXPECT_EQ(json["max_level"], 4);
    EXPECT_EQ(json["initial_level"], 1);
    // Running totals, not counts: levels 1 to 4 hold 10, 12, 10 and 11 items, and the last total,
    // 43, is the number of items.
    EXPECT_EQ(json["levels"], nlohmann::json({10, 22, 32, 43}));
    // "Yamoussoukro" and "Buenos Aires"; the longest question, "Arabie saoudite", is longer.
    EXPECT_EQ(json["max_answer_len"], 12);
    EXPECT_EQ(json["max_question_len"], 15);
    ASSERT_EQ(json["items"].size(), 43u);
    EXPECT_EQ(
        json["items"][0],
        nlohmann::json({{"level", 1}, {"fields", {"France", "Paris", "Français", "français"}}}));
    EXPECT_EQ(json["items"][42]["level"], 4);
    EXPECT_EQ(json["items"][42]["fields"][3], "espagnol");
    EXPECT_TRUE(json["ranking"].is_null());  // no ranking file yet
    EXPECT_EQ(json["display"]["font"]["face"], "DejaVu Sans");
    EXPECT_EQ(json["display"]["font"]["height"], -13);
    EXPECT_EQ(json["display"]["horizontal"], 8);
    EXPECT_EQ(json["display"]["vertical"], 18);
    EXPECT_EQ(json["display"]["sound"], 1);
}

// The readable dump says "1 item" and "2 items", and leaves out the information texts a quiz
// leaves empty rather than joining them with dashes.
TEST(DumpTest, TextCountsInTheirNumberAndLeavesEmptyInformationOut) {
    TempDir dir;
    // One row, "chat" to "g", gives one item, one level, a question of 4 characters and an answer
    // of 1, so the singular forms all come up.
    test::WriteText(dir / "mot.csv", "chat,g\n");
    const auto make = RunMake({(dir / "mot.csv").string(), "--title", "Mes mots"}, dir.path());
    ASSERT_EQ(make.status, 0) << make.err;
    EXPECT_EQ(make.out, (dir / "mot.INW").string() + ": 1 item in 1 level\n");
    MakeSample("pays", dir.path(), dir.path());

    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"mot.INW",
         {"Information: Mes mots.", "Cycle: 1 question; 1 right answer passes a level",
          "  level 1: 1 item", "Longest answer: 1 character; longest question: 4"}},
        {"pays.INW",
         {"Information: Pays du monde - Édition 2026 - Géographie - Libre de droits.",
          "Cycle: 12 questions; 9 right answers pass a level", "  level 1: 10 items",
          "Longest answer: 12 characters; longest question: 15",
          "Ranking: no ranking file yet; it will start with 12 entries"}},
    };
    for (const auto& [quiz, lines] : cases) {
        const auto dump = RunDump({(dir / quiz).string()}, dir.path());
        ASSERT_EQ(dump.status, 0) << dump.err;
        // The line breaks on both sides make this a match of the whole line. Without the second
        // one, "level 1: 1 item" would also be found in "level 1: 1 items".
        for (const auto& line : lines)
            EXPECT_NE(dump.out.find("\n" + line + "\n"), std::string::npos) << quiz << ": " << line;
    }
}

// The quiz file of "histoire" has no information block, so the title, the information texts and
// the prompt have to come from the index file.
TEST(DumpTest, JsonOfQuizWithoutInfoBlockGivesTheIndexFileValues) {
    TempDir dir;
    MakeSample("histoire", dir.path(), dir.path());
    const auto json = DumpJson(dir / "histoire.INW", dir.path());
    ASSERT_FALSE(json.is_discarded());

    EXPECT_EQ(json["version"], "1.00");
    EXPECT_EQ(json["has_info_block"], false);
    EXPECT_EQ(json["columns"], nlohmann::json({2, 3}));
    EXPECT_EQ(json["title"], "Dates de l'histoire de France");
    EXPECT_EQ(json["info"][1], "Édition 2026");
    EXPECT_EQ(json["questions_per_cycle"], 10);
    EXPECT_EQ(json["min_right_answers"], 7);
    EXPECT_EQ(
        json["prompt"],
        nlohmann::json({{"prefix1", ""}, {"prefix2", "En quelle année : "}, {"suffix", " ?"}}));
    EXPECT_EQ(json["labels"], nlohmann::json::array());
    EXPECT_EQ(json["max_answer_len"], 4);
    EXPECT_EQ(json["items"][0]["fields"],
              nlohmann::json({"VIIIe", "le couronnement de Charlemagne à Rome", "800"}));
}

// Puts a ranking file and a configuration file beside a built quiz. The JSON must show the values
// of these files, while --source must keep to what the quiz itself was built with.
TEST(DumpTest, JsonShowsTheCompanionRankingAndConfigurationFiles) {
    TempDir dir;
    MakeSample("pays", dir.path(), dir.path());
    const auto index = ReadIndexFile(AsBytes(test::ReadText(dir / "donnees/pays.INT")),
                                     {QuizVersion::V102, true, false, 0});
    ASSERT_TRUE(index.ok());
    // The day comes first: 5, 3, 2027 shows up in the JSON as 2027-03-05.
    auto entries = InitialRankingEntries(index.index.ranking, MakeRankingDate(5, 3, 2027));
    // A hexadecimal escape takes in every hexadecimal digit that follows it. Here l and v end the
    // two escapes; in a changed text, a letter from a to f right after one would become part of
    // it.
    entries[1].comment = MakeRankingField<RankingCommentSize>("Bravo \x82l\x8Ave");  // OEM é, è
    const auto ranking = WriteRankingFile(entries);
    test::WriteText(dir / "pays.SCO", std::string(ranking.begin(), ranking.end()));
    ConfigurationBlock block;
    // Each of the three values set here differs from the quiz's own, which are DejaVu Sans, 8 and
    // 1, so the JSON shows which block was read.
    block.font.lfFaceName = "DejaVu Serif";
    block.horizontalDimension = 9;
    block.soundOn = 0;
    ByteWriter out;
    WriteConfigurationBlock(out, block);
    test::WriteText(dir / "pays.CFG", std::string(out.bytes().begin(), out.bytes().end()));

    const auto json = DumpJson(dir / "pays.INW", dir.path());
    ASSERT_FALSE(json.is_discarded());
    ASSERT_TRUE(json["ranking"].is_object());
    EXPECT_EQ(json["ranking"]["length"], 12);
    ASSERT_EQ(json["ranking"]["entries"].size(), 12u);
    EXPECT_EQ(json["ranking"]["entries"][0], nlohmann::json({{"name", "Ardevo"},
                                                             {"level", 4},
                                                             {"score", 10},
                                                             {"date", "2027-03-05"},
                                                             {"comment", ""}}));
    EXPECT_EQ(json["ranking"]["entries"][1]["name"], "Hélène");
    EXPECT_EQ(json["ranking"]["entries"][1]["comment"], "Bravo élève");
    // Places of the list without a name are given too, up to the last of the 12.
    EXPECT_EQ(json["ranking"]["entries"][11]["name"], "");
    EXPECT_EQ(json["display"]["font"]["face"], "DejaVu Serif");
    EXPECT_EQ(json["display"]["horizontal"], 9);
    EXPECT_EQ(json["display"]["sound"], 0);

    // The source gives the quiz file's own block and the index file's list, not these files.
    const auto dump =
        RunDump({(dir / "pays.INW").string(), "--source", (dir / "src").string()}, dir.path());
    ASSERT_EQ(dump.status, 0) << dump.err;
    const auto toml = test::ReadText(dir / "src/pays.toml");
    EXPECT_NE(toml.find("face = \"DejaVu Sans\""), std::string::npos) << toml;
    // This is the date of the index file's list; the ranking file's would read 2027-03-05.
    EXPECT_NE(toml.find("date = 2026-01-01"), std::string::npos) << toml;
}

// Two lookups have to ignore letter case: the quiz is asked for as PAYS.inw but stored as
// pays.INW, and its index file, built as pays.INT, is now Pays.int.
TEST(DumpTest, FindsFilesWhoseNamesDifferInLetterCase) {
    TempDir dir;
    MakeSample("pays", dir.path(), dir.path());
    std::filesystem::rename(dir / "donnees/pays.INT", dir / "donnees/Pays.int");
    const auto json = DumpJson(dir / "PAYS.inw", dir.path());
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["title"], "Pays du monde");
}

// A byte string with `from` replaced by `to` at its first occurrence.
std::string Patched(std::string bytes, std::string_view from, std::string_view to) {
    const auto at = bytes.find(from);
    EXPECT_NE(at, std::string::npos);
    // With npos, replace() would throw std::out_of_range, so after the failure recorded above the
    // bytes go back unchanged.
    if (at != std::string::npos)
        bytes.replace(at, from.size(), to);
    return bytes;
}

// One way to make the sample "pays" unusable. The test builds it, calls `damage` and looks for
// `reason` on stderr. `damage` is a plain function pointer, so its lambdas cannot capture and get
// the folder as an argument.
struct BadQuiz {
    const char* name;
    std::string quizName;  // the name passed to ardevo-dump
    // Damages the built quiz in `dir`.
    void (*damage)(const std::filesystem::path& dir);
    std::string reason;
};

std::vector<BadQuiz> BadQuizzes() {
    return {
        {"NotAnInwName", "pays.TXT", [](const auto&) {}, "a quiz file's name ends in .INW"},
        {"MissingQuizFile", "absent.INW", [](const auto&) {}, "cannot open the file"},
        {"CutShort", "pays.INW",
         [](const auto& d) {
             // 40 bytes keep the version (13), its code (11) and 16 bytes more, so the version can
             // still be read and the cut falls in what follows.
             test::WriteText(d / "pays.INW", test::ReadText(d / "pays.INW").substr(0, 40));
         },
         "not a valid quiz file"},
        {"UnknownVersion", "pays.INW",
         [](const auto& d) {
             // "9.99" is encoded as stored texts are, so that it is refused as a version and not
             // as an altered text. It takes the place of the first 13 bytes, those of "1.02".
             RandomGenerator random(1);
             Bytes stored;
             EncodeStoredText("9.99", stored, random);
             const auto bytes = test::ReadText(d / "pays.INW");
             test::WriteText(d / "pays.INW",
                             std::string(stored.begin(), stored.end()) + bytes.substr(13));
         },
         "its version is not 1.00, 1.01, 1.02 or 2.00"},
        {"WrongVersionCode", "pays.INW",
         [](const auto& d) {
             // The stored version stays 1.02 and only the code after it changes, so the two
             // disagree.
             test::WriteText(d / "pays.INW",
                             Patched(test::ReadText(d / "pays.INW"), "ArdQz#1.02", "ArdQz#1.01"));
         },
         "its version code does not match its version"},
        {"DamagedText", "pays.INW",
         [](const auto& d) {
             // The first byte of the data name's first character, after the version's 13
             // bytes and the 11 of the code.
             auto bytes = test::ReadText(d / "pays.INW");
             bytes[24] = static_cast<char>(bytes[24] ^ 0x01);
             test::WriteText(d / "pays.INW", bytes);
         },
         "it was altered"},
        {"MissingIndexFile", "pays.INW",
         [](const auto& d) { std::filesystem::remove(d / "donnees/pays.INT"); },
         "pays.INT: cannot open the file"},
        {"IndexOfOtherVersion", "pays.INW",
         [](const auto& d) {
             // The quiz file keeps 1.02. An index file may carry the code of 1.00 or of the quiz
             // file's version, and 1.01 is neither.
             test::WriteText(d / "donnees/pays.INT", Patched(test::ReadText(d / "donnees/pays.INT"),
                                                             "ArdQz#1.02", "ArdQz#1.01"));
         },
         "its version code is neither that of 1.00 nor that of the quiz file's version"},
        {"DictionaryCutShort", "pays.INW",
         [](const auto& d) {
             // The index file is untouched, so its item positions still reach past the 100 bytes
             // left.
             test::WriteText(d / "donnees/pays.DIC",
                             test::ReadText(d / "donnees/pays.DIC").substr(0, 100));
         },
         "shorter than the index file's item positions need"},
        {"QuizIsADirectory", "pays.INW",
         [](const auto& d) {
             std::filesystem::remove(d / "pays.INW");
             std::filesystem::create_directory(d / "pays.INW");
         },
         "cannot open the file"},
    };
}

// GoogleTest finds this by argument-dependent lookup and shows the case's name in its messages,
// where it would otherwise print the struct's bytes.
void PrintTo(const BadQuiz& c, std::ostream* os) {
    *os << c.name;
}

class BadQuizTest : public ::testing::TestWithParam<BadQuiz> {};

TEST_P(BadQuizTest, GivesTheReasonAndExitStatus1) {
    const BadQuiz& c = GetParam();
    TempDir dir;
    MakeSample("pays", dir.path(), dir.path());
    c.damage(dir.path());
    // The empty string stands for the readable dump: `*option` is then the terminating zero, and
    // no argument is added. Passing an empty argument instead would be another command line.
    for (const auto* option : {"--json", ""}) {
        std::vector<std::string> args = {(dir / c.quizName).string()};
        if (*option)
            args.push_back(option);
        const auto run = RunDump(args, dir.path());
        EXPECT_EQ(run.status, 1) << option;
        EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
        // A refused quiz must leave stdout empty, with no part of a dump on it.
        EXPECT_EQ(run.out, "") << option;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadQuizTest, ::testing::ValuesIn(BadQuizzes()),
                         [](const auto& info) { return std::string(info.param.name); });

// Quizzes that open but that no source can give: --source says why and writes nothing.
struct SourcelessQuiz {
    const char* name;
    const char* sample;
    void (*change)(const std::filesystem::path& dir);
    std::string reason;
};

void PrintTo(const SourcelessQuiz& c, std::ostream* os) {
    *os << c.name;
}

std::vector<SourcelessQuiz> SourcelessQuizzes() {
    return {
        {"NoOwnConfigurationBlock", "pays",
         [](const auto& d) {
             // The block moves into the companion file, which is all the program needs.
             const auto bytes = test::ReadText(d / "pays.INW");
             // The offset splits the bytes in two: what comes before it stays in pays.INW, and the
             // rest moves unchanged into pays.CFG.
             const auto at = ReadQuizFile(AsBytes(bytes)).configurationOffset;
             test::WriteText(d / "pays.INW", bytes.substr(0, at));
             test::WriteText(d / "pays.CFG", bytes.substr(at));
         },
         "its quiz file ends before its own configuration block"},
        {"IndexGivesPrefix1", "histoire",
         [](const auto& d) {
             // The prefix grows from nothing to the eight characters of "Dis-moi ", so the index
             // file is read, changed and written anew, not patched in place as in BadQuizzes.
             auto index = ReadIndexFile(AsBytes(test::ReadText(d / "histoire.INT")),
                                        {QuizVersion::V100, false, true, 0});
             ASSERT_TRUE(index.ok());
             index.index.prefix1 = "Dis-moi ";
             const auto bytes = WriteIndexFile(index.index);
             test::WriteText(d / "histoire.INT", std::string(bytes.begin(), bytes.end()));
         },
         "the index file gives a prompt prefix 1"},
    };
}

class SourcelessQuizTest : public ::testing::TestWithParam<SourcelessQuiz> {};

TEST_P(SourcelessQuizTest, OpensButGetsNoSource) {
    const SourcelessQuiz& c = GetParam();
    TempDir dir;
    MakeSample(c.sample, dir.path(), dir.path());
    c.change(dir.path());
    const auto quiz = dir / (std::string(c.sample) + ".INW");
    // Shows that the quiz itself opens, so that the failure below is about the source alone.
    EXPECT_FALSE(DumpJson(quiz, dir.path()).is_discarded());
    const auto run = RunDump({quiz.string(), "--source", (dir / "src").string()}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no source can give this quiz: " + c.reason), std::string::npos)
        << run.err;
    EXPECT_TRUE(test::FilesBelow(dir / "src").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SourcelessQuizTest, ::testing::ValuesIn(SourcelessQuizzes()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace ardevo
