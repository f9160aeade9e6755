// ardevo-make on word lists written the way spreadsheets, KVTML editors and flash-card programs
// write them: each gives the expected quiz, read back with the tools' own quiz reader, or the
// expected FILE:LINE message with nothing written.
#include <gtest/gtest.h>

#include "authoring/quiz_loader.h"
#include "authoring/source_from_quiz.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

using test::FilesBelow;
using test::ReadText;
using test::RunDump;
using test::RunMake;
using test::TempDir;
using test::WriteText;

// Hands ardevo-make word lists as text, then checks the quiz it built or the messages it printed.
// ListCases, BadLists and HeaderCases are tables whose rows each run as a separate test; the other
// tests check default settings, markup, splitting, source output and a round trip through
// ardevo-dump. A built quiz goes through ReadBack to a QuizSource and through ItemsOf to a plain
// list of items, which is compared whole, order included. Item has a defaulted equality for that
// comparison and a PrintTo for its failure text. What the tool writes goes into a temporary
// folder.
struct Item {
    int level;
    std::vector<std::string> fields;
    bool operator==(const Item&) const = default;
};

// GoogleTest finds PrintTo through the argument's namespace, so it has to stay beside Item. An
// item reads as "1 | la maison | la casa" in a failure.
void PrintTo(const Item& item, std::ostream* os) {
    *os << item.level;
    for (const auto& f : item.fields)
        *os << " | " << f;
}

// The quiz as the tools read it back: its source, texts in UTF-8.
std::optional<QuizSource> ReadBack(const std::filesystem::path& inw) {
    // Failures are recorded with EXPECT_TRUE, since a function that returns a value cannot use
    // ASSERT_TRUE. The caller gets nullopt for a quiz that did not load and has to test for it
    // before use.
    const auto load = LoadQuiz(inw);
    EXPECT_TRUE(load.quiz) << inw << ": " << load.error;
    if (!load.quiz)
        return std::nullopt;
    auto source = SourceFromQuiz(*load.quiz, "back");
    EXPECT_TRUE(source.source) << source.error;
    return source.source;
}

// Keeps level and fields and drops the rest of the source. The order stays as the quiz has it, so
// comparing two lists also compares the order of their items.
std::vector<Item> ItemsOf(const QuizSource& source) {
    std::vector<Item> items;
    for (const auto& item : source.items)
        items.push_back({item.level, item.fields});
    return items;
}

// A quiz that cannot be read gives an empty list. ReadBack has reported the reason by then, and
// the comparison with the expected items fails as well, as no case here expects an empty quiz.
std::vector<Item> ReadItems(const std::filesystem::path& inw) {
    const auto source = ReadBack(inw);
    return source ? ItemsOf(*source) : std::vector<Item>{};
}

// One list that is expected to build, with the quiz it gives. The braces in ListCases fill the
// fields by position, so a field added or moved here changes the meaning of the rows there.
struct ListCase {
    // Also becomes the end of the test's name, where GoogleTest takes letters, digits and
    // underscores, and no name twice in a table.
    const char* name;
    std::string file;  // its name decides how it is read
    std::string text;
    std::vector<std::string> args;
    std::vector<Item> items;
    std::string notice;  // a text the standard error holds; empty: nothing is printed there
};

void PrintTo(const ListCase& c, std::ostream* os) {
    *os << c.name;
}

// A KVTML file as the KDE programs save one: a doctype, identifiers with names and locales,
// comments beside texts, nested lessons, an entry in no lesson, a blank translation, entities,
// and one entry with a third translation the identifier list does not name.
const std::string Kvtml = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE kvtml PUBLIC "kvtml2.dtd" "http://edu.kde.org/kvtml/kvtml2.dtd">
<kvtml version="2.0">
 <information>
  <generator>test</generator>
  <title>Italien &amp; fran&#231;ais</title>
 </information>
 <identifiers>
  <identifier id="0">
   <name>Français</name>
   <locale>fr</locale>
  </identifier>
  <identifier id="1">
   <name>Italien</name>
   <locale>it</locale>
  </identifier>
 </identifiers>
 <entries>
  <entry id="0">
   <translation id="0">
    <text>la maison</text>
   </translation>
   <translation id="1">
    <text>la casa</text>
    <comment>f.</comment>
   </translation>
  </entry>
  <entry id="1">
   <translation id="0">
    <text>  le chat&#160;</text>
   </translation>
   <translation id="1">
    <text>il gatto</text>
   </translation>
   <translation id="2">
    <text>the cat</text>
   </translation>
  </entry>
  <entry id="2">
   <translation id="0">
    <text>pain &amp; beurre</text>
   </translation>
   <translation id="1">
    <text>pane e burro</text>
   </translation>
  </entry>
  <entry id="3">
   <translation id="0">
    <text>le vide</text>
   </translation>
   <translation id="1">
    <comment>à compléter</comment>
   </translation>
  </entry>
  <entry id="4">
   <translation id="0">
    <text>l'eau</text>
   </translation>
   <translation id="1">
    <text>l'acqua</text>
   </translation>
  </entry>
  <entry id="5">
   <translation id="0">
    <text>le soleil</text>
   </translation>
   <translation id="1">
    <text>il sole</text>
   </translation>
  </entry>
 </entries>
 <lessons>
  <container>
   <name>La maison</name>
   <inpractice>true</inpractice>
   <entry id="0"/>
   <entry id="1"/>
   <container>
    <name>La cuisine</name>
    <entry id="2"/>
   </container>
  </container>
  <container>
   <name>Vide</name>
  </container>
  <container>
   <name>La nature</name>
   <entry id="4"/>
   <entry id="3"/>
  </container>
 </lessons>
