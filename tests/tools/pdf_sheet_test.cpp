// ardevo-dump --pdf as a teacher runs it, on the samples: the list holds every item, an exam
// and its key of one seed hold the same numbered questions, the key every answer, and another
// seed gives another exam of the same levels.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

// Runs the dump tool on quizzes built from two sample sources and checks the PDFs it writes. The
// fixture makes the quizzes in a temporary directory; its helpers then fetch the items through
// --json, as the expected content, and a sheet's text through pdftotext. Exams and keys are split
// into numbered rows, so that the tests can match rows by number and questions by text. The paper
// test reads the page size with pdfinfo instead, so both commands must be on the PATH.
const std::filesystem::path SamplesDir = std::filesystem::path(ARDEVO_SOURCE_DIR) / "samples";

struct Item {
    int level;
    std::vector<std::string> texts;  // the asked columns, question first
};

// GoogleTest makes a new fixture for each test, so the quizzes are built again in a directory of
// its own and no test sees another's files.
class PdfSheetTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"pays", "italien"}) {
            const auto run = test::RunMake({(SamplesDir / (std::string(name) + ".toml")).string(),
                                            "--out", dir.path().string()},
                                           dir.path());
            // A fatal failure in SetUp keeps the test body from running on a quiz that was not
            // made.
            ASSERT_EQ(run.status, 0) << run.err;
        }
    }

    std::filesystem::path Quiz(const std::string& name) const { return dir / (name + ".INW"); }

    std::vector<Item> Items(const std::string& name) {
        const auto run = test::RunDump({Quiz(name).string(), "--json"}, dir.path());
        const auto json = nlohmann::json::parse(run.out);
        std::vector<Item> items;
        for (const auto& item : json["items"]) {
            Item i{item["level"], {}};
            // Columns count from 1 and the fields array from 0: column 2 reads fields[1].
            // Following the order of the columns is what puts the question at texts[0].
            for (const int column : json["columns"])
                i.texts.push_back(item["fields"][column - 1]);
            items.push_back(i);
        }
        return items;
    }

    // The sheet's text as pdftotext reads it, its table rows kept on their lines.
    std::string Sheet(const std::string& name, const std::vector<std::string>& options) {
        // Another call writes over the same two files. The text is returned as a string, so an
        // exam already read stays intact when its key is made.
        const auto pdf = dir / "sheet.pdf";
        std::vector<std::string> args = {Quiz(name).string(), "--pdf", pdf.string()};
        args.insert(args.end(), options.begin(), options.end());
        const auto run = test::RunDump(args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        const auto text = dir / "sheet.txt";
        const std::string command =
            "pdftotext -layout '" + pdf.string() + "' '" + text.string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
        return test::ReadText(text);
    }

    test::TempDir dir;
};

// The numbered rows of an exam or a key: number to the row's line.
std::map<int, std::string> NumberedRows(const std::string& text) {
    std::map<int, std::string> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        // "  12.   question   answers": a number and its period, then the row.
        const auto start = line.find_first_not_of(' ');
        // The cast matters for accented text: isdigit is undefined for the negative values that
        // UTF-8 bytes take where char is signed.
        if (start == std::string::npos || !std::isdigit(static_cast<unsigned char>(line[start])))
            continue;
        const auto period = line.find_first_not_of("0123456789", start);
        // In "  12.   Pays   Paris" start is 2, period is 4 and the row begins at 8, which gives
        // rows[12] = "Pays   Paris". A line such as "2.5 cm" or "12 pays" is passed over, since a
        // period and then a space must follow the digits.
        if (period == std::string::npos || line[period] != '.' || period + 1 >= line.size() ||
            line[period + 1] != ' ') {
            continue;
        }
        const auto row = line.find_first_not_of(' ', period + 1);
        if (row != std::string::npos)
            rows[std::stoi(line.substr(start, period - start))] = line.substr(row);
    }
    return rows;
}

std::string QuestionOf(const std::string& rowLine) {
    // Two spaces end the question, while single ones belong to it: "Costa Rica   San José" gives
    // "Costa Rica". Without a double space find returns npos and the whole row is the question.
    return rowLine.substr(0, rowLine.find("  "));
}

TEST_F(PdfSheetTest, TheListHoldsEveryQuestionAndAnswer) {
    for (const char* name : {"pays", "italien"}) {
        const auto text = Sheet(name, {"--sheet", "list"});
        for (const auto& item : Items(name)) {
            // The match is on the exact text, so one that the sheet breaks over two lines would
            // count as absent.
            for (const auto& t : item.texts)
                EXPECT_NE(text.find(t), std::string::npos) << name << ": " << t;
        }
        EXPECT_NE(text.find("Niveau 1"), std::string::npos);
    }
}

