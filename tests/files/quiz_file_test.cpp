/*
 * Checks reading and writing of quiz files against bytes laid out by hand, in all three format
 * versions. Layout builds a file one element at a time, and ValidCases pairs such layouts with the
 * QuizFile each stands for. The same pairs test the reader in one direction and the writer in the
 * other. The remaining tests damage, shorten or falsify one element and check which errors come
 * back and how much of the quiz is still read.
 */
#include "files/quiz_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/scrambling.h"

namespace ardevo {
namespace {

using Errors = std::vector<QuizFileError>;
// Layout and the writer must start from the same seed, or their filler bytes differ.
constexpr std::uint32_t kSeed = 2026;

// Lays a quiz file out element by element, independently of the writer. Stored texts take
// their fillers from a generator seeded like the writer's, so that a file written from the
// same values must come out byte for byte the same.
class Layout {
public:
    // Each call moves the generator on, so texts must be added in the order in which the writer
    // stores them. One text too many would change the fillers of those that follow.
    Layout& Text(std::string_view text) {
        EncodeStoredText(text, bytes_, random_);
        return *this;
    }
    // A stored text whose first character's two forms disagree.
    Layout& DamagedText(std::string_view text) {
        const auto start = bytes_.size();
        Text(text);
        // The first byte is one of the two forms of the first character, so changing it breaks
        // their agreement while the length stays the same. The text must not be empty, or this
        // byte would be its end mark.
        bytes_[start] ^= 0x01;
        return *this;
    }
    // Stored as plain bytes with a zero at the end, with no masking and no fillers.
    Layout& Code(std::string_view code) {
        bytes_.insert(bytes_.end(), code.begin(), code.end());
        bytes_.push_back(0);
        return *this;
    }
    Layout& Version(QuizVersion v) { return Text(VersionText(v)).Code(VersionCode(v)); }
    Layout& U8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    // Low byte first: 10 becomes 0A 00 and -1 becomes FF FF.
    Layout& I16(std::int16_t v) {
        const auto u = static_cast<std::uint16_t>(v);
        return U8(static_cast<std::uint8_t>(u & 0xFF)).U8(static_cast<std::uint8_t>(u >> 8));
    }
    // Uses the real block writer, so the inner layout of the block is taken as given here and only
    // its place in the file is checked.
    Layout& Config(const ConfigurationBlock& block) {
        ByteWriter out;
        WriteConfigurationBlock(out, block);
        bytes_.insert(bytes_.end(), out.bytes().begin(), out.bytes().end());
        return *this;
    }
    std::size_t size() const { return bytes_.size(); }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    RandomGenerator random_{kSeed};
};

ConfigurationBlock Display() {
    ConfigurationBlock b;
    b.font.lfFaceName = "DejaVu Sans";
    b.font.lfHeight = -13;
    b.font.lfWeight = 400;
    b.horizontalDimension = 8;
    b.verticalDimension = 18;
    b.soundOn = 1;
    return b;
}

// The second prefix is empty but still stored, because the first is not. Only an empty first
// prefix leaves the other two texts out of the file.
QuizPrompt CapitalPrompt() {
    return {"Quelle est la capitale de ", "", " ?"};
}

// The texts hold accented letters as single bytes above 0x7F, so the stored form is tried beyond
// plain ASCII.
QuizInfoBlock Info() {
    QuizInfoBlock info;
    info.questionsPerCycle = 10;
    info.minRightAnswers = 8;
    info.title = "Capitales d'Europe";
    info.info = {"Auteur", "\xC9t\xE9 2026", "G\xE9ographie", "Libre"};
    info.defaultRankingDate = {21, 12, 46, 0};
    return info;
}

// The info marker and the info block above, as the file lays them out.
Layout& InfoElements(Layout& l) {
    const QuizInfoBlock info = Info();
    // The marker 1 announces the block. Two 16-bit numbers and the title follow, then the four
    // info texts and the four date bytes, in this fixed order.
    l.U8(1).I16(info.questionsPerCycle).I16(info.minRightAnswers).Text(info.title);
    for (const auto& t : info.info)
        l.Text(t);
    for (const auto b : info.defaultRankingDate)
        l.U8(b);
    return l;
}

Layout& PromptElements(Layout& l) {
    const QuizPrompt p = CapitalPrompt();
    return l.Text(p.prefix1).Text(p.prefix2).Text(p.suffix);
}

struct ValidCase {
    const char* name;
    QuizFile quiz;
    Layout layout;
    // False for a file that reads correctly but holds a value the QuizFile does not keep, so that
    // writing it again cannot give the same bytes.
    bool writerGivesTheSameBytes = true;
};

// Other tests take entry 4, the 1.02 file with info block and labels, by its index. New cases
// belong after it.
std::vector<ValidCase> ValidCases() {
    std::vector<ValidCase> cases;
    {
        ValidCase c{"1.00 without info block, prompt texts present", {}, {}};
        c.quiz.version = QuizVersion::V100;
        c.quiz.dataName = "capitales";
        c.quiz.prompt = CapitalPrompt();
        c.quiz.displayMode = 1;
        c.quiz.columns = {2, 3};
        c.quiz.configuration = Display();
        c.layout.Version(QuizVersion::V100).Text("capitales");
        // After the prompt come the display mode 1, the column count 2, the columns 2 and 3, and
        // the marker 0 for no info block. Version 1.00 has no prompt line count, so the
        // configuration follows directly.
        PromptElements(c.layout).U8(1).U8(2).U8(2).U8(3).U8(0).Config(Display());
        cases.push_back(std::move(c));
    }
    {
        ValidCase c{"1.00 with info block, prompt texts empty", {}, {}};
        c.quiz.version = QuizVersion::V100;
        c.quiz.dataName = "sous\\mots";
        c.quiz.displayMode = 1;
        c.quiz.columns = {2, 3};
        c.quiz.info = Info();
        c.quiz.configuration = Display();
        // One empty text stands for the whole prompt, and the quiz read from it has no prompt at
        // all.
        c.layout.Version(QuizVersion::V100).Text("sous\\mots").Text("").U8(1).U8(2).U8(2).U8(3);
        InfoElements(c.layout).Config(Display());
        cases.push_back(std::move(c));
    }
    {
        ValidCase c{"1.01 without info block, one prompt line and no line-break byte", {}, {}};
        c.quiz.version = QuizVersion::V101;
        c.quiz.dataName = "capitales";
        c.quiz.prompt = CapitalPrompt();
        c.quiz.displayMode = 1;
        c.quiz.columns = {1, 2};
        c.quiz.promptLines = 1;
        c.quiz.configuration = Display();
        c.layout.Version(QuizVersion::V101).Text("capitales");
        // The last two numbers are the info marker 0 and the prompt line count 1. With a single
        // line there is nothing to break, so no line-break byte follows.
        PromptElements(c.layout).U8(1).U8(2).U8(1).U8(2).U8(0).U8(1).Config(Display());
        cases.push_back(std::move(c));
    }
    {
        ValidCase c{"1.01 with info block, three prompt lines and a line-break byte", {}, {}};
        c.quiz.version = QuizVersion::V101;
        c.quiz.dataName = "capitales";
        c.quiz.displayMode = 1;
        c.quiz.columns = {1, 2};
        c.quiz.info = Info();
        c.quiz.promptLines = 3;
        c.quiz.lineBreakChar = '|';
        c.quiz.configuration = Display();
        c.layout.Version(QuizVersion::V101).Text("capitales").Text("").U8(1).U8(2).U8(1).U8(2);
        // With three prompt lines the line-break byte comes right after the count.
        InfoElements(c.layout).U8(3).U8('|').Config(Display());
        cases.push_back(std::move(c));
    }
    {
        ValidCase c{"1.02 with info block and labels", {}, {}};
        c.quiz.version = QuizVersion::V102;
        c.quiz.dataName = "pays";
        c.quiz.prompt = CapitalPrompt();
        c.quiz.displayMode = 2;
        c.quiz.columns = {1, 2, 4, 3};
        c.quiz.info = Info();
        c.quiz.promptLines = 2;
        c.quiz.lineBreakChar = '|';
        c.quiz.labels = {"Capitale :", "Monnaie :", "Langue :"};
        c.quiz.configuration = Display();
        c.layout.Version(QuizVersion::V102).Text("pays");
        PromptElements(c.layout).U8(2).U8(4).U8(1).U8(2).U8(4).U8(3);
        // Version 1.02 adds a 16-bit label count after the prompt line elements, then that many
        // texts. Here there are three labels for the three answer columns.
        InfoElements(c.layout).U8(2).U8('|').I16(3);
        c.layout.Text("Capitale :").Text("Monnaie :").Text("Langue :").Config(Display());
        cases.push_back(std::move(c));
    }
    {
        ValidCase c{"1.02 with info block and no labels", {}, {}};
        c.quiz.version = QuizVersion::V102;
        c.quiz.dataName = "pays";
        c.quiz.displayMode = 1;
        c.quiz.columns = {1, 2};
        c.quiz.info = Info();
        c.quiz.configuration = Display();
        c.layout.Version(QuizVersion::V102).Text("pays").Text("").U8(1).U8(2).U8(1).U8(2);
        // The info block is present, so the label count is written even though it is 0.
        InfoElements(c.layout).U8(1).I16(0).Config(Display());
        cases.push_back(std::move(c));
    }
    {
        ValidCase c{"1.02 without info block: no label count", {}, {}};
        c.quiz.version = QuizVersion::V102;
        c.quiz.dataName = "pays";
        c.quiz.displayMode = 2;
        c.quiz.columns = {1, 3, 2};
        c.quiz.promptLines = 4;
        c.quiz.lineBreakChar = '/';
        c.quiz.configuration = Display();
        c.layout.Version(QuizVersion::V102).Text("pays").Text("").U8(2).U8(3).U8(1).U8(3).U8(2);
        // Marker 0, four prompt lines and their break byte. Without an info block the label count
        // is left out altogether, not stored as 0.
        c.layout.U8(0).U8(4).U8('/').Config(Display());
        cases.push_back(std::move(c));
    }
    {
        ValidCase c{"info marker other than 1 means no info block", {}, {}, false};
        c.quiz.version = QuizVersion::V102;
        c.quiz.dataName = "pays";
        // The display mode and the prompt line count are left at their defaults, which the layout
        // stores as 1 each.
        c.quiz.columns = {1, 2};
        c.quiz.configuration = Display();
        c.layout.Version(QuizVersion::V102).Text("pays").Text("").U8(1).U8(2).U8(1).U8(2);
        // The marker 2 is read as no info block. The quiz does not remember it, and the writer
        // marks a missing block with 0.
        c.layout.U8(2).U8(1).Config(Display());
        cases.push_back(std::move(c));
    }
    {
        ValidCase c{"file ends where the configuration block would start", {}, {}};
        c.quiz.version = QuizVersion::V101;
        c.quiz.dataName = "pays";
        c.quiz.columns = {1, 2};
        c.layout.Version(QuizVersion::V101).Text("pays").Text("").U8(1).U8(2).U8(1).U8(2);
        // The info marker and the prompt line count are the last bytes. No configuration is set,
        // so the expected offset is the file size itself.
        c.layout.U8(0).U8(1);
        cases.push_back(std::move(c));
    }
    return cases;
}

// The face name is the only part that varies in length: "DejaVu Sans" adds 11 bytes to the
// minimum. An absent block takes no bytes.
std::size_t BlockSize(const std::optional<ConfigurationBlock>& block) {
    return block ? block->font.lfFaceName.size() + ConfigurationBlockMinSize : 0;
}

TEST(QuizFile, ReadsEveryElementOfHandMadeFiles) {
    for (const auto& c : ValidCases()) {
        const QuizFileRead read = ReadQuizFile(c.layout.bytes());
        EXPECT_EQ(read.errors, Errors()) << c.name;
        EXPECT_EQ(read.quiz, c.quiz) << c.name;
        // The block is the last element, so its start is found by counting back from the end of
        // the file.
        EXPECT_EQ(read.configurationOffset, c.layout.size() - BlockSize(c.quiz.configuration))
            << c.name;
    }
}

TEST(QuizFile, WriterLaysTheElementsOutAsTheReaderExpects) {
    for (const auto& c : ValidCases()) {
        if (!c.writerGivesTheSameBytes)
            continue;
        // A fresh generator for each case, because every Layout also starts its own from kSeed.
        RandomGenerator random(kSeed);
        EXPECT_EQ(WriteQuizFile(c.quiz, random), c.layout.bytes()) << c.name;
    }
}

TEST(QuizFile, FillerSeedChangesTheBytesButNotTheQuiz) {
    const QuizFile quiz = ValidCases()[4].quiz;
    RandomGenerator a(1), b(2);
    const Bytes first = WriteQuizFile(quiz, a);
    const Bytes second = WriteQuizFile(quiz, b);
    // Guards the two checks below: if the seed had no effect, they would only read the same file
    // twice.
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadQuizFile(first).quiz, quiz);
    EXPECT_EQ(ReadQuizFile(second).quiz, quiz);
}

TEST(QuizFile, ColumnCountsFollowTheColumnTable) {
    QuizFile quiz;
    quiz.columns = {1, 4, 2};
    // The first entry is the question column, so {1, 4, 2} leaves two for answers. The field count
    // is the highest column number, 4, not the number of entries, since a record must be read as
    // far as that field.
    EXPECT_EQ(quiz.AnswerColumnCount(), 2);
    EXPECT_EQ(quiz.FieldCount(), 4);
    quiz.columns = {2, 3};
    EXPECT_EQ(quiz.AnswerColumnCount(), 1);
    EXPECT_EQ(quiz.FieldCount(), 3);
}

// The rest of a small valid 1.02 file after its data name.
Layout& Tail(Layout& l) {
    // An empty prompt, display mode 1 and the columns 1 and 2. The info block, one prompt line and
    // one label follow, then the configuration.
    l.Text("").U8(1).U8(2).U8(1).U8(2);
    return InfoElements(l).U8(1).I16(1).Text("Capitale :").Config(Display());
}

TEST(QuizFile, UnknownVersionEndsTheReading) {
    for (const char* text : {"1.03", "", "1.0", "1.00 ", "2.00"}) {
        Layout l;
        // The version code is a valid one and the rest of the file is whole, so the version text
        // alone causes the error. It must match exactly: "1.00 " with its trailing space is
        // refused.
        l.Text(text).Code(VersionCode(QuizVersion::V100)).Text("pays");
        Tail(l);
        const QuizFileRead read = ReadQuizFile(l.bytes());
        EXPECT_EQ(read.errors, Errors{QuizFileError::UnknownVersion}) << text;
        EXPECT_EQ(read.quiz.dataName, "") << text;
        EXPECT_FALSE(read.quiz.configuration) << text;
    }
}

TEST(QuizFile, DamagedVersionTextIsReportedAndThenUnknown) {
    Layout l;
    l.DamagedText("1.02").Code(VersionCode(QuizVersion::V102)).Text("pays");
    Tail(l);
    // A damaged text reads as an empty one, and empty is no known version. One fault therefore
    // gives two errors, in this order.
    EXPECT_EQ(ReadQuizFile(l.bytes()).errors,
              (Errors{QuizFileError::DamagedText, QuizFileError::UnknownVersion}));
}

TEST(QuizFile, WrongVersionCodeEndsTheReading) {
    const std::string code100(VersionCode(QuizVersion::V100));
    // A code is 10 bytes and a zero. The shortened one keeps 9 bytes and puts a zero in place of
    // the tenth, so comparing only up to the first zero would not be enough.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"code of another version", std::string(VersionCode(QuizVersion::V102))},
        {"code of 1.00 cut short", code100.substr(0, 9) + '\0'},
        {"eleventh byte not zero", code100 + 'X'},
    };
    for (const auto& [name, code] : cases) {
        Layout l;
        l.Text("1.00");
        for (const char c : code)
            l.U8(static_cast<std::uint8_t>(c));
        // Fills the element up to 11 bytes, so the data name starts at the same place in each
        // case. The code ending in X has 11 already and gets no zero.
        if (code.size() < VersionCodeSize + 1)
            l.U8(0);
        l.Text("pays");
        Tail(l);
        const QuizFileRead read = ReadQuizFile(l.bytes());
        EXPECT_EQ(read.errors, Errors{QuizFileError::WrongVersionCode}) << name;
        EXPECT_FALSE(read.quiz.configuration) << name;
    }
}