</kvtml>
)";

// An export with every header line the flash-card program writes, HTML in the fields and one
// field quoted because it holds quotes.
const std::string Anki =
    "#separator:tab\n"
    "#html:true\n"
    "#notetype column:1\n"
    "#deck column:2\n"
    "#tags column:5\n"
    "Basic\tItalien\tla <b>maison</b>\tla&nbsp;casa\tmaison\n"
    "Basic\tItalien\tle chat<br>(animal)\til gatto &amp; co\t\n"
    "Basic\tItalien\t\"un \"\"mot\"\"\"\t<div>una</div><div>parola</div>\t\n";

// `text` with its one `from` made `to`.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const auto at = text.find(from);
    // A missing text is reported as a failure instead of passing quietly: the KVTML case built on
    // this would otherwise run on the unchanged file and test nothing about an entry in two
    // lessons.
    if (at == std::string::npos) {
        ADD_FAILURE() << "no " << from;
        return text;
    }
    return text.replace(at, from.size(), to);
}

// Rows whose expected order is not the list's own show how levels are given. In the deck case
// Kapitel 2 appears first and becomes level 1, so its second note, die Zeitung, moves ahead of der
// Hund, which is level 2; the bare deck Deutsch comes last as level 3. With --per-level 2, five
// rows fall into levels 1, 1, 2, 2 and 3. In the niveau case the level 2 row is first in the list
// and last in the quiz, and the two rows of level 1 keep their order.
std::vector<ListCase> ListCases() {
    const std::vector<Item> three = {
        {1, {"la maison", "la casa"}}, {1, {"le chat", "il gatto"}}, {1, {"le chien", "il cane"}}};
    // The Kvtml file's items: its lessons in order as levels, the entry in none last.
    const std::vector<Item> kvtml = {{1, {"la maison", "la casa"}},
                                     {1, {"le chat", "il gatto"}},
                                     {2, {"pain & beurre", "pane e burro"}},
                                     {3, {"l'eau", "l'acqua"}},
                                     {4, {"le soleil", "il sole"}}};
    return {
        {"CommaQuotesAndEmbeddedDelimiters",
         "mots.csv",
         "\"la maison, grande\",\"la \"\"casa\"\"\"\nle chat,il gatto\n",
         {},
         {{1, {"la maison, grande", "la \"casa\""}}, {1, {"le chat", "il gatto"}}},
         ""},
        {"SemicolonsByteOrderMarkAndCrLf",
         "mots.csv",
         "\xEF\xBB\xBFla maison;la casa\r\nle chat;il gatto\r\nle chien;il cane\r\n",
         {},
         three,
         ""},
        {"LineBreakInAQuotedFieldBecomesASpace",
         "mots.csv",
         "\"la\nmaison\",la casa\nle chat,il gatto\n",
         {},
         {{1, {"la maison", "la casa"}}, {1, {"le chat", "il gatto"}}},
         ""},
        {"TabsOfATsvFileAndTrimmedBlanks",
         "mots.tsv",
         "  la maison\tla casa \xC2\xA0\nle chat\t\til gatto\n",
         {},
         {{1, {"la maison", "la casa"}}},
         "skipped 1 row without a question or an answer (line 2)"},
        {"HeaderNamesChooseColumnsAndTheLevel",
         "mots.csv",
         "niveau,italien,français\n2,il cane,le chien\n1,la casa,la maison\n1,il gatto,le chat\n",
         {"--question", "Français", "--answer", "italien", "--level", "niveau"},
         {{1, {"la maison", "la casa"}},
          {1, {"le chat", "il gatto"}},
          {2, {"le chien", "il cane"}}},
         ""},
        {"BlankRowsAndRowsWithoutAnAnswer",
         "mots.csv",
         "la maison,la casa\n\n , \nle vide,\nle chat,il gatto\nseul\n",
         {},
         {{1, {"la maison", "la casa"}}, {1, {"le chat", "il gatto"}}},
         "skipped 2 rows without a question or an answer (lines 4, 6)"},
        {"LevelsCutFromAListWithoutThem",
         "mots.csv",
         "a,1\nb,2\nc,3\nd,4\ne,5\n",
         {"--per-level", "2"},
         {{1, {"a", "1"}}, {1, {"b", "2"}}, {2, {"c", "3"}}, {2, {"d", "4"}}, {3, {"e", "5"}}},
         ""},
        {"KvtmlLessonsInOrderNestedFlattenedTheRestLast",
         "italien.kvtml",
         Kvtml,
         {},
         kvtml,
         "skipped 1 entry without a question or an answer (line 47)"},
        // La nature names the house again: it stays in the first lesson, asked once.
        {"KvtmlEntryInTwoLessonsStaysInTheFirst",
         "italien.kvtml",
         Replaced(Kvtml, "   <entry id=\"4\"/>\n", "   <entry id=\"0\"/>\n   <entry id=\"4\"/>\n"),
         {},
         kvtml,
         "1 entry is in more than one lesson; each stays in its first"},
        {"KvtmlColumnsByLocaleAndPastTheIdentifiers",
         "italien.kvtml",
         Kvtml,
         {"--question", "it", "--answer", "3"},
         {{1, {"il gatto", "the cat"}}},
         "skipped 5 entries"},
        {"AnkiHeadersAndHtml",
         "notes.txt",
         Anki,
         {},
         {{1, {"la maison", "la casa"}},
          {1, {"le chat (animal)", "il gatto & co"}},
          {1, {"un \"mot\"", "una parola"}}},
         ""},
        {"AnkiDecksBecomeLevelsInTheOrderTheyFirstAppear",
         "notes.txt",
         "#separator:tab\n#html:false\n#deck column:3\n"
         "die Schule\tl'école\tDeutsch::Kapitel 2\n"
         "der Hund\tle chien\tDeutsch::Kapitel 1\n"
         "die Zeitung\tle journal\tDeutsch::Kapitel 2\n"
         "das Haus\tla maison\tDeutsch\n",
         {},
         {{1, {"die Schule", "l'école"}},
          {1, {"die Zeitung", "le journal"}},
          {2, {"der Hund", "le chien"}},
          {3, {"das Haus", "la maison"}}},
         "notes.txt: the decks make the levels, in the order they first appear: "
         "\"Deutsch::Kapitel 2\", \"Deutsch::Kapitel 1\", \"Deutsch\""},
        {"CsvFillInTheBlankAnswersAndASoundAlone",
         "mots.csv",
         "Ich lese ___.;[die Zeitung]\nder Hund;[sound:hund.mp3]\nich [lese];lire\n",
         {},
         {{1, {"Ich lese ___.", "die Zeitung"}}, {1, {"ich [lese]", "lire"}}},
         "mots.csv: 1 answer taken out of its fill-in-the-blank brackets"},
        {"AnkiColumnsByName",
         "notes.txt",
         "#separator:semicolon\n#html:false\n#columns:Recto;Verso\nla <maison>;la casa\n",
         {"--question", "verso", "--answer", "recto"},
         {{1, {"la casa", "la <maison>"}}},
         ""},
    };
}

