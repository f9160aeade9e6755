// ardevo-make as its users run it: what a bad source reports, and what --seed keeps the same.
#include <gtest/gtest.h>

#include <set>

#include "authoring/quiz_loader.h"
#include "authoring/quiz_save.h"
#include "authoring/source_from_quiz.h"
#include "authoring/source_reader.h"
#include "files/quiz_file.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

using test::RunMake;
using test::TempDir;

// A small valid source; every bad source below is one edit of it.
constexpr const char* BaseToml = R"(format = "1.02"
title = "Capitales"
data = "capitales"
items = "quiz.tsv"
display_mode = 2
columns = [1, 2, 3]
labels = ["Capitale :", "Langue :"]
questions_per_cycle = 10
min_right_answers = 8
prompt_lines = 1
info = ["Capitales", "Édition 2026", "Géographie", "Libre"]
info_in = "quiz"

[prompt]
prefix1 = "Quelle est la capitale de "
prefix2 = ""
suffix = " ?"

[ranking]
length = 10
date = 2026-12-21
entries = [{ name = "Ardevo", level = 2, score = 5 }]

[display]
font = { face = "DejaVu Sans", height = -13, weight = 400 }
horizontal = 8
vertical = 18
sound = true
)";

constexpr const char* BaseTsv =
    "# level\tcountry\tcapital\tlanguage\n"
    "1\tFrance\tParis\tfrançais\n"
    "1\tItalie\tRome\titalien\n"
    "2\tAllemagne\tBerlin\tallemand\n";

// The same quiz in format 1.00: three fields an item, field 2 asked, field 3 expected.
const std::vector<std::pair<std::string, std::string>> To100 = {
    {"format = \"1.02\"", "format = \"1.00\""},
    {"display_mode = 2", "display_mode = 1"},
    {"columns = [1, 2, 3]", "columns = [2, 3]"},
    {"labels = [\"Capitale :\", \"Langue :\"]\n", ""},
    {"prompt_lines = 1\n", ""},
};

// One change to the fixture: the first `find` in the chosen file becomes `replace`. Cases list
// edits and not whole sources, so each shows just what is wrong with it.
struct Edit {
    bool inItems;  // the items file, else the TOML file
    std::string find;
    std::string replace;  // with an empty `find`: appended
};

// Applies the edits meant for one file to a copy of its text, in order, so that a later edit sees
// what the earlier ones made. V100DisplayMode2 needs this: To100 turns "display_mode = 2" into
// "display_mode = 1", and the edit after it turns that back.
std::string Apply(std::string text, const std::vector<Edit>& edits, bool items) {
    for (const auto& e : edits) {
        // Both files are made from the same list of edits; each leaves out the other's.
        if (e.inItems != items)
            continue;
        // This has to come before the search: an empty string is found at position 0, and the text
        // would go to the front, ahead of the first line.
        if (e.find.empty()) {
            text += e.replace;
            continue;
        }
        // Only the first place changes. "Capitales" in quotes stands in the title and again in
        // `info`, so an edit of it alters the title.
        const auto at = text.find(e.find);
        // An edit that no longer matches the fixture is reported here; otherwise a good source
        // would be taken for a bad one.
        EXPECT_NE(at, std::string::npos) << "the fixture lacks: " << e.find;
        if (at != std::string::npos)
            text.replace(at, e.find.size(), e.replace);
    }
    return text;
}

// Shorthand for cases that change only the TOML file; each pair is a `find` and its `replace`.
std::vector<Edit> Toml(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<Edit> edits;
    for (const auto& [f, r] : pairs)
        edits.push_back({false, f, r});
    return edits;
}

// `b` goes after `a` and Apply keeps that order, so the edits in `b` must look for the text as `a`
// leaves it.
std::vector<Edit> Join(std::vector<Edit> a, const std::vector<Edit>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Appended to the three items of BaseTsv, 8200 of these make 8203. They are at level 2, so level 1
// keeps its own two items and the only rule broken is the one on size.
std::string ManyItems(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i) {
        lines += "2\tpays " + std::to_string(i) + "\tville\tlangue\n";
    }
    return lines;
}

// A case passes when one line of stderr starts with the file and line that `errorInItems` and
// `lineMarker` lead to, and holds each of the `parts`.
struct BadSource {
    const char* name;
    std::vector<Edit> edits;
    bool errorInItems;               // which file the message names
    std::string lineMarker;          // text on the line the message names; empty: line 1
    std::vector<std::string> parts;  // what the message says
};