TEST(QuizFile, DamagedTextIsReportedAndReadingGoesOn) {
    Layout l;
    l.Version(QuizVersion::V102).DamagedText("pays");
    Tail(l);
    const QuizFileRead read = ReadQuizFile(l.bytes());
    EXPECT_EQ(read.errors, Errors{QuizFileError::DamagedText});
    // The damaged text is left empty, but its bytes are still stepped over up to the end mark.
    // That keeps all later elements in place.
    EXPECT_EQ(read.quiz.dataName, "");
    EXPECT_EQ(read.quiz.columns, (std::vector<std::int8_t>{1, 2}));
    EXPECT_EQ(read.quiz.info, Info());
    EXPECT_EQ(read.quiz.labels, std::vector<std::string>{"Capitale :"});
    EXPECT_EQ(read.quiz.configuration, Display());
}

TEST(QuizFile, TwoDamagedTextsGiveTwoErrors) {
    const QuizInfoBlock info = Info();
    Layout l;
    l.Version(QuizVersion::V102).Text("pays").Text("").U8(1).U8(2).U8(1).U8(2);
    // The damaged texts are the title and the third info text, with sound ones between and after
    // them. Each gives its own error, and neither hides the other.
    l.U8(1).I16(info.questionsPerCycle).I16(info.minRightAnswers).DamagedText(info.title);
    l.Text(info.info[0]).Text(info.info[1]).DamagedText(info.info[2]).Text(info.info[3]);
    for (const auto b : info.defaultRankingDate)
        l.U8(b);
    // Two labels for a single answer column: the reader goes by the stored count and does not tie
    // it to the columns.
    l.U8(1).I16(2).Text("Capitale :").Text("Langue :").Config(Display());
    const QuizFileRead read = ReadQuizFile(l.bytes());
    EXPECT_EQ(read.errors, (Errors{QuizFileError::DamagedText, QuizFileError::DamagedText}));
    ASSERT_TRUE(read.quiz.info);
    EXPECT_EQ(read.quiz.info->info[3], "Libre");
    EXPECT_EQ(read.quiz.labels, (std::vector<std::string>{"Capitale :", "Langue :"}));
    EXPECT_EQ(read.quiz.configuration, Display());
}