TEST_F(PdfSheetTest, AnExamAndItsKeyOfOneSeedHoldTheSameQuestionsAndTheKeyTheirAnswers) {
    const auto items = Items("pays");
    // The question text is the key, so the sample must not ask the same question twice: the later
    // item would replace the earlier one and its level would be counted instead.
    std::map<std::string, Item> byQuestion;
    for (const auto& item : items)
        byQuestion[item.texts[0]] = item;

    const auto exam = NumberedRows(Sheet("pays", {"--sheet", "exam", "--seed", "5"}));
    const auto key = NumberedRows(Sheet("pays", {"--sheet", "key", "--seed", "5"}));
    ASSERT_FALSE(exam.empty());
    // Equal sizes, together with key.at() finding each exam number below, mean that both sheets
    // carry the same set of numbers.
    ASSERT_EQ(key.size(), exam.size());
    std::map<int, int> perLevel;
    for (const auto& [number, line] : exam) {
        const std::string question = QuestionOf(line);
        // This must come before the lookups with [], which would quietly add an empty item of
        // level 0 for an unknown question.
        ASSERT_TRUE(byQuestion.contains(question)) << number << ". " << question;
        EXPECT_EQ(QuestionOf(key.at(number)), question);
        // The exam's row holds its question alone.
        EXPECT_EQ(line.substr(0, line.find_last_not_of(' ') + 1), question);
        ++perLevel[byQuestion[question].level];
        const auto& item = byQuestion[question];
        for (std::size_t a = 1; a < item.texts.size(); ++a) {
            EXPECT_NE(key.at(number).find(item.texts[a]), std::string::npos)
                << number << ". " << question << ": " << item.texts[a];
        }
    }
    // Ten of each level, or all of a smaller level.
    std::map<int, int> sizes;
    for (const auto& item : items)
        ++sizes[item.level];
    // Sizes come from the whole quiz, so a level absent from the exam is noticed too: a level of
    // 14 items must give 10 questions, one of 6 must give 6.
    for (const auto& [level, size] : sizes)
        EXPECT_EQ(perLevel[level], std::min(size, 10)) << "level " << level;

    const auto other = NumberedRows(Sheet("pays", {"--sheet", "exam", "--seed", "6"}));
    ASSERT_EQ(other.size(), exam.size());
    std::map<int, int> otherPerLevel;
    bool differs = false;
    for (const auto& [number, line] : other) {
        ++otherPerLevel[byQuestion[QuestionOf(line)].level];
        // Questions are compared number by number, so the same choice in another order also counts
        // as a different exam.
        differs = differs || QuestionOf(line) != QuestionOf(exam.at(number));
    }
    EXPECT_TRUE(differs);
    EXPECT_EQ(otherPerLevel, perLevel);
}

TEST_F(PdfSheetTest, LevelAndCountChooseTheCards) {
    const auto text = Sheet("italien", {"--sheet", "cards", "--level", "2", "--count", "3"});
    int found = 0;
    for (const auto& item : Items("italien")) {
        const bool shown = text.find(item.texts[0]) != std::string::npos;
        if (item.level != 2) {
            // The question alone is no proof that a card of another level was printed, since a
            // short word can also occur inside another text. Question and first answer must both
            // be there.
            EXPECT_FALSE(shown && text.find(item.texts[1]) != std::string::npos) << item.texts[0];
        }
        // The comparison and shown together add 1 or 0, so found counts the level 2 items whose
        // question is on the sheet.
        found += item.level == 2 && shown;
    }
    EXPECT_EQ(found, 3);
}

TEST_F(PdfSheetTest, ThePaperFollowsTheLocale) {
    // The tool inherits these variables from the test process. An empty LC_ALL counts as unset,
    // which leaves the choice to LC_PAPER.
    const auto paper = [&](const char* lcAll, const char* lcPaper) {
        setenv("LC_ALL", lcAll, 1);
        setenv("LC_PAPER", lcPaper, 1);
        const auto pdf = dir / "paper.pdf";
        EXPECT_EQ(test::RunDump({Quiz("pays").string(), "--pdf", pdf.string(), "--sheet", "list"},
                                dir.path())
                      .status,
                  0);
        const auto info = dir / "info.txt";
        // The redirection empties info.txt before pdfinfo runs, so a failed call cannot pass on
        // the page size of the call before.
        std::system(("pdfinfo '" + pdf.string() + "' >'" + info.string() + "'").c_str());
        return test::ReadText(info);
    };
    // The test's own locale comes back afterwards.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved;
    for (const char* name : {"LC_ALL", "LC_PAPER"}) {
        const char* value = std::getenv(name);
        // The value is copied because a later setenv may invalidate the pointer from getenv. An
        // empty optional marks a variable that was not set, which must be unset again rather than
        // set to "".
        saved.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
    EXPECT_NE(paper("", "en_US.UTF-8").find("(letter)"), std::string::npos);
    // LC_ALL wins over LC_PAPER here. The next case shows that the country decides, not the
    // language: French in Canada still gets letter paper.
    EXPECT_NE(paper("fr_FR.UTF-8", "en_US.UTF-8").find("(A4)"), std::string::npos);
    EXPECT_NE(paper("", "fr_CA.UTF-8").find("(letter)"), std::string::npos);
    for (const auto& [name, value] : saved)
        value ? setenv(name, value->c_str(), 1) : unsetenv(name);
}

TEST_F(PdfSheetTest, MistakesAreRefusedWithTheirReason) {
    const std::string quiz = Quiz("pays").string();
    const auto pdf = (dir / "no.pdf").string();
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    // Status 2 goes with options that are wrong in themselves or together, status 1 with a request
    // that is well formed but that this quiz cannot meet.
    const Case cases[] = {
        {{quiz, "--pdf", pdf}, 2, "--pdf requires --sheet"},
        {{quiz, "--sheet", "list"}, 2, "--sheet requires --pdf"},
        {{quiz, "--pdf", pdf, "--sheet", "poster"}, 2, "--sheet"},
        {{quiz, "--pdf", pdf, "--sheet", "exam", "--count", "0"}, 2, "--count"},
        {{quiz, "--pdf", pdf, "--sheet", "exam", "--seed", "x"}, 2, "--seed"},
        {{quiz, "--json", "--pdf", pdf, "--sheet", "exam"}, 2, "excludes"},
        {{quiz, "--pdf", pdf, "--sheet", "exam", "--level", "9"},
         1,
         "pays.INW: the quiz has no item at level 9"},
    };
    for (const auto& c : cases) {
        const auto run = test::RunDump(c.args, dir.path());
        EXPECT_EQ(run.status, c.status) << c.args.back() << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // The cases that name a PDF share this path, so one check after the loop shows that none of
    // them left a file behind.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

}  // namespace
}  // namespace ardevo
