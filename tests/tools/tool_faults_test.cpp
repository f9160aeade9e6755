// The authoring tools on sources and quizzes made to break them: each is refused with a reason,
// never a hang, a crash, an uncaught exception or a source the other tool refuses.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <nlohmann/json.hpp>

#include "authoring/quiz_builder.h"
#include "authoring/quiz_loader.h"
#include "authoring/source_from_quiz.h"
#include "authoring/source_reader.h"
#include "files/index_file.h"
#include "files/quiz_file.h"
#include "files/random_generator.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

namespace fs = std::filesystem;
using test::RunDump;
using test::RunMake;
using test::TempDir;

const fs::path SamplesDir = fs::path(ARDEVO_SOURCE_DIR) / "samples";

// A source of format 1.02 with one answer column; `extra` goes at the end of its TOML text.
void WriteSource(const fs::path& dir, const std::string& items, const std::string& extra = {}) {
    test::WriteText(dir / "q.toml",
                    "format = \"1.02\"\ntitle = \"Quiz\"\ndata = \"q\"\n"
                    "items = \"q.tsv\"\ndisplay_mode = 1\ncolumns = [1, 2]\n"
                    "questions_per_cycle = 4\nmin_right_answers = 3\n" +
                        extra);
    test::WriteText(dir / "q.tsv", items);
}

// Whether `check` holds when run in a child process with at most `memory` bytes of address
// space (not under the address sanitizer, whose shadow memory needs more) and 20 seconds.
bool PassesInAChild(rlim_t memory, const std::function<bool()>& check) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(20);
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit limit{memory, memory};
        ::setrlimit(RLIMIT_AS, &limit);
#else
        (void)memory;
#endif
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(ToolFaultsTest, AnItemAtTheHighestLevelEndsTheBuild) {
    TempDir dir;
    WriteSource(dir.path(), "1\tun\tone\n32767\tdeux\ttwo\n");
    const auto read = ReadQuizSource(dir / "q.toml", {2026, 1, 1});
    ASSERT_TRUE(read.ok());

    // In a child, so that a build that never ends fails the test instead of eating the memory.
    EXPECT_TRUE(PassesInAChild(1u << 30, [&] {
        RandomGenerator random;
        const auto built = BuildQuiz(read.source, random);
        return !built.quiz && !built.diagnostics.empty() &&
               built.diagnostics.front().message.find("32767") != std::string::npos;
    }));
}

struct HostileSource {
    const char* name;
    std::string toml;  // appended to a valid source
    std::string reason;
};

void PrintTo(const HostileSource& c, std::ostream* os) {
    *os << c.name;
}

std::vector<HostileSource> HostileSources() {
    std::string dotted = "a";
    for (int i = 0; i < 300000; ++i)
        dotted += ".a";
    std::string nested = "x = " + std::string(100000, '[') + std::string(100000, ']') + "\n";
    return {
        {"ThreeHundredThousandDottedParts", dotted + " = 1\n", "dotted"},
        {"DottedTableHeader", "[" + dotted + "]\n", "dotted"},
        {"DottedKeyInAnInlineTable", "y = { " + dotted + " = 1 }\n", "dotted"},
        {"DeepNesting", nested, "nest"},
        {"EightMegabytes", std::string(8 << 20, '#') + "\n", "bytes"},
    };
}

class HostileSourceTest : public ::testing::TestWithParam<HostileSource> {};