TEST(QuizFile, DamagedPrefixOneIsNotAnEmptyOne) {
    // Its bytes are there, so prefix 2 and the suffix follow it.
    Layout l;
    l.Version(QuizVersion::V101).Text("pays").DamagedText("Quelle est ").Text("la").Text(" ?");
    l.U8(1).U8(2).U8(1).U8(2).U8(0).U8(1).Config(Display());
    const QuizFileRead read = ReadQuizFile(l.bytes());
    EXPECT_EQ(read.errors, Errors{QuizFileError::DamagedText});
    // The prompt must exist although its first prefix could not be read. Taking that prefix for an
    // empty one would make the reader look for the display mode inside prefix 2.
    ASSERT_TRUE(read.quiz.prompt);
    EXPECT_EQ(read.quiz.prompt->prefix2, "la");
    EXPECT_EQ(read.quiz.prompt->suffix, " ?");
    EXPECT_EQ(read.quiz.columns, (std::vector<std::int8_t>{1, 2}));
    EXPECT_EQ(read.quiz.configuration, Display());
}

TEST(QuizFile, StoredTextOver600BytesIsInvalid) {
    // Each character takes three bytes, so 200 characters make exactly 600 and are allowed, while
    // 201 make 603. The end mark is not counted.
    for (const std::size_t length : {200u, 201u, 400u}) {
        Layout l;
        l.Version(QuizVersion::V102).Text(std::string(length, 'a'));
        Tail(l);
        const QuizFileRead read = ReadQuizFile(l.bytes());
        if (length <= StoredTextMaxChars) {
            EXPECT_EQ(read.errors, Errors()) << length;
            EXPECT_EQ(read.quiz.dataName, std::string(length, 'a'));
        } else {
            EXPECT_EQ(read.errors, Errors{QuizFileError::Invalid}) << length;
        }
    }
}