void PrintTo(const BadSource& c, std::ostream* os) {
    *os << c.name;
}

// One character over the 40 of an index file's title; the next one is one over the 200 of a quiz
// file's text.
const std::string Long41(41, 'x');
const std::string Long201(201, 'x');

// A marker must still be in the file after the edit: AnswerEmpty and AnswerOver100 take "Rome"
// away and so find their line by "Italie". Names become test names and may hold only letters,
// digits and underscores.
std::vector<BadSource> BadSources() {
    // Length cases go one past the limit: 101 for 100, 256 for 255, 401 for 400. Columns in the
    // messages count characters from the start of the line, level and tab included: in the line of
    // level 1 and "Cœur" the œ is in column 4, though second in its field. LevelsTooHigh counts
    // two bytes a level, so 20000 levels take 40000 bytes, above 32768.
    return {
        {"UnknownKey",
         Toml({{"min_right_answers = 8", "min_right_answers = 8\ncolour = 3"}}),
         false,
         "colour",
         {"unknown key \"colour\""}},
        {"UnknownFontKey",
         Toml({{"weight = 400 }", "wieght = 400 }"}}),
         false,
         "wieght",
         {"unknown key \"display.font.wieght\""}},
        {"UnknownRankingEntryKey",
         Toml({{"score = 5 }", "points = 5 }"}}),
         false,
         "points",
         {"unknown key \"ranking.entries.points\""}},
        {"MissingKey", Toml({{"data = \"capitales\"\n", ""}}), false, "", {"missing key \"data\""}},
        {"IntegerGivenAsString",
         Toml({{"questions_per_cycle = 10", "questions_per_cycle = \"10\""}}),
         false,
         "questions_per_cycle",
         {"questions_per_cycle: expected an integer, found a string"}},
        {"TitleGivenAsInteger",
         Toml({{"title = \"Capitales\"", "title = 5"}}),
         false,
         "title = 5",
         {"title: expected a string, found an integer"}},
        {"SoundGivenAsString",
         Toml({{"sound = true", "sound = \"oui\""}}),
         false,
         "sound",
         {"display.sound: expected a boolean or an integer, found a string"}},
        {"DateGivenAsString",
         Toml({{"date = 2026-12-21", "date = \"2026-12-21\""}}),
         false,
         "date =",
         {"ranking.date: expected a date, found a string"}},
        {"ByteFieldOutOfRange",
         Toml({{"weight = 400 }", "weight = 400, italic = 256 }"}}),
         false,
         "italic",
         {"display.font.italic: 256 is outside 0 to 255"}},
        {"TomlSyntax",
         Toml({{"display_mode = 2", "display_mode = = 2"}}),
         false,
         "display_mode",
         {}},
        {"UnknownFormat",
         Toml({{"\"1.02\"", "\"1.03\""}}),
         false,
         "format",
         {"format: must be \"1.00\", \"1.01\", \"1.02\" or \"2.00\", not \"1.03\""}},
        {"DisplayModeThree",
         Toml({{"display_mode = 2", "display_mode = 3"}}),
         false,
         "display_mode",
         {"display_mode: must be 1 or 2, not 3"}},
        {"InfoNotFourTexts",
         Toml({{", \"Libre\"]", "]"}}),
         false,
         "info =",
         {"info: must hold exactly four texts, not 3"}},

        // Characters the code page of a text's file lacks, with the column and a replacement.
        {"FieldLacksCodePage",
         {{true, "Italie", "Cœur"}},
         true,
         "Cœur",
         {"field 1, column 4: 'œ' (U+0153) is not in code page 850", "write \"oe\" instead"}},
        {"FieldHasTypographicQuote",
         {{true, "Italie", "l’Italie"}},
         true,
         "Italie",
         {"field 1, column 4: '’' (U+2019) is not in code page 850", "write \"'\" instead"}},
        {"FieldLacksWindows1252",
         {{true, "Italie", "It═lie"}},
         true,
         "lie",
         {"field 1, column 5: '═' (U+2550) is not in Windows-1252"}},
        {"LabelLacksWindows1252",
         Toml({{"\"Langue :\"", "\"Langue Ω :\""}}),
         false,
         "labels",
         {"label 2, column 33: 'Ω' (U+03A9) is not in Windows-1252"}},
        {"InfoLacksCodePage",
         Toml({{"Édition 2026", "Œuvres 2026"}}),
         false,
         "info =",
         {"info text 2, column 23: 'Œ' (U+0152) is not in code page 850", "write \"OE\" instead"}},
        {"IndexTitleLacksCodePage",
         Toml({{"info_in = \"quiz\"", "info_in = \"index\""},
               {"title = \"Capitales\"", "title = \"Capitales œ\""}}),
         false,
         "title",
         {"title, column 20: 'œ' (U+0153) is not in code page 850"}},
        {"RankingNameLacksCodePage",
         Toml({{"\"Ardevo\"", "\"Zoë €\""}}),
         false,
         "entries",
         {"ranking entry 1 name", "'€' (U+20AC) is not in code page 850", "write \"EUR\""}},
        {"ControlCharacterInToml",
         Toml({{"\"Capitales\"", "\"Capi\\u0007tales\""}}),
         false,
         "title",
         {"title, character 5: control character U+0007"}},
        {"ControlCharacterInField",
         {{true, "Rome", "Ro\x01me"}},
         true,
         "Ro",
         {"field 2, column 12: control character U+0001"}},
        {"InvalidUtf8InField",
         {{true, "Rome", "Ro\xFFme"}},
         true,
         "Ro",
         {"field 2, column 12: the text is not valid UTF-8"}},
        {"BackslashInField",
         {{true, "Rome", "Ro\\me"}},
         true,
         "Ro",
         {"field 2, column 12: a backslash ends a field"}},
        {"AnswerEndsInBlank",
         {{true, "Rome", "Rome "}},
         true,
         "Rome",
         {"field 2: the answer ends in a blank"}},
        {"AnswerEmpty",
         {{true, "\tRome\t", "\t\t"}},
         true,
         "Italie",
         {"field 2: the answer is empty"}},

        // Texts over their limits say the limit.
        {"AnswerOver100",
         {{true, "Rome", std::string(101, 'a')}},
         true,
         "Italie",
         {"field 2: the answer has 101 characters; the answer box takes at most 100"}},
        {"QuestionOver255",
         {{true, "Italie", std::string(256, 'b')}},
         true,
         "Rome",
         {"field 1: the question has 256 characters; the program keeps at most 255"}},
        {"IndexTitleOver40",
         Toml({{"info_in = \"quiz\"", "info_in = \"index\""},
               {"title = \"Capitales\"", "title = \"" + Long41 + "\""}}),
         false,
         "title",
         {"title: 41 characters; the index file's title holds at most 40"}},
        {"QuizTextOver200",
         Toml({{"title = \"Capitales\"", "title = \"" + Long201 + "\""}}),
         false,
         "title",
         {"title: 201 characters; a text of the quiz file holds at most 200"}},
        {"PromptOver200",
         Toml({{"suffix = \" ?\"", "suffix = \"" + Long201 + "\""}}),
         false,
         "suffix",
         {"prompt.suffix: 201 characters; a text of the quiz file holds at most 200"}},
        {"RankingNameOver20",
         Toml({{"\"Ardevo\"", "\"" + std::string(21, 'n') + "\""}}),
         false,
         "entries",
         {"ranking entry 1 name: 21 characters; a ranking name holds at most 20"}},
        {"FaceOver31",
         Toml({{"\"DejaVu Sans\"", "\"" + std::string(32, 'f') + "\""}}),
         false,
         "font",
         {"display.font.face: 32 characters; a font name holds at most 31"}},
        {"RankingOver400",
         Toml({{"length = 10", "length = 401"}}),
         false,
         "length",
         {"ranking.length: 401 entries; a ranking list holds at most 400"}},
        {"TooManyItems",
         {{true, "", ManyItems(8200)}},
         false,
         "items =",
         {"more items than the 16-bit index offsets can address", "the most is 32768"}},
        // Dropping items would not help: the level table alone is too long.
        {"LevelsTooHigh",
         {{true, "2\tAllemagne", "20000\tAllemagne"}},
         false,
         "items =",
         {"items: the index file would take",
          "the most its 16-bit offsets can address is 32768, and dropping items cannot make room",
          "the highest level, 20000, needs a level table of 40000 bytes"}},

        // Values that do not fit together.
        {"ColumnPastFields",
         {{true, "Berlin\tallemand", "Berlin"}},
         true,
         "Berlin",
         {"columns name field 3, but this item has 2 fields"}},
        {"LabelsFewerThanAnswers",
         Toml({{", \"Langue :\"]", "]"}}),
         false,
         "labels",
         {"labels: 1 label for 2 answer columns"}},
        {"LabelsInDisplayMode1",
         Toml({{"display_mode = 2", "display_mode = 1"}}),
         false,
         "labels",
         {"labels: display mode 1 shows no labels"}},
        {"IndexTitleEndsInBlank",
         Toml({{"info_in = \"quiz\"", "info_in = \"index\""},
               {"\"Capitales\"\n", "\"Capitales \"\n"}}),
         false,
         "title",
         {"title: ends in a blank"}},
        {"IndexTitleEndsInPeriod",
         Toml({{"info_in = \"quiz\"", "info_in = \"index\""},
               {"\"Capitales\"\n", "\"Capitales.\"\n"}}),
         false,
         "title",
         {"title: ends in a period"}},
        {"PromptLinesWithoutLineBreak",
         Toml({{"prompt_lines = 1", "prompt_lines = 2"}}),
         false,
         "prompt_lines",
         {"prompt_lines: above 1 it needs a line_break"}},
        {"LineBreakWithOneLine",
         Toml({{"prompt_lines = 1", "prompt_lines = 1\nline_break = \"|\""}}),
         false,
         "line_break",
         {"line_break: serves only when prompt_lines is above 1"}},
        {"DataLeavesFolder",
         Toml({{"\"capitales\"", "\"../capitales\""}}),
         false,
         "data",
         {"data: \"../capitales\" must name a file inside the quiz file's folder"}},
        {"DataAbsolute",
         Toml({{"\"capitales\"", "\"/tmp/capitales\""}}),
         false,
         "data",
         {"data: \"/tmp/capitales\" must name a file inside"}},
        {"LevelOneEmpty",
         {{true, "1\tFrance", "2\tFrance"}, {true, "1\tItalie", "3\tItalie"}},
         false,
         "items =",
         {"items: level 1 has no items"}},
        {"InitialLevelAboveLevels",
         Toml({{"min_right_answers = 8", "min_right_answers = 8\ninitial_level = 3"}}),
         false,
         "initial_level",
         {"initial_level: 3 is above the highest level, 2"}},
        {"LevelNotANumber",
         {{true, "2\tAllemagne", "deux\tAllemagne"}},
         true,
         "deux",
         {"level \"deux\": expected a whole number from 1 to 32767"}},
        {"MoreEntriesThanLength",
         Toml({{"length = 10", "length = 0"}}),
         false,
         "entries",
         {"ranking.entries: 1 entry for a ranking list of length 0"}},
        {"MissingItemsFile",
         Toml({{"\"quiz.tsv\"", "\"absent.tsv\""}}),
         false,
         "items =",
         {"items: cannot read the items file"}},
        {"ItemsFileIsAFolder",
         Toml({{"\"quiz.tsv\"", "\".\""}}),
         false,
         "items =",
         {"items: cannot read the items file"}},

        // Format 1.00.
        {"V100ItemWithFourFields",
         Join(Toml(To100), {{true, "Rome\titalien", "Rome\titalien\tx"}}),
         true,
         "Rome",
         {"a format 1.00 item has exactly three fields, this one has 4"}},
        {"V100OtherColumns",
         Join(Toml(To100), Toml({{"columns = [2, 3]", "columns = [1, 2]"}})),
         false,
         "columns",
         {"columns: format 1.00 asks field 2 and expects field 3"}},
        {"V100DisplayMode2",
         Join(Toml(To100), Toml({{"display_mode = 1", "display_mode = 2"},
                                 {"columns", "labels = [\"A :\"]\ncolumns"}})),
         false,
         "display_mode",
         {"display_mode: format 1.00 allows only display mode 1"}},
        {"V100PromptLines",
         Join(Toml(To100),
              Toml({{"min_right_answers = 8", "min_right_answers = 8\nprompt_lines = 1"}})),
         false,
         "prompt_lines",
         {"prompt_lines: format 1.00 keeps no prompt lines"}},
    };
}