TEST_P(HostileSourceTest, IsRefusedBeforeParsing) {
    const HostileSource& c = GetParam();
    TempDir dir;
    WriteSource(dir.path(), "1\tun\tone\n", c.toml);
    const auto run = RunMake({(dir / "q.toml").string()}, dir.path());
    EXPECT_EQ(run.status, 1) << run.err.substr(0, 300);
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err.substr(0, 300);
    EXPECT_LT(run.err.size(), 1000u);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileSourceTest, ::testing::ValuesIn(HostileSources()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolFaultsTest, DimensionsStayWithinTheDialogsRanges) {
    struct Case {
        int horizontal, vertical;
        bool accepted;
    };
    for (const Case c :
         {Case{1, 1, true}, Case{50, 100, true}, Case{0, 18, false}, Case{51, 18, false},
          Case{8, 0, false}, Case{8, 101, false}, Case{-8, 18, false}}) {
        SCOPED_TRACE(std::to_string(c.horizontal) + " x " + std::to_string(c.vertical));
        TempDir dir;
        WriteSource(dir.path(), "1\tun\tone\n",
                    "[display]\nhorizontal = " + std::to_string(c.horizontal) +
                        "\nvertical = " + std::to_string(c.vertical) + "\n");
        const auto run = RunMake({(dir / "q.toml").string()}, dir.path());
        EXPECT_EQ(run.status, c.accepted ? 0 : 1) << run.err;
        if (!c.accepted) {
            EXPECT_NE(run.err.find("display."), std::string::npos) << run.err;
        }
    }
}

// The pays sample built into `dir`.
void MakePays(const fs::path& dir) {
    const auto run = RunMake(
        {(SamplesDir / "pays.toml").string(), "--out", dir.string(), "--seed", "4242"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
}

TEST(ToolFaultsTest, JsonGivesALineBreakOutsideAsciiInUtf8) {
    TempDir dir;
    MakePays(dir.path());
    auto read = ReadQuizFile(AsBytes(test::ReadText(dir / "pays.INW")));
    ASSERT_TRUE(read.ok());
    read.quiz.promptLines = 2;
    read.quiz.lineBreakChar = 0x82;  // code page 850 é
    RandomGenerator random(7);
    const Bytes bytes = WriteQuizFile(read.quiz, random);
    test::WriteText(dir / "pays.INW", std::string(bytes.begin(), bytes.end()));

    const auto run = RunDump({(dir / "pays.INW").string(), "--json"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_FALSE(json.is_discarded());
    EXPECT_EQ(json["line_break"], "é");
    const auto text = RunDump({(dir / "pays.INW").string()}, dir.path());
    EXPECT_NE(text.out.find("broken at 'é'"), std::string::npos) << text.out;
}

// The pays sample's last record, which ends its dictionary, replaced by `record`.
void ReplaceLastRecord(const fs::path& dir, const std::string& record) {
    auto dictionary = test::ReadText(dir / "donnees/pays.DIC");
    std::size_t at = dictionary.size() - 1;
    for (int separators = 0; at > 0; --at) {
        if (dictionary[at - 1] == '\\' && ++separators == 4)
            break;
    }
    test::WriteText(dir / "donnees/pays.DIC", dictionary.substr(0, at) + record);
}

struct UnrebuildableQuiz {
    const char* name;
    void (*change)(const fs::path& dir);
};

void PrintTo(const UnrebuildableQuiz& c, std::ostream* os) {
    *os << c.name;
}

std::vector<UnrebuildableQuiz> UnrebuildableQuizzes() {
    return {
        {"EmptyAnswer",
         [](const auto& d) { ReplaceLastRecord(d, "Chili\\\\Chilien\\espagnol\\"); }},
        {"OverlongQuestion",
         [](const auto& d) {
             ReplaceLastRecord(d, std::string(300, 'Q') + "\\Santiago\\Chilien\\espagnol\\");
         }},
        {"ControlCharacter",
         [](const auto& d) { ReplaceLastRecord(d, "Ch\x01li\\Santiago\\Chilien\\espagnol\\"); }},
        {"BytesAfterTheQuizFile",
         [](const auto& d) {
             test::WriteText(d / "pays.INW", test::ReadText(d / "pays.INW") + "tail");
         }},
        {"LongestAnswerNotTheItems",
         [](const auto& d) {
             auto index = ReadIndexFile(AsBytes(test::ReadText(d / "donnees/pays.INT")),
                                        {QuizVersion::V102, true, false, 0});
             ASSERT_TRUE(index.ok());
             index.index.maxAnswerLenByte = 40;
             const auto bytes = WriteIndexFile(index.index);
             test::WriteText(d / "donnees/pays.INT", std::string(bytes.begin(), bytes.end()));
         }},
    };
}

class UnrebuildableQuizTest : public ::testing::TestWithParam<UnrebuildableQuiz> {};

TEST_P(UnrebuildableQuizTest, GetsNoSource) {
    TempDir dir;
    MakePays(dir.path());
    GetParam().change(dir.path());
    const auto quiz = dir / "pays.INW";
    ASSERT_EQ(RunDump({quiz.string(), "--json"}, dir.path()).status, 0);

    const auto run = RunDump({quiz.string(), "--source", (dir / "src").string()}, dir.path());

    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no source can give this quiz"), std::string::npos) << run.err;
    EXPECT_TRUE(test::FilesBelow(dir / "src").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, UnrebuildableQuizTest, ::testing::ValuesIn(UnrebuildableQuizzes()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToolFaultsTest, ADamagedDictionaryMakesADumpOfBoundedSize) {
    TempDir dir;
    MakePays(dir.path());
    // No separator at all: every field would run to the end of the megabyte.
    test::WriteText(dir / "donnees/pays.DIC", std::string(1 << 20, 'x'));

    for (const bool json : {true, false}) {
        std::vector<std::string> args = {(dir / "pays.INW").string()};
        if (json)
            args.push_back("--json");
        const auto run = RunDump(args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        // 43 items of 4 fields, each field at most as long as a question may be.
        EXPECT_LT(run.out.size(), 43u * 4 * (QuestionMaxChars + 16) + 20000) << json;
    }
}

// A quiz of `items` items whose dictionary lost its field separators: every field read as the
// file says would run to the end of the file.
void MakeQuizWithoutSeparators(const fs::path& dir, std::size_t items) {
    std::string tsv;
    for (std::size_t i = 1; i <= items; ++i) {
        const auto n = std::to_string(i);
        tsv += std::to_string(1 + (i - 1) / 100) + "\tmot " + n + "\tparola " + n + "\t" +
               std::string(100, 'n') + "\n";
    }
    WriteSource(dir, tsv);
    const auto run = RunMake({(dir / "q.toml").string(), "--seed", "1"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    auto dictionary = test::ReadText(dir / "q.DIC");
    std::replace(dictionary.begin(), dictionary.end(), '\\', '/');
    test::WriteText(dir / "q.DIC", dictionary);
}

TEST(ToolFaultsTest, ADamagedDictionaryGivesNoSourceAndTakesNoMoreThanItsSize) {
    TempDir dir;
    MakeQuizWithoutSeparators(dir.path(), 4000);
    const auto quiz = dir / "q.INW";

    // Under a memory ceiling far below what fields running to the end of the file would take
    // (a quarter of a megabyte, 4,000 times).
    EXPECT_TRUE(PassesInAChild(512u << 20, [&] {
        const auto load = LoadQuiz(quiz);
        const auto source = load.quiz ? SourceFromQuiz(*load.quiz, "q") : SourceFromQuizResult{};
        return load.quiz && !source.source && !source.error.empty();
    }));

    for (const char* option : {"--source", "--csv", "--kvtml"}) {
        SCOPED_TRACE(option);
        const auto out = dir / "out";
        const auto run = RunDump({quiz.string(), option, out.string()}, dir.path());
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find("ardevo-make would refuse its source"), std::string::npos)
            << run.err;
        EXPECT_LT(run.err.size(), 1000u);
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
}  // namespace ardevo