TEST(QuizFile, TextHoldingTheZeroCharacterIsInvalid) {
    // 0x7F and 0x81 are the two forms of the zero character: they agree, but a text cannot
    // hold it, and the decoded text would lose what follows.
    Layout l;
    // A sound "p" comes first: 0x70 is stored as 0x0F and 0xF1, followed by a filler of 1.
    l.Version(QuizVersion::V102).U8('p' ^ TextMask).U8('p' + CheckAddend).U8(1);
    l.U8(0x7F).U8(0x81).U8(1).U8(0);
    Tail(l);
    EXPECT_EQ(ReadQuizFile(l.bytes()).errors, Errors{QuizFileError::Invalid});
}

TEST(QuizFile, ColumnCountBelowTwoIsInvalid) {
    // The count is a signed byte, so 0xFF is -1 and 0x80 is -128, not 255 and 128 columns. Two is
    // the least that gives a question and an answer.
    for (const int count : {1, 0, -1, -128}) {
        Layout l;
        l.Version(QuizVersion::V102).Text("pays").Text("").U8(1);
        l.U8(static_cast<std::uint8_t>(count)).U8(1).U8(2).U8(0).U8(1).Config(Display());
        EXPECT_EQ(ReadQuizFile(l.bytes()).errors, Errors{QuizFileError::Invalid}) << count;
    }
}