int LineOf(const std::string& text, const std::string& marker) {
    if (marker.empty())
        return 1;
    const auto at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return 1 +
           static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// The fixture of a case, written into `dir`.
void WriteSource(const TempDir& dir, const std::vector<Edit>& edits) {
    // Both calls get the full list of edits, and the last argument says whose count. The second
    // file must be called quiz.tsv, as that is the name the `items` key of BaseToml gives.
    test::WriteText(dir / "quiz.toml", Apply(BaseToml, edits, false));
    test::WriteText(dir / "quiz.tsv", Apply(BaseTsv, edits, true));
}

class BadSourceTest : public ::testing::TestWithParam<BadSource> {};

TEST_P(BadSourceTest, ReportsFileLineAndMessageAndWritesNothing) {
    const BadSource& c = GetParam();
    TempDir dir;
    WriteSource(dir, c.edits);
    // The first format's refusals: without --format a text its code pages lack makes the quiz
    // a Unicode one.
    const auto run = RunMake({(dir / "quiz.toml").string(), "--out", (dir / "out").string(),
                              "--seed", "1", "--format", "1"},
                             dir.path());
    EXPECT_EQ(run.status, 1) << run.err;
    const auto file = dir / (c.errorInItems ? "quiz.tsv" : "quiz.toml");
    // The line is looked up in the file as written, after the edits, since these can move lines: a
    // key added below min_right_answers pushes down all that follows.
    const auto prefix =
        file.string() + ":" + std::to_string(LineOf(test::ReadText(file), c.lineMarker)) + ": ";
    std::istringstream lines(run.err);
    // stderr may hold several messages. `found` is worked out anew for each line, so the file, the
    // line number and each part must stand on the same one; the loop stops at the first that fits.
    bool found = false;
    for (std::string line; std::getline(lines, line) && !found;) {
        // When a case lists no parts, as TomlSyntax does, only the file and the line are checked
        // and the wording is left open.
        found = line.starts_with(prefix);
        for (const auto& part : c.parts)
            found = found && line.find(part) != std::string::npos;
    }
    EXPECT_TRUE(found) << "expected a line starting " << prefix << " saying "
                       << ::testing::PrintToString(c.parts) << "\nstderr:\n"
                       << run.err;
    // A refused source must leave nothing behind, not even one of a quiz's three files.
    EXPECT_TRUE(test::FilesBelow(dir / "out").empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadSourceTest, ::testing::ValuesIn(BadSources()),
                         [](const auto& info) { return std::string(info.param.name); });

// The fixtures the bad sources are made from are themselves good, so each case fails for
// its own edit only.
TEST(MakeTest, BaseSourcesBuild) {
    // The second source is the one the V100 cases start from, before their own edit.
    for (const auto& edits : {std::vector<Edit>{}, Toml(To100)}) {
        TempDir dir;
        WriteSource(dir, edits);
        const auto run = RunMake({(dir / "quiz.toml").string(), "--seed", "1"}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        // Beside the source when no --out is given.
        for (const auto* name : {"quiz.INW", "capitales.INT", "capitales.DIC"}) {
            // The quiz file takes the source's name, quiz, and the two data files take the value
            // of its `data` key, capitales.
            EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
        }
    }
}

TEST(MakeTest, DataNameWithSubfolderCreatesIt) {
    TempDir dir;
    // Two folders deep, and neither exists yet, so both have to be made.
    WriteSource(dir, Toml({{"\"capitales\"", "\"donnees/europe/capitales\""}}));
    const auto run =
        RunMake({(dir / "quiz.toml").string(), "--out", (dir / "out").string()}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // Only the data files go into the subfolder; the quiz file stays at the top of the --out
    // folder.
    EXPECT_EQ(test::FilesBelow(dir / "out"),
              (std::vector<std::filesystem::path>{"donnees/europe/capitales.DIC",
                                                  "donnees/europe/capitales.INT", "quiz.INW"}));
}

TEST(MakeTest, SameSeedGivesSameBytesAndOtherSeedOtherFillers) {
    TempDir dir;
    WriteSource(dir, {});
    // `seed` is a list so that it can be empty: no --seed is passed then, as for the folder
    // "clock".
    const auto make = [&](const std::string& out, std::vector<std::string> seed) {
        std::vector<std::string> args = {(dir / "quiz.toml").string(), "--out",
                                         (dir / out).string()};
        args.insert(args.end(), seed.begin(), seed.end());
        const auto run = RunMake(args, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
    };
    // "a" and "b" share a seed and must agree in each file; "c" differs from them in nothing but
    // its seed.
    make("a", {"--seed", "5"});
    make("b", {"--seed", "5"});
    make("c", {"--seed", "6"});
    make("clock", {});
    for (const auto* name : {"quiz.INW", "capitales.INT", "capitales.DIC"}) {
        EXPECT_EQ(test::ReadText(dir / "a" / name), test::ReadText(dir / "b" / name)) << name;
    }
    // Only the quiz file's stored texts carry fillers.
    EXPECT_NE(test::ReadText(dir / "a/quiz.INW"), test::ReadText(dir / "c/quiz.INW"));
    EXPECT_EQ(test::ReadText(dir / "a/capitales.INT"), test::ReadText(dir / "c/capitales.INT"));
    EXPECT_EQ(test::ReadText(dir / "a/capitales.DIC"), test::ReadText(dir / "c/capitales.DIC"));
    // Whatever the fillers, every version of the file stands for the same quiz.
    const auto quizOf = [&](const char* out) {
        const auto bytes = test::ReadText(dir / out / "quiz.INW");
        const auto read = ReadQuizFile(AsBytes(bytes));
        EXPECT_TRUE(read.ok()) << out;
        return read.quiz;
    };
    // The files of "a" and "c" were just shown to differ; as quizzes they are equal.
    EXPECT_EQ(quizOf("a"), quizOf("c"));
    EXPECT_EQ(quizOf("a"), quizOf("clock"));
}

// Without --seed the fillers come from the content: a build gives the bytes every other build
// of the source gives, and those the editor's save gives with the source it writes beside.
TEST(MakeTest, WithoutASeedTheContentGivesTheSameBytesAsTheEditorsSave) {
    TempDir dir;
    WriteSource(dir, {});
    // Two separate runs: if the fillers came from the time or from chance, the comparison of "a"
    // with "b" at the end would fail.
    for (const char* out : {"a", "b"}) {
        const auto run =
            RunMake({(dir / "quiz.toml").string(), "--out", (dir / out).string()}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
    }
    const auto read = ReadQuizSource(dir / "quiz.toml", {2026, 12, 25});
    ASSERT_TRUE(read.ok());
    // SaveQuiz gets the source as read, not a path to it. With the base name "capitales" it writes
    // capitales.INW and, because of writeSource, the capitales.toml that ardevo-make builds from
    // below.
    QuizSaveRequest request;
    request.folder = dir / "editor";
    request.baseName = "capitales";
    request.writeSource = true;
    ASSERT_TRUE(SaveQuiz(read.source, request).ok());
    // This must be read before the loop: the first build there writes into the editor's folder,
    // over this very file.
    const auto editorQuiz = test::ReadText(dir / "editor/capitales.INW");
    // Over the editor's quiz, beside the source it wrote, and into a folder of its own.
    for (const auto& out : {dir / "editor", dir / "c"}) {
        const auto run =
            RunMake({(dir / "editor/capitales.toml").string(), "--out", out.string()}, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        EXPECT_EQ(test::ReadText(out / "capitales.INW"), editorQuiz) << out;
    }
    for (const auto* name : {"quiz.INW", "capitales.INT", "capitales.DIC"})
        EXPECT_EQ(test::ReadText(dir / "a" / name), test::ReadText(dir / "b" / name)) << name;
    // The dictionary is the same whether it is built from the first source or comes by way of the
    // editor.
    EXPECT_EQ(test::ReadText(dir / "editor/capitales.DIC"),
              test::ReadText(dir / "a/capitales.DIC"));
}

// The editor saves what it opened: a quiz's source as SourceFromQuiz gives it. ardevo-make on the
// source written beside builds the same bytes.
TEST(MakeTest, TheSourceAnOpenedQuizIsSavedWithBuildsItsBytesAgain) {
    for (const char* name : {"italien", "pays", "histoire"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const auto samples = std::filesystem::path(ARDEVO_SOURCE_DIR) / "samples";
        // This seed has no part in the result: what is compared in the end is the save and the
        // build from its source, and neither is given a seed.
        ASSERT_EQ(RunMake({(samples / (std::string(name) + ".toml")).string(), "--out",
                           (dir / "opened").string(), "--seed", "2026"},
                          dir.path())
                      .status,
                  0);
        const auto loaded = LoadQuiz(dir / "opened" / (std::string(name) + ".INW"));
        ASSERT_TRUE(loaded.quiz) << loaded.error;
        // The source comes from the loaded quiz alone; the sample's own .toml is not used from
        // here on.
        const auto source = SourceFromQuiz(*loaded.quiz, name);
        ASSERT_TRUE(source.source) << source.error;
        QuizSaveRequest request;
        request.folder = dir / "editor";
        request.baseName = name;
        request.writeSource = true;
        const auto saved = SaveQuiz(*source.source, request);
        ASSERT_TRUE(saved.ok()) << saved.error;
        const auto run = RunMake({(dir / "editor" / (std::string(name) + ".toml")).string(),
                                  "--out", (dir / "make").string()},
                                 dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(test::FilesBelow(dir / "make").size(), 3u);
        // Goes through the files of ardevo-make and not those of the editor, whose folder also
        // holds the source it wrote. The count above keeps the loop from running over nothing.
        for (const auto& file : test::FilesBelow(dir / "make"))
            EXPECT_EQ(test::ReadText(dir / "make" / file), test::ReadText(dir / "editor" / file))
                << file;
    }
}

// A source changed and built again over its quiz: the new data files take a fresh name, the old
// ones go, and the learner's ranking list stays as it was.
TEST(MakeTest, ABuildOverAChangedQuizKeepsItsListAndLeavesNoOldData) {
    TempDir dir;
    WriteSource(dir, {});
    // Built without --out, so the quiz, its data files, the ranking list and the source share one
    // folder.
    ASSERT_EQ(RunMake({(dir / "quiz.toml").string()}, dir.path()).status, 0);
    // The text is no ranking list and need not be one: the build has to leave the file alone
    // whatever it holds.
    test::WriteText(dir / "quiz.SCO", "the learner's list");
    // Writes both source files again, the items now with "Roma", so that the dictionary has to
    // change.
    WriteSource(dir, {{true, "Rome", "Roma"}});
    const auto run = RunMake({(dir / "quiz.toml").string()}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The new data files are called capitales-2 because the old ones still hold the name capitales
    // while they are written; the old pair is gone by the end of the run. The full list shows that
    // nothing else is left.
    EXPECT_EQ(test::FilesBelow(dir.path()),
              (std::vector<std::filesystem::path>{"capitales-2.DIC", "capitales-2.INT", "quiz.INW",
                                                  "quiz.SCO", "quiz.toml", "quiz.tsv"}));
    EXPECT_EQ(test::ReadText(dir / "quiz.SCO"), "the learner's list");
    // Shows that the new pair holds the new items and is not the old one renamed.
    EXPECT_NE(test::ReadText(dir / "capitales-2.DIC").find("Roma"), std::string::npos);
}

// A list split into quizzes, changed and imported again over them: each quiz gets data files of
// its own, never another's of the same run.
TEST(MakeTest, ASplitListImportedAgainGivesEachQuizItsOwnNewData) {
    TempDir dir;
    // Writes the list and imports it under the same name into the same folder, so the second call
    // meets the files of the first.
    const auto import = [&](const std::string& csv) {
        test::WriteText(dir / "mots.csv", csv);
        // Four rows with --split 2 give two quizzes: France and Italie in mots-1, Espagne and
        // Portugal in mots-2. The second list changes one answer in each, so both need new data
        // files.
        const auto run = RunMake({(dir / "mots.csv").string(), "--split", "2"}, dir.path());
        EXPECT_EQ(run.status, 0) << run.err;
    };
    import("France,Paris\nItalie,Rome\nEspagne,Madrid\nPortugal,Lisbonne\n");
    import("France,Paris\nItalie,Roma\nEspagne,Madrid\nPortugal,Lisboa\n");
    // If both quizzes pointed to the same index file, the set would hold its path once, and the
    // size checked below would be 1.
    std::set<std::filesystem::path> data;
    for (const char* quiz : {"mots-1.INW", "mots-2.INW"}) {
        const auto loaded = LoadQuiz(dir / quiz);
        ASSERT_TRUE(loaded.quiz) << loaded.error;
        const std::string items(loaded.quiz->dictionary.begin(), loaded.quiz->dictionary.end());
        // std::string makes this a comparison of texts; two character pointers would be compared
        // by address.
        EXPECT_NE(items.find(quiz == std::string("mots-1.INW") ? "Roma" : "Lisboa"),
                  std::string::npos)
            << quiz;
        data.insert(loaded.quiz->indexPath);
    }
    EXPECT_EQ(data.size(), 2u);
    // Seven and no more: the four data files of the first import must be gone.
    EXPECT_EQ(test::FilesBelow(dir.path()).size(), 7u);  // the list, two quizzes, two pairs
}

}  // namespace
}  // namespace ardevo