class WordListTest : public ::testing::TestWithParam<ListCase> {};

TEST_P(WordListTest, GivesTheExpectedQuiz) {
    const auto& c = GetParam();
    TempDir dir;
    WriteText(dir / c.file, c.text);
    std::vector<std::string> args = {(dir / c.file).string(), "--out", (dir / "out").string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const auto run = RunMake(args, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // An empty notice is the strict case: the tool must print nothing at all. Otherwise the notice
    // has to be part of the standard error, which may hold more, such as the temporary folder's
    // name.
    if (c.notice.empty()) {
        EXPECT_EQ(run.err, "");
    } else {
        EXPECT_NE(run.err.find(c.notice), std::string::npos) << run.err;
    }
    const auto stem = std::filesystem::path(c.file).stem().string();
    EXPECT_EQ(ReadItems(dir / "out" / (stem + ".INW")), c.items);
}

// The last argument names the tests, so a failing row shows under its own name instead of a
// number.
INSTANTIATE_TEST_SUITE_P(Cases, WordListTest, ::testing::ValuesIn(ListCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WordListDefaultsTest, MakeAWorkingQuizInOneCommand) {
    TempDir dir;
    WriteText(dir / "mots.csv", "français,italien\nla maison,la casa\nle chat,il gatto\n");
    // --header makes the first row column names instead of an item: two items remain, and the
    // question column's name becomes the prompt "français : ".
    const auto run = RunMake({(dir / "mots.csv").string(), "--title", "Mes mots", "--header",
                              "--out", (dir / "out").string()},
                             dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, (dir / "out" / "mots.INW").string() + ": 2 items in 1 level\n");
    const auto source = ReadBack(dir / "out" / "mots.INW");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->title, "Mes mots");
    EXPECT_EQ(source->version, QuizVersion::V102);
    // One answer column gives display mode 1; the test with two answer columns below gets mode 2.
    EXPECT_EQ(source->displayMode, 1);
    ASSERT_TRUE(source->prompt);
    EXPECT_EQ(source->prompt->prefix1, "français : ");
    // Two items with one answer column make a cycle of 2 * 1 questions. The right answers needed
    // fit four fifths rounded up: 1.6 becomes 2.
    EXPECT_EQ(source->questionsPerCycle, 2);
    EXPECT_EQ(source->minRightAnswers, 2);
    EXPECT_EQ(source->rankingLength, 10);
    EXPECT_EQ(FilesBelow(dir / "out"),
              (std::vector<std::filesystem::path>{"mots.DIC", "mots.INT", "mots.INW"}));
}

TEST(WordListDefaultsTest, SeveralAnswerColumnsGiveLabelledAnswers) {
    TempDir dir;
    WriteText(dir / "pays.csv", "pays,capitale,langue\nFrance,Paris,français\n");
    // Answer columns may be named or numbered, even in one command. Naming capitale is enough to
    // make the first row a header, so --header is not given, and France is the single item.
    const auto run = RunMake({(dir / "pays.csv").string(), "--answer", "capitale", "--answer", "3",
                              "--out", (dir / "out").string()},
                             dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto source = ReadBack(dir / "out" / "pays.INW");
    ASSERT_TRUE(source);
    EXPECT_EQ(source->title, "pays");
    EXPECT_EQ(source->displayMode, 2);
    EXPECT_EQ(source->labels, (std::vector<std::string>{"capitale :", "langue :"}));
    EXPECT_EQ(source->prompt->prefix1, "pays : ");
    EXPECT_EQ(ItemsOf(*source), (std::vector<Item>{{1, {"France", "Paris", "français"}}}));
}

// The text of the first fenced block of `kind` ("csv", "sh", "" for a plain one) at or after
// `from`, which moves past it.
std::string FencedBlock(const std::string& page, const std::string& kind, std::size_t& from) {
    // An empty kind makes the opening the same four characters as a closing fence. The search
    // still finds the right one, because from already stands behind the last block's closing
    // fence.
    const std::string opening = "```" + kind + "\n";
    const auto start = page.find(opening, from);
    // A block that is missing or not closed gives an empty text and leaves from where it was.
    if (start == std::string::npos)
        return {};
    const auto body = start + opening.size();
    const auto end = page.find("```\n", body);
    if (end == std::string::npos)
        return {};
    // Skips the closing fence, three backquotes and a line break; otherwise the next search for a
    // plain block would take it for an opening.
    from = end + 4;
    return page.substr(body, end - body);
}

// The recipe the README and the manual give a new author, copied from them and run as written
// in a folder of its own.
TEST(WordListDefaultsTest, TheOneMinuteRecipeWorksAsWritten) {
    const std::filesystem::path root = ARDEVO_SOURCE_DIR;
    for (const auto* page : {"README.md", "docs/authoring.md"}) {
        SCOPED_TRACE(page);
        const std::string text = ReadText(root / page);
        // Shared by the three calls, so the page has to give the list, the command and the
        // expected output in that order.
        std::size_t at = 0;
        const std::string list = FencedBlock(text, "csv", at);
        const std::string command = FencedBlock(text, "sh", at);
        const std::string said = FencedBlock(text, "", at);
        ASSERT_FALSE(list.empty());
        ASSERT_TRUE(command.starts_with("ardevo-make ") && command.ends_with("\n")) << command;
        TempDir dir;
        WriteText(dir / "mots.csv", list);
        // Puts the path of the built tool in place of its name. The rest starts at the space,
        // index 11, and size() - 12 characters of it leave the final line break out; with it, the
        // redirections would stand on a line of their own. The names out and err are relative and
        // so land in the temporary folder the shell moved to.
        const std::string shell = "cd " + test::ShellQuoted(dir.path().string()) + " && " +
                                  test::ShellQuoted(ARDEVO_MAKE) +
                                  command.substr(command.find(' '), command.size() - 12) +
                                  " >out 2>err";
        ASSERT_EQ(std::system(shell.c_str()), 0) << shell << ReadText(dir / "err");
        EXPECT_EQ(ReadText(dir / "err"), "");
        EXPECT_EQ(ReadText(dir / "out"), said);
        // The printed line begins with the quiz's path, relative to the folder, and the first
        // colon ends it.
        const auto quiz = dir / said.substr(0, said.find(':'));
        std::vector<Item> expected;
        // Splits at the first semicolon and knows no quotes, so the pages' list has to be plain
        // rows of a question and an answer, without a header. The items are all expected at level
        // 1.
        std::istringstream rows(list);
        for (std::string row; std::getline(rows, row);)
            expected.push_back({1, {row.substr(0, row.find(';')), row.substr(row.find(';') + 1)}});
        EXPECT_EQ(ReadItems(quiz), expected);
        const auto source = ReadBack(quiz);
        ASSERT_TRUE(source);
        EXPECT_EQ(source->title, "Mes mots");
    }
}

// A note as a flash-card program exports it, with every kind of markup a learner cannot type:
// each kind is taken out and counted, one line a kind.
TEST(WordListMarkupTest, AnkiSoundsImagesClozesAndBlanksAreTakenOutAndCounted) {
    TempDir dir;
    // The counts come from these notes: a sound stands in the first question and two in the last
    // answer, an image in the first answer and one in the last question. Of the cloze the middle
    // part stays, die Zeitung without its bold tags, and the hint Presse after it goes. The entity
    // in l'école is decoded as well.
    WriteText(dir / "notes.txt",
              "#separator:tab\n#html:true\n"
              "die Schule [sound:schule.mp3]\tl&apos;école <img src=\"ecole.jpg\">\n"
              "Ich lese {{c1::die <b>Zeitung</b>::Presse}}.\tje lis [le journal]\n"
              "der Hund<img src=\"hund.png\">\t[sound:chien.mp3]le chien[sound:wau.mp3]\n");
    const auto run = RunMake({(dir / "notes.txt").string()}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const auto file = (dir / "notes.txt").string() + ": ";
    EXPECT_EQ(run.err, file + "3 sounds removed\n" + file + "2 images removed\n" + file +
                           "1 cloze deletion replaced by its answer\n" + file +
                           "1 answer taken out of its fill-in-the-blank brackets\n");
    EXPECT_EQ(ReadItems(dir / "notes.INW"),
              (std::vector<Item>{{1, {"die Schule", "l'école"}},
                                 {1, {"Ich lese die Zeitung.", "je lis le journal"}},
                                 {1, {"der Hund", "le chien"}}}));
}

// The cycle in display mode 2 counts every answer column as a question: a cycle as long as the
// level's items would end after a third of them.
TEST(WordListDefaultsTest, CycleAsksEveryAnswerColumnOfALevelsItems) {
    struct Case {
        // Serves the trace below; the columns are really chosen in args, and the two have to
        // agree.
        int answers;
        int rows;
        std::vector<std::string> args;
        int questions;
        int right;
    };
    // Questions are the items of a level times the answer columns: 3 * 3 = 9 in the second case.
    // 25 rows over 3 levels average 8.3, taken as 8, and 8 * 2 = 16. 60 items in a level times 2
    // would be 120, and the expected 100 shows the upper bound. The right answers fit four fifths
    // rounded up: 2.4 gives 3, 7.2 gives 8, 12.8 gives 13, and 100 gives 80.
    const Case cases[] = {
        {1, 3, {}, 3, 3},
        {3, 3, {"--answer", "2", "--answer", "3", "--answer", "4"}, 9, 8},
        {2, 25, {"--answer", "2", "--answer", "3"}, 16, 13},  // 3 levels of 8 items on average
        {2, 120, {"--answer", "2", "--answer", "3", "--per-level", "60"}, 100, 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.answers) + " answers, " + std::to_string(c.rows) + " rows");
        TempDir dir;
        std::string list;
        for (int r = 1; r <= c.rows; ++r)
            list += "verbe " + std::to_string(r) + ",a,b,c\n";
        WriteText(dir / "verbes.csv", list);
        std::vector<std::string> args = {(dir / "verbes.csv").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const auto run = RunMake(args, dir.path());
        ASSERT_EQ(run.status, 0) << run.err;
        const auto source = ReadBack(dir / "verbes.INW");
        ASSERT_TRUE(source);
        EXPECT_EQ(source->questionsPerCycle, c.questions);
        EXPECT_EQ(source->minRightAnswers, c.right);
    }
}

TEST(WordListDefaultsTest, KvtmlTitleIsTheQuizTitle) {
    TempDir dir;
    WriteText(dir / "italien.kvtml", Kvtml);
    ASSERT_EQ(RunMake({(dir / "italien.kvtml").string()}, dir.path()).status, 0);
    const auto source = ReadBack(dir / "italien.INW");
    ASSERT_TRUE(source);
    // The title comes from the file's information block, with both of its entities decoded, the
    // ampersand and the ç.
    EXPECT_EQ(source->title, "Italien & français");
    // The prompt takes the name of the first identifier, not its locale fr.
    EXPECT_EQ(source->prompt->prefix1, "Français : ");
}

// One list that must be refused, and the message it gets. As in ListCase, the rows fill the fields
// by position.
struct BadList {
    const char* name;
    std::string file;
    std::string text;
    std::vector<std::string> args;
    std::string message;  // the whole first line of the standard error, after the folder
};

void PrintTo(const BadList& c, std::ostream* os) {
    *os << c.name;
}

std::vector<BadList> BadLists() {
    // 9000 rows are enough to pass the 32768 bytes the message names, so this case turns on the
    // size of the index file and not on a fault in a row.
    std::string many;
    for (int i = 0; i < 9000; ++i)
        many += "mot " + std::to_string(i) + ",parola\n";
    return {
        {"QuoteLeftOpen",
         "mots.csv",
         "la maison,la casa\nle chat,\"il gatto\nle chien,il cane\n",
         {},
         "mots.csv:2: a quoted field starts here and its closing quote is missing"},
        {"CharacterTheCodePagesLack",
         "mots.csv",
         "la maison;la casa\n\"une \"\"œuvre\"\"\";un'opera\n",
         {"--format", "1"},
         "mots.csv:2: field 1, character 6: 'œ' (U+0153) is not in code page 850, in which the "
         "index "
         "and dictionary files keep their texts; write \"oe\" instead (--transliterate replaces "
         "it)"},
        {"LinesAfterAnEmbeddedLineBreakCountOn",
         "mots.csv",
         "\"la\nmaison\",la casa\nle chat,il gatto\u2014\n",
         {"--format", "1"},
         "mots.csv:3: field 2, column 17: '\u2014' (U+2014) is not in code page 850, in which the "
         "index and dictionary files keep their texts; write \"-\" instead (--transliterate "
         "replaces it)"},
        {"CharacterNoTransliterationHas",
         "mots.csv",
         "chat,\xE7\x8C\xAB\n",
         {"--transliterate", "--format", "1"},
         "mots.csv:1: field 2, column 6: '\xE7\x8C\xAB' (U+732B) is not in Windows-1252, in which "
         "the program shows this text"},
        {"LevelThatIsNoNumber",
         "mots.csv",
         "la maison,la casa,1\nle chat,il gatto,deux\n",
         {"--level", "3"},
         "mots.csv:2: level \"deux\": expected a whole number from 1 to 32767"},
        {"ColumnNameTheHeaderLacks",
         "mots.csv",
         "français,italien\nla maison,la casa\n",
         {"--answer", "anglais"},
         "mots.csv: --answer \"anglais\": no column has that name; the names are \"français\", "
         "\"italien\""},
        {"ColumnPastTheLast",
         "mots.csv",
         "la maison,la casa\n",
         {"--answer", "3"},
         "mots.csv: --answer 3: the file has 2 columns, numbered from 1"},
        {"TextFileWithoutAnkiHeaders",
         "mots.txt",
         "la maison\tla casa\n",
         {},
         "mots.txt: a .txt file is read as an Anki export when it starts with its #key:value "
         "header lines, and this one does not; for a tab-separated list say --from csv"},
        {"KvtmlNotWellFormed",
         "mots.kvtml",
         "<?xml version=\"1.0\"?>\n<kvtml version=\"2.0\">\n <entries>\n  <entry>\n </entries>\n",
         {},
         "mots.kvtml:5: not well-formed XML: Start-end tags mismatch"},
        {"KvtmlTranslationTheCodePagesLack",
         "mots.kvtml",
         "<kvtml version=\"2.0\"><entries>\n<entry id=\"0\"><translation id=\"0\"><text>chat</text>"
         "</translation>\n<translation id=\"1\"><text>il \xE2\x80\x9Cgatto\xE2\x80\x9D</text>"
         "</translation></entry></entries></kvtml>\n",
         {"--format", "1"},
         "mots.kvtml:3: translation 2, column 30: '\xE2\x80\x9C' (U+201C) is not in code page 850, "
         "in which the index and dictionary files keep their texts; write \"\"\" instead "
         "(--transliterate replaces it)"},
        {"ListTooLongForOneQuiz",
         "mots.csv",
         many,
         {},
         "mots.csv: 9000 items are too many for one quiz: its index file would pass the 32768 "
         "bytes its 16-bit offsets address; split the list with --split 2"},
        {"LevelOptionOnKvtml",
         "mots.kvtml",
         Kvtml,
         {"--level", "1"},
         "mots.kvtml: --level: only a CSV or TSV file or a spreadsheet has a level column and a "
         "header row; a KVTML file's lessons give the levels"},
    };
}

class BadListTest : public ::testing::TestWithParam<BadList> {};

// Runs ardevo-make on `text` written as in/FILE, into out/; the standard error is given without
// the folder's name at its start.
test::ToolRun MakeFromFolder(const TempDir& dir, const std::string& file, const std::string& text,
                             const std::vector<std::string>& options) {
    // Input and output have separate folders, so a test can tell from the absence of out that
    // nothing was written.
    WriteText(dir / "in" / file, text);
    std::vector<std::string> args = {(dir / "in" / file).string(), "--out", (dir / "out").string()};
    args.insert(args.end(), options.begin(), options.end());
    auto run = RunMake(args, dir.path());
    // The temporary folder's name is not known in advance, so it is cut off and the tables can
    // hold fixed messages. It goes from the start alone: a later line keeps its path, and an error
    // that starts otherwise stays as printed and shows in the comparison.
    const auto prefix = (dir / "in").string() + "/";
    if (run.err.starts_with(prefix))
        run.err.erase(0, prefix.size());
    return run;
}

TEST_P(BadListTest, IsRefusedWithItsPlaceAndNothingIsWritten) {
    const auto& c = GetParam();
    TempDir dir;
    const auto run = MakeFromFolder(dir, c.file, c.text, c.args);
    EXPECT_EQ(run.status, 1);
    // Later lines of the standard error are not compared. Without a line break find gives npos,
    // and substr takes the whole text.
    const std::string first = run.err.substr(0, run.err.find('\n'));
    EXPECT_EQ(first, c.message) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "out"));
}

INSTANTIATE_TEST_SUITE_P(Cases, BadListTest, ::testing::ValuesIn(BadLists()),
                         [](const auto& info) { return std::string(info.param.name); });

// One list that builds, with or without a warning that a row of it may be a header.
struct HeaderCase {
    const char* name;
    std::string file;
    std::string text;
    std::vector<std::string> args;
    std::string warning;  // the line on the standard error, after the folder; empty: none
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<HeaderCase> HeaderCases() {
    // Shared by three cases. Built without options it draws the warning; with --header, or a level
    // column chosen by name, the first row is taken as names and there is nothing to warn of.
    const std::string list = "mot;traduction;Niveau\nchat;gatto;1\nchien;cane;2\n";
    // The warning needs a word on top and numbers in the rows below it: with un, deux and 3 a
    // lower cell is a word, and with 1 and 2 the top cell is a number, so both stay silent. The
    // advice about --level is given for a spare column and left out where column 2 is the answer.
    // Names set by an Anki header are compared without tags and without regard to case, so VERSO
    // in italics matches Verso in bold.
    return {
        {"WordAboveTheNumbersOfAnUnaskedColumn",
         "mots.csv",
         list,
         {},
         "mots.csv:1: the first row looks like a header: column 3 holds \"Niveau\" where the rows "
         "below hold numbers; if the row names the columns, say --header (and --level 3 to take "
         "the levels from that column)"},
        {"WordAboveTheNumbersOfAnAnswer",
         "dates.csv",
         "\xC3\xA9v\xC3\xA9nement,ann\xC3\xA9"
         "e\nle sacre de Charlemagne,800\nMarignan,1515\n",
         {},
         "dates.csv:1: the first row looks like a header: column 2 holds \"ann\xC3\xA9"
         "e\" where the rows below hold numbers; if the row names the columns, say --header"},
        {"AnkiNoteRepeatingTheColumnNames",
         "notes.txt",
         "#separator:semicolon\n#html:true\n#columns:Recto;<b>Verso</b>\nrecto;<i>VERSO</i>\n"
         "chat;gatto\n",
         {},
         "notes.txt:4: this row repeats the names of its columns (\"recto\", \"VERSO\"), so it "
         "looks like a header, not an item; delete it if it is one"},
        {"HeaderGiven", "mots.csv", list, {"--header"}, ""},
        {"LevelColumnByName", "mots.csv", list, {"--level", "niveau"}, ""},
        {"NumbersFromTheFirstRow", "mots.csv", "chat;gatto;1\nchien;cane;2\n", {}, ""},
        {"ColumnOfWordsAndNumbers",
         "mots.csv",
         "chat;gatto;un\nchien;cane;deux\nloup;lupo;3\n",
         {},
         ""},
    };
}

class HeaderRowTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderRowTest, IsPointedOutWithItsLine) {
    const auto& c = GetParam();
    TempDir dir;
    const auto run = MakeFromFolder(dir, c.file, c.text, c.args);
    // A warning leaves the status at 0: the quiz is built, and the author decides whether the row
    // is a header.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.warning.empty() ? "" : c.warning + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, HeaderRowTest, ::testing::ValuesIn(HeaderCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With the level column chosen by number, the word there is no level: the build stops at it, and
// the warning says why.
TEST(HeaderRowTest, LevelColumnByNumberStopsAtTheHeaderAndSaysWhy) {
    // A plain TEST can stand beside the TEST_P of the same name, as the table's tests run under
    // the name Cases/HeaderRowTest.
    TempDir dir;
    WriteText(dir / "mots.csv", "mot;traduction;Niveau\nchat;gatto;1\n");
    const auto run = RunMake({(dir / "mots.csv").string(), "--level", "3"}, dir.path());
    EXPECT_EQ(run.status, 1);
    const auto file = (dir / "mots.csv").string();
    // Both lines are wanted, the warning first. --level 3 was given, so the warning leaves out its
    // advice on that option.
    EXPECT_EQ(run.err, file +
                           ":1: the first row looks like a header: column 3 holds \"Niveau\" where "
                           "the rows below hold numbers; if the row names the columns, say "
                           "--header\n" +
                           file +
                           ":1: level \"Niveau\": expected a whole number from 1 to 32767\n");
}

TEST(WordListOptionsTest, TransliterateReplacesAndCountsEachKind) {
    TempDir dir;
    WriteText(dir / "mots.csv",
              "l\xE2\x80\x99\xC5\x93uvre,l\xE2\x80\x99opera\xE2\x80\xA6\nun\xC2\xA0"
              "chat,un gatto\n");
    const auto run = RunMake({(dir / "mots.csv").string(), "--transliterate"}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The curly apostrophe stands once in each field of the first row, hence 2 times. The report
    // goes by rising code point, not by place in the text.
    EXPECT_NE(
        run.err.find("--transliterate replaced '\xC2\xA0' (U+00A0) -> \" \" 1 time, 'œ' (U+0153) "
                     "-> \"oe\" 1 time, '’' (U+2019) -> \"'\" 2 times, '…' (U+2026) -> "
                     "\"...\" 1 time"),
        std::string::npos)
        << run.err;
    EXPECT_EQ(ReadItems(dir / "mots.INW"),
              (std::vector<Item>{{1, {"l'oeuvre", "l'opera..."}}, {1, {"un chat", "un gatto"}}}));
}

TEST(WordListOptionsTest, SplitMakesNumberedQuizzesOfTheList) {
    TempDir dir;
    std::string list;
    for (int i = 1; i <= 7; ++i)
        list += "mot " + std::to_string(i) + ",parola\n";
    WriteText(dir / "mots.csv", list);
    // 7 items in 3 quizzes make 2, 2 and 3. Levels are cut inside each quiz and start at 1 again,
    // so with 2 items a level the last quiz alone reaches level 2.
    const auto run = RunMake(
        {(dir / "mots.csv").string(), "--split", "3", "--per-level", "2", "--title", "Mots"},
        dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::vector<Item>> expected = {
        {{1, {"mot 1", "parola"}}, {1, {"mot 2", "parola"}}},
        {{1, {"mot 3", "parola"}}, {1, {"mot 4", "parola"}}},
        {{1, {"mot 5", "parola"}}, {1, {"mot 6", "parola"}}, {2, {"mot 7", "parola"}}},
    };
    for (std::size_t p = 0; p < expected.size(); ++p) {
        const auto name = "mots-" + std::to_string(p + 1);
        EXPECT_EQ(ReadItems(dir / (name + ".INW")), expected[p]) << name;
        const auto source = ReadBack(dir / (name + ".INW"));
        ASSERT_TRUE(source);
        EXPECT_EQ(source->title, "Mots (" + std::to_string(p + 1) + "/3)");
        EXPECT_EQ(source->dataName, name);
    }
}

TEST(WordListOptionsTest, SourceOnlyWritesTheSourceThatBuildsTheSameQuiz) {
    TempDir dir;
    WriteText(dir / "mots.csv", "mot,parola,niveau\nchat,gatto,2\nmaison,casa,1\n");
    // Built straight from the list, as the measure for the rebuilt quiz; both builds take seed 9
    // so that their bytes can be compared.
    ASSERT_EQ(RunMake({(dir / "mots.csv").string(), "--level", "niveau", "--out",
                       (dir / "direct").string(), "--seed", "9"},
                      dir.path())
                  .status,
              0);
    const auto sourceOnly = RunMake({(dir / "mots.csv").string(), "--level", "niveau",
                                     "--source-only", "--out", (dir / "src").string()},
                                    dir.path());
    ASSERT_EQ(sourceOnly.status, 0) << sourceOnly.err;
    // The source and its items file, and no quiz file: --source-only builds nothing, so this run
    // is given no seed.
    EXPECT_EQ(FilesBelow(dir / "src"),
              (std::vector<std::filesystem::path>{"mots.toml", "mots.tsv"}));
    // chat has level 2 and comes first in the list; in the items file the rows are ordered by
    // level, so maison moves ahead of it.
    EXPECT_EQ(ReadText(dir / "src" / "mots.tsv"),
              "# level, then the fields, separated by tabs\n1\tmaison\tcasa\n2\tchat\tgatto\n");
    const auto rebuilt = RunMake(
        {(dir / "src" / "mots.toml").string(), "--out", (dir / "built").string(), "--seed", "9"},
        dir.path());
    ASSERT_EQ(rebuilt.status, 0) << rebuilt.err;
    for (const auto* name : {"mots.INW", "mots.INT", "mots.DIC"}) {
        EXPECT_EQ(ReadText(dir / "built" / name), ReadText(dir / "direct" / name)) << name;
    }
}

TEST(WordListOptionsTest, ImportOptionsAreRefusedForATomlSource) {
    TempDir dir;
    // quiz.toml is not written here: the refusal rests on the ending of the name and on the
    // option. Status 2 sets it apart from the 1 of a list whose content is refused.
    const auto run = RunMake({(dir / "quiz.toml").string(), "--per-level", "5"}, dir.path());
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err,
              "ardevo-make: --per-level applies to a word list (.csv, .tsv, .kvtml, .txt, .ods, "
              ".xlsx or --from), not to a quiz source\n");
}

// A list with levels and two answer columns, out to another program's format and in again.
TEST(WordListRoundTripTest, KvtmlAndCsvKeepEveryEntryAndLevel) {
    TempDir dir;
    // Levels out of order, a comma inside a name and quotes inside a field: things a format could
    // lose on the way out or in.
    WriteText(dir / "pays.csv",
              "pays,capitale,langue,niveau\n"
              "Suède,Stockholm,suédois,2\n"
              "France,Paris,français,1\n"
              "Italie,Rome,italien,1\n"
              "\"Pays-Bas, les\",Amsterdam,\"néerlandais \"\"NL\"\"\",3\n");
    ASSERT_EQ(RunMake({(dir / "pays.csv").string(), "--answer", "2", "--answer", "3", "--level",
                       "niveau", "--out", (dir / "a").string()},
                      dir.path())
                  .status,
              0);
    const auto original = ReadBack(dir / "a" / "pays.INW");
    ASSERT_TRUE(original);
    ASSERT_EQ(original->items.size(), 4u);

    struct Way {
        const char* option;
        const char* file;
        // KVTML needs no level option, as its lessons carry the levels; the dumped CSV has a
        // column named level in its header row.
        std::vector<std::string> importArgs;
    };
    for (const Way& way :
         {Way{"--kvtml", "pays.kvtml", {"--answer", "2", "--answer", "3"}},
          Way{"--csv", "pays.csv", {"--answer", "2", "--answer", "3", "--level", "level"}}}) {
        SCOPED_TRACE(way.option);
        // The option's own text names a folder for this way, which keeps the dumps and rebuilt
        // quizzes of the two ways apart.
        const auto out = dir / way.option;
        const auto dump = RunDump(
            {(dir / "a" / "pays.INW").string(), way.option, (out / way.file).string()}, dir.path());
        ASSERT_EQ(dump.status, 0) << dump.err;
        std::vector<std::string> args = {(out / way.file).string(), "--out", (out / "b").string()};
        args.insert(args.end(), way.importArgs.begin(), way.importArgs.end());
        const auto back = RunMake(args, dir.path());
        ASSERT_EQ(back.status, 0) << back.err;
        const auto again = ReadBack(out / "b" / "pays.INW");
        ASSERT_TRUE(again);
        EXPECT_EQ(ItemsOf(*again), ItemsOf(*original));
        // Labels and prompt come from the column names, so these checks show that the dump writes
        // the names along with the entries.
        EXPECT_EQ(again->labels, original->labels);
        EXPECT_EQ(again->prompt->prefix1, original->prompt->prefix1);
    }
}

}  // namespace
}  // namespace ardevo