TEST(QuizFile, ColumnNumberBelowOneIsInvalid) {
    // The bad number stands first, second or last in turn, so each entry has to be checked.
    // Numbers start at 1, and -128 is the lowest a signed byte can hold.
    const std::vector<std::vector<std::int8_t>> tables = {{0, 2}, {1, 0}, {2, -1}, {1, 2, -128}};
    for (const auto& columns : tables) {
        Layout l;
        l.Version(QuizVersion::V101).Text("pays").Text("").U8(1);
        l.U8(static_cast<std::uint8_t>(columns.size()));
        for (const auto c : columns)
            l.U8(static_cast<std::uint8_t>(c));
        l.U8(0).U8(1).Config(Display());
        EXPECT_EQ(ReadQuizFile(l.bytes()).errors, Errors{QuizFileError::Invalid})
            << int(columns.back());
    }
}

TEST(QuizFile, NegativeLabelCountIsInvalid) {
    Layout l;
    l.Version(QuizVersion::V102).Text("pays").Text("").U8(1).U8(2).U8(1).U8(2);
    // The count is signed: FF FF must be refused as -1 and not taken for 65535 labels.
    InfoElements(l).U8(1).I16(-1).Config(Display());
    EXPECT_EQ(ReadQuizFile(l.bytes()).errors, Errors{QuizFileError::Invalid});
}

TEST(QuizFile, TruncatedFileIsInvalidUpToTheConfigurationBlock) {
    // The case is moved out of the temporary vector before that vector goes, so full owns its
    // layout and the reference to its bytes stays valid.
    const ValidCase full = std::move(ValidCases()[4]);
    const Bytes& bytes = full.layout.bytes();
    const QuizFileRead whole = ReadQuizFile(bytes);
    ASSERT_TRUE(whole.ok());
    // The version text "1.02" takes three bytes for each of its 4 characters and an end mark, 13
    // in all. The code with its zero then fills bytes 13 to 23.
    const std::size_t codeStart = 3 * 4 + 1;
    const std::size_t codeEnd = codeStart + VersionCodeSize + 1;
    // Tries each length short of the whole file. Cuts at 0 to 12 are invalid, 13 to 23 give a
    // wrong version code, and from 24 up to the configuration they are invalid again.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const QuizFileRead read = ReadQuizFile(ByteSpan(bytes).first(n));
        // This also covers a block cut in its middle: it is dropped as a whole, without an error.
        if (n >= whole.configurationOffset) {
            // The header is whole; only the quiz's own display settings are missing.
            EXPECT_EQ(read.errors, Errors()) << n;
            EXPECT_FALSE(read.quiz.configuration) << n;
            EXPECT_EQ(read.quiz.labels, full.quiz.labels) << n;
        } else if (n >= codeStart && n < codeEnd) {
            EXPECT_EQ(read.errors, Errors{QuizFileError::WrongVersionCode}) << n;
        } else {
            EXPECT_EQ(read.errors, Errors{QuizFileError::Invalid}) << n;
        }
    }
}

}  // namespace
}  // namespace ardevo
