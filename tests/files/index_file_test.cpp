/*
 * Tests the index file writer and reader against the bytes themselves. Small helpers read and
 * patch 16-bit values, pointers and texts in a raw buffer, so a layout can be checked or built
 * without the code under test. Most tests start from Sample(), write it, vary or damage the bytes,
 * and read them back with AllFromIndex(), whose options suit that sample. A second file is laid
 * out by hand, so the reader is also tried on bytes the writer did not produce. The last tests
 * cover size limits, dictionary bounds and title trimming.
 */
#include "files/index_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "files/scrambling.h"

namespace ardevo {
namespace {

// Raw access to an index file's bytes, following pointers by hand.
std::int16_t I16(const Bytes& b, std::size_t at) {
    // The low byte comes first and the result is signed, so FF FF reads as -1. Access through at()
    // makes a wrong offset throw instead of reading outside the buffer.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b.at(at) | (b.at(at + 1) << 8)));
}
std::size_t Ptr(const Bytes& b, std::size_t at) {
    // Stored pointers carry PointerBias. Going through 16 unsigned bits drops the sign that I16
    // adds and lets the subtraction wrap, so the position is between 0 and 65535.
    return static_cast<std::uint16_t>(static_cast<std::uint16_t>(I16(b, at)) - PointerBias);
}
std::string TextAt(const Bytes& b, std::size_t at) {
    std::string text;
    // A text without a closing zero ends in an exception from at() once the buffer runs out.
    while (b.at(at) != 0)
        text.push_back(static_cast<char>(b.at(at++)));
    return text;
}
// Only the low 16 bits are kept, low byte first, so -1 is stored as FF FF and can stand for a
// negative count or position.
void Put16(Bytes& b, std::size_t at, int v) {
    b.at(at) = static_cast<std::uint8_t>(v & 0xFF);
    b.at(at + 1) = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
// Inverse of Ptr for targets below 65536: the bias is added and the sum is cut to 16 bits, just as
// Ptr wraps when it subtracts.
void PutPtr(Bytes& b, std::size_t at, std::size_t target) {
    Put16(b, at, static_cast<int>((target + PointerBias) & 0xFFFF));
}
// Overwrites in place and adds the closing zero, so a text of n characters takes n + 1 bytes. The
// buffer does not grow; running past its end throws.
void PutText(Bytes& b, std::size_t at, std::string_view text) {
    for (const char c : text)
        b.at(at++) = static_cast<std::uint8_t>(c);
    b.at(at) = 0;
}

// Bytes after the text stay zero, which matters because names are compared as whole arrays. The
// text must fit into a RankingName.
RankingName Name(std::string_view text) {
    RankingName name{};
    for (std::size_t i = 0; i < text.size(); ++i)
        name[i] = static_cast<std::uint8_t>(text[i]);
    return name;
}

// ScrambleText works in place, so the text is taken by value and the caller keeps its readable
// form.
std::string Scrambled(std::string text) {
    ScrambleText(text);
    return text;
}

// The values are chosen to reach edge cases: the level table is a running count in which level 2
// adds nothing and the last entry, 5, matches the five item positions. One position needs its high
// word, one has all bits set, and one prefix and one ranking entry are empty.
IndexFile Sample() {
    IndexFile x;
    x.maxLevel = 3;
    x.initialLevel = 2;
    x.versionCode = std::string(VersionCode(QuizVersion::V102));
    x.title = "Capitales d'Europe";
    x.ranking.date = {21, 12, 46};
    x.ranking.scores = {{2, 5}, {0, 0}};
    x.ranking.names = {Name("Ardevo"), Name("")};
    x.questionsPerCycle = 10;
    x.minRightAnswers = 8;
    x.maxAnswerLenByte = 20;
    x.prefix1 = "Quelle est la capitale de ";
    x.prefix2 = "";
    x.suffix = " ?";
    x.maxQuestionLenByte = 30;
    x.labels = {"Capitale :", "Langue :"};
    x.info = {"Auteur", "\x90t\x82 2026", "G\x82ographie", "Libre"};
    x.levelTable = {2, 2, 5};
    x.itemPositions = {0, 12, 70196, 40, 0xFFFFFFFF};
    return x;
}

// The quiz file has no info block, so title, cycle numbers and info texts come from the index; so
// do the prompt texts and both labels.
IndexReadOptions AllFromIndex() {
    return {QuizVersion::V102, false, true, 2};
}

// Each 16-bit word has its low byte first, but the high word precedes the low one: 01 00 34 12
// gives 0x0001 and 0x1234, hence 0x11234, or 70196. Encoding must give back the same four bytes.
TEST(ItemPosition, HighWordComesFirst) {
    const std::vector<std::pair<std::array<std::uint8_t, 4>, std::uint32_t>> cases = {
        {{0x01, 0x00, 0x34, 0x12}, 70196},      {{0x00, 0x00, 0x0C, 0x00}, 12},
        {{0x34, 0x12, 0x78, 0x56}, 0x12345678}, {{0xFF, 0xFF, 0xFF, 0xFF}, 0xFFFFFFFF},
        {{0x00, 0x80, 0x00, 0x00}, 0x80000000},
    };
    for (const auto& [bytes, pos] : cases) {
        EXPECT_EQ(DecodeItemPosition(bytes.data()), pos);
        std::array<std::uint8_t, 4> encoded{};
        EncodeItemPosition(pos, encoded.data());
        EXPECT_EQ(encoded, bytes) << pos;
    }
}

TEST(IndexFile, LongestAnswerByte248StandsFor514) {
    // The neighbours 247 and 249 show that 248 is a lone exception, and 255 shows that the byte is
    // not taken as signed.
    const std::vector<std::pair<std::uint8_t, std::int16_t>> cases = {
        {248, 514}, {247, 247}, {249, 249}, {0, 0}, {255, 255}};
    for (const auto& [stored, length] : cases) {
        IndexFile x;
        x.maxAnswerLenByte = stored;
        EXPECT_EQ(x.MaxAnswerLen(), length) << int(stored);
    }
}

TEST(IndexFile, WriterPutsEveryFieldWhereItsOffsetSays) {
    const IndexFile x = Sample();
    const Bytes b = WriteIndexFile(x);
    EXPECT_EQ(I16(b, 0), 3);
    EXPECT_EQ(I16(b, 2), 2);
    // The code fills bytes 6 to 15 and its zero sits at 16, which is why the title begins at 17.
    EXPECT_EQ(std::string(b.begin() + 6, b.begin() + 16), x.versionCode);
    EXPECT_EQ(b[16], 0);
    EXPECT_EQ(TextAt(b, 17), x.title);

    // One length at the start of the ranking record serves both lists. The date follows at 6, then
    // the pointers to the scores at 9 and to the name table at 11.
    const auto ranking = Ptr(b, 58);
    EXPECT_EQ(I16(b, ranking), 2);
    EXPECT_EQ(Bytes(b.begin() + ranking + 6, b.begin() + ranking + 9), (Bytes{21, 12, 46}));
    const auto scores = Ptr(b, ranking + 9);
    EXPECT_EQ(I16(b, scores), 2);
    EXPECT_EQ(I16(b, scores + 2), 5);
    EXPECT_EQ(I16(b, scores + 4), 0);
    EXPECT_EQ(I16(b, scores + 6), 0);
    const auto names = Ptr(b, ranking + 11);
    for (std::size_t i = 0; i < 2; ++i) {
        // Names take two hops: the table holds one two-byte pointer per entry, and that leads to
        // the name. The whole fixed-size array is compared, zero padding included.
        const auto at = Ptr(b, names + 2 * i);
        EXPECT_TRUE(
            std::equal(x.ranking.names[i].begin(), x.ranking.names[i].end(), b.begin() + at))
            << i;
    }

    const auto cycle = Ptr(b, 66);
    EXPECT_EQ(I16(b, cycle + 4), 10);
    EXPECT_EQ(I16(b, cycle + 36), 8);

    const auto layout = Ptr(b, 100);
    // The longest answer is reached through a pointer of its own, whereas the longest question,
    // checked below, is a byte inside the text record.
    EXPECT_EQ(b.at(Ptr(b, layout + 2)), 20);
    const auto text = Ptr(b, layout + 8);
    EXPECT_EQ(TextAt(b, Ptr(b, text + 9)), x.prefix1);
    EXPECT_EQ(TextAt(b, Ptr(b, text + 14)), x.prefix2);
    EXPECT_EQ(TextAt(b, Ptr(b, text + 19)), x.suffix);
    EXPECT_EQ(b.at(text + 24), 30);
    EXPECT_EQ(TextAt(b, Ptr(b, text + 62)), "Capitale :");
    EXPECT_EQ(TextAt(b, Ptr(b, text + 64)), "Langue :");

    // Info texts 1, 2, 4, 3, each scrambled and followed by its check copy.
    const auto info = Ptr(b, 133);
    // Each pair gives the offset of a text pointer in the info record and the index of that text
    // in x.info. The pointer to the check copy follows two bytes later.
    const std::vector<std::pair<std::size_t, std::size_t>> slots = {
        {19, 0}, {28, 1}, {41, 3}, {54, 2}};
    for (const auto& [at, slot] : slots) {
        std::string check;
        // The check copy is the plain text with 0x81 added to each byte, modulo 256, so 'A' (0x41)
        // becomes 0xC2.
        for (const char c : x.info[slot])
            check.push_back(static_cast<char>(c + 0x81));
        EXPECT_EQ(TextAt(b, Ptr(b, info + at)), Scrambled(x.info[slot])) << slot;
        EXPECT_EQ(TextAt(b, Ptr(b, info + at + 2)), check) << slot;
    }

    // The level table's position is stored as it is, not as a pointer.
    const auto levels = static_cast<std::size_t>(I16(b, 4));
    EXPECT_EQ(I16(b, levels), 2);
    EXPECT_EQ(I16(b, levels + 2), 2);
    EXPECT_EQ(I16(b, levels + 4), 5);
    // Three level entries of two bytes come first. With four bytes per item, offset 8 is the third
    // position, 70196, and offset 16 the fifth, which must also be the end of the file.
    const auto items = levels + 6;
    EXPECT_EQ(Bytes(b.begin() + items + 8, b.begin() + items + 12), (Bytes{1, 0, 0x34, 0x12}));
    EXPECT_EQ(Bytes(b.begin() + items + 16, b.end()), (Bytes{0xFF, 0xFF, 0xFF, 0xFF}));
}

// A file laid out by hand, with the records in another order than the writer's and a text
// shared by two pointers, so that the reader is seen to follow the pointers.
Bytes HandMadeIndex() {
    // The filler is not zero, so a byte read from a place that was not set cannot pass for a zero
    // count or the end of a text.
    Bytes b(800, 0xEE);
    Put16(b, 0, 2);    // levels
    Put16(b, 2, 1);    // initial level
    Put16(b, 4, 500);  // level table
    PutText(b, 6, VersionCode(QuizVersion::V100));
    PutText(b, 17, "Villes.. ");
    PutPtr(b, 58, 320);
    PutPtr(b, 66, 200);
    PutPtr(b, 100, 150);
    PutPtr(b, 133, 400);

    PutPtr(b, 150 + 2, 170);
    PutPtr(b, 150 + 8, 250);
    b[170] = 248;
    Put16(b, 200 + 4, 12);
    Put16(b, 200 + 36, 9);
    PutPtr(b, 250 + 9, 600);
    // The second prefix is only the zero at 620, so the suffix can start right behind it at 621.
    PutPtr(b, 250 + 14, 620);
    PutPtr(b, 250 + 19, 621);
    b[250 + 24] = 40;
    PutPtr(b, 250 + 62, 630);
    PutPtr(b, 250 + 64, 600);
    PutText(b, 600, "Capitale de ");
    PutText(b, 620, "");
    PutText(b, 621, " ?");
    PutText(b, 630, "Pays :");

    Put16(b, 320, 1);
    b[326] = 5;
    b[327] = 3;
    b[328] = 15;
    PutPtr(b, 320 + 9, 340);
    PutPtr(b, 320 + 11, 350);
    Put16(b, 340, 1);
    Put16(b, 342, 3);
    PutPtr(b, 350, 360);
    // PutText writes a single zero, so the slot is cleared first; otherwise filler would remain
    // behind the name and the comparison with Name("Ardevo") would fail.
    for (std::size_t i = 0; i < 21; ++i)
        b[360 + i] = 0;
    PutText(b, 360, "Ardevo");

    const char* infos[] = {"A", "B", "C", "D"};
    const std::size_t slots[] = {19, 28, 54, 41};  // info texts 1, 2, 3, 4
    for (std::size_t i = 0; i < 4; ++i) {
        // Each info text gets ten bytes, with the scrambled text at the start and the check copy
        // four bytes on: "B" lies at 710 and its copy at 714.
        const std::size_t at = 700 + 10 * i;
        PutText(b, at, Scrambled(infos[i]));
        PutText(b, at + 4, MakeCheckText(infos[i]));
        PutPtr(b, 400 + slots[i], at);
        PutPtr(b, 400 + slots[i] + 2, at + 4);
    }

    Put16(b, 500, 1);
    Put16(b, 502, 3);
    // Three item positions, high word first: 0, 9 and 70196. They go to 504, directly behind the
    // two level entries at 500 and 502.
    const std::uint8_t items[] = {0, 0, 0, 0, 0, 0, 9, 0, 1, 0, 0x34, 0x12};
    std::copy(std::begin(items), std::end(items), b.begin() + 504);
    return b;
}

TEST(IndexFile, ReadsAHandMadeFileThroughItsPointers) {
    // The file carries the code of 1.00, which quizzes of all three versions must accept.
    for (const auto quizVersion : {QuizVersion::V100, QuizVersion::V101, QuizVersion::V102}) {
        const IndexFileRead read = ReadIndexFile(HandMadeIndex(), {quizVersion, false, true, 2});
        ASSERT_TRUE(read.ok()) << VersionText(quizVersion);
        const IndexFile& x = read.index;
        EXPECT_EQ(x.maxLevel, 2);
        EXPECT_EQ(x.initialLevel, 1);
        EXPECT_EQ(x.levelTablePos, 500);
        EXPECT_EQ(x.ItemTablePos(), 504);
        EXPECT_EQ(x.versionCode, VersionCode(QuizVersion::V100));
        EXPECT_EQ(x.title, "Villes.. ");  // trimmed by the session, which also converts it
        EXPECT_EQ(x.ranking.date, (RankingDate{5, 3, 15}));
        EXPECT_EQ(x.ranking.scores, (std::vector<ScoreRecord>{{1, 3}}));
        EXPECT_EQ(x.ranking.names, std::vector<RankingName>{Name("Ardevo")});
        EXPECT_EQ(x.questionsPerCycle, 12);
        EXPECT_EQ(x.minRightAnswers, 9);
        EXPECT_EQ(x.MaxAnswerLen(), 514);
        EXPECT_EQ(x.maxQuestionLenByte, 40);
        EXPECT_EQ(x.prefix1, "Capitale de ");
        EXPECT_EQ(x.prefix2, "");
        EXPECT_EQ(x.suffix, " ?");
        EXPECT_EQ(x.labels, (std::vector<std::string>{"Pays :", "Capitale de "}));
        EXPECT_EQ(x.info, (std::array<std::string, 4>{"A", "B", "C", "D"}));
        EXPECT_EQ(x.levelTable, (std::vector<std::int16_t>{1, 3}));
        EXPECT_EQ(x.itemPositions, (std::vector<std::uint32_t>{0, 9, 70196}));
    }
}

struct OptionsCase {
    const char* name;
    IndexReadOptions options;
    std::function<void(IndexFile&)> expect;  // what the options leave out of Sample()
};

TEST(IndexFile, RoundTripReadsWhatTheQuizFileLeavesOut) {
    const std::vector<OptionsCase> cases = {
        {"everything from the index file", AllFromIndex(), [](IndexFile&) {}},
        {"quiz file has its info block",
         {QuizVersion::V102, true, true, 2},
         [](IndexFile& x) {
             x.title.clear();
             x.questionsPerCycle = x.minRightAnswers = 0;
             x.info = {};
         }},
        {"quiz file gives the prompt texts and labels",
         {QuizVersion::V102, false, false, 0},
         [](IndexFile& x) {
             // The longest question length lies in the same text record but is still expected, so
             // skipping the texts must not skip the whole record.
             x.prefix1.clear();
             x.prefix2.clear();
             x.suffix.clear();
             x.labels.clear();
         }},
        {"one label of two",
         {QuizVersion::V102, false, true, 1},
         [](IndexFile& x) { x.labels.resize(1); }},
    };
    const Bytes bytes = WriteIndexFile(Sample());
    for (const auto& c : cases) {
        IndexFile expected = Sample();
        c.expect(expected);
        // Sample() leaves this position unset because it depends on the layout the writer chose,
        // so it is taken from the written bytes before the comparison.
        expected.levelTablePos = I16(bytes, 4);
        const IndexFileRead read = ReadIndexFile(bytes, c.options);
        ASSERT_TRUE(read.ok()) << c.name;
        EXPECT_EQ(read.index, expected) << c.name;
    }
}

TEST(IndexFile, AcceptsTheCodeOf100OrOfTheQuizVersion) {
    using V = QuizVersion;
    // Each row holds the code in the index, the version of the quiz and the outcome. Apart from
    // 1.00, a code must match exactly: a 1.02 quiz refuses 1.01, and a 1.00 quiz refuses both
    // later codes.
    const std::vector<std::tuple<V, V, bool>> cases = {
        {V::V100, V::V100, true},  {V::V100, V::V101, true},  {V::V100, V::V102, true},
        {V::V101, V::V101, true},  {V::V102, V::V102, true},  {V::V101, V::V102, false},
        {V::V102, V::V101, false}, {V::V101, V::V100, false}, {V::V102, V::V100, false},
    };
    for (const auto& [code, quiz, accepted] : cases) {
        IndexFile x = Sample();
        x.versionCode = std::string(VersionCode(code));
        const IndexFileRead read = ReadIndexFile(WriteIndexFile(x), {quiz, false, true, 2});
        EXPECT_EQ(read.ok(), accepted) << VersionText(code) << " for " << VersionText(quiz);
        if (!accepted) {
            EXPECT_EQ(read.error, IndexFileError::WrongVersionCode);
        }
    }
}

TEST(IndexFile, WithTheInfoBlockTheInfoRecordIsNeitherReadNorChecked) {
    Bytes b = WriteIndexFile(Sample());
    // The record is located while its pointer is still good; further down that pointer is itself
    // led astray.
    const auto info = Ptr(b, 133);
    b.at(Ptr(b, info + 21)) ^= 0x01;  // damaged check copy of info text 1
    PutPtr(b, info + 30, 0x7000);     // check copy of info text 2 outside the file
    PutPtr(b, 66, 0x7000);            // cycle record outside the file
    // Bytes 17 to 57 are the whole title field. Byte 58 starts the ranking pointer, which must
    // stay intact because the ranking is still read.
    for (std::size_t i = 17; i < 58; ++i)
        b[i] = 'x';  // a title without its zero
    const IndexFileRead read = ReadIndexFile(b, {QuizVersion::V102, true, true, 2});
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.index.info, (std::array<std::string, 4>{}));
    EXPECT_EQ(read.index.title, "");
    EXPECT_EQ(read.index.levelTable, Sample().levelTable);
    PutPtr(b, 133, 0xFFFF);  // and the info record itself nowhere
    EXPECT_TRUE(ReadIndexFile(b, {QuizVersion::V102, true, true, 2}).ok());
    // The same bytes are refused once the info record is needed, which shows that the damage is
    // real and that the options alone let the reads above succeed.
    EXPECT_FALSE(ReadIndexFile(b, AllFromIndex()).ok());
}

TEST(IndexFile, ScrambledZeroCharacterEndsAnInfoText) {
    // The pair compares equal as zero-terminated texts; what follows the zero is not text.
    Bytes b = WriteIndexFile(Sample());
    const auto info = Ptr(b, 133);
    // 0x7F is the scrambled form of a zero, and 0x81 is its check byte, 0x00 + 0x81. The rest of
    // "Auteur" stays behind both and must not show up in the result.
    b.at(Ptr(b, info + 19)) = 0x7F;
    b.at(Ptr(b, info + 21)) = 0x81;
    const IndexFileRead read = ReadIndexFile(b, AllFromIndex());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.index.info[0], "");
    EXPECT_EQ(read.index.info[1], Sample().info[1]);
}

struct BrokenCase {
    std::string name;
    std::function<void(Bytes&)> damage;
    IndexFileError error;
};

std::vector<BrokenCase> BrokenCases() {
    using E = IndexFileError;
    // A file too short to hold the code counts as WrongVersionCode, not Invalid, so that error
    // takes precedence over the missing records.
    std::vector<BrokenCase> cases = {
        {"1.01 code for a 1.02 quiz",
         [](Bytes& b) { PutText(b, 6, VersionCode(QuizVersion::V101)); }, E::WrongVersionCode},
        {"code changed", [](Bytes& b) { b[10] = '?'; }, E::WrongVersionCode},
        {"code without its zero", [](Bytes& b) { b[16] = 'x'; }, E::WrongVersionCode},
        {"empty file", [](Bytes& b) { b.clear(); }, E::WrongVersionCode},
        {"file ends inside the code", [](Bytes& b) { b.resize(12); }, E::WrongVersionCode},
        {"no levels", [](Bytes& b) { Put16(b, 0, 0); }, E::Invalid},
        {"negative level count", [](Bytes& b) { Put16(b, 0, -1); }, E::Invalid},
        {"initial level 0", [](Bytes& b) { Put16(b, 2, 0); }, E::Invalid},
        {"initial level above the levels", [](Bytes& b) { Put16(b, 2, 4); }, E::Invalid},
        {"initial level negative", [](Bytes& b) { Put16(b, 2, -1); }, E::Invalid},
        {"level table decreases",
         [](Bytes& b) { Put16(b, static_cast<std::size_t>(I16(b, 4)) + 2, 1); }, E::Invalid},
        {"level 1 without items",
         [](Bytes& b) { Put16(b, static_cast<std::size_t>(I16(b, 4)), 0); }, E::Invalid},
        {"level table counts more items than the item table holds",
         [](Bytes& b) { Put16(b, static_cast<std::size_t>(I16(b, 4)) + 4, 6); }, E::Invalid},
        {"level table past the end of the file",
         [](Bytes& b) { Put16(b, 4, static_cast<int>(b.size())); }, E::Invalid},
        {"level table at a negative position", [](Bytes& b) { Put16(b, 4, -2); }, E::Invalid},
        {"ranking length below 0", [](Bytes& b) { Put16(b, Ptr(b, 58), -1); }, E::Invalid},
        {"ranking length above 400", [](Bytes& b) { Put16(b, Ptr(b, 58), 401); }, E::Invalid},
        {"item table cut short", [](Bytes& b) { b.pop_back(); }, E::Invalid},
        {"title without its zero before the ranking pointer",
         [](Bytes& b) {
             for (std::size_t i = 17; i < 58; ++i)
                 b[i] = 'x';
         },
         E::Invalid},
        {"layout record runs past the end", [](Bytes& b) { PutPtr(b, 100, b.size() - 5); },
         E::Invalid},
        {"label text runs to the end of the file",
         [](Bytes& b) { PutPtr(b, Ptr(b, Ptr(b, 100) + 8) + 64, b.size() - 1); }, E::Invalid},
    };
    // Each info text and each check copy, damaged by one byte.
    for (const std::size_t at : {19, 21, 28, 30, 41, 43, 54, 56}) {
        // Changing the first byte on either side breaks the agreement between text and check copy.
        // The pointers stay good, hence DamagedInfo and not Invalid.
        cases.push_back({"info text changed at offset " + std::to_string(at),
                         [at](Bytes& b) { b.at(Ptr(b, Ptr(b, 133) + at)) ^= 0x01; },
                         E::DamagedInfo});
    }
    // Every pointer, led just past the end of the file and past the 16-bit positions.
    using Locate = std::function<std::size_t(const Bytes&)>;
    // Places are given as functions because no file exists yet while the list is built; they run
    // later on the bytes of each case. The lambdas capture by value since they outlive this call.
    const auto fixed = [](std::size_t at) { return [at](const Bytes&) { return at; }; };
    // The first argument is where a pointer is stored, the second an offset in the record it leads
    // to: in(58, 9) is the scores pointer inside the ranking record.
    const auto in = [](std::size_t record, std::size_t at) {
        return [record, at](const Bytes& b) { return Ptr(b, record) + at; };
    };
    // The text record lies two hops away, through the layout pointer at 100 and then the pointer
    // at offset 8 of the layout record.
    const auto text = [](const Bytes& b) { return Ptr(b, Ptr(b, 100) + 8); };
    std::vector<std::pair<std::string, Locate>> pointers = {
        {"ranking record", fixed(58)},
        {"cycle record", fixed(66)},
        {"layout record", fixed(100)},
        {"info record", fixed(133)},
        {"ranking scores", in(58, 9)},
        {"ranking name table", in(58, 11)},
        {"first ranking name", [](const Bytes& b) { return Ptr(b, Ptr(b, 58) + 11); }},
        {"longest answer", in(100, 2)},
        {"text record", in(100, 8)},
        {"prompt prefix 1", [text](const Bytes& b) { return text(b) + 9; }},
        {"prompt prefix 2", [text](const Bytes& b) { return text(b) + 14; }},
        {"prompt suffix", [text](const Bytes& b) { return text(b) + 19; }},
        {"second label", [text](const Bytes& b) { return text(b) + 64; }},
    };
    for (const std::size_t at : {19, 21, 28, 30, 41, 43, 54, 56}) {
        pointers.push_back({"info pointer at " + std::to_string(at), in(133, at)});
    }
    for (const auto& [name, locate] : pointers) {
        // The file size is the first position outside the file, so this is the smallest step too
        // far.
        cases.push_back({"pointer to the " + name + " past the end",
                         [locate](Bytes& b) { PutPtr(b, locate(b), b.size()); }, E::Invalid});
        cases.push_back({"pointer to the " + name + " at 32768 or above",
                         [locate](Bytes& b) {
                             // The place is found before the pointer is overwritten. The file then
                             // grows to 40000 bytes so that 33000 lies inside it, and only the
                             // 32768 limit can be the reason for refusal.
                             const auto at = locate(b);
                             b.resize(40000, 0);
                             PutPtr(b, at, 33000);
                         },
                         E::Invalid});
    }
    return cases;
}

TEST(IndexFile, EachBrokenFileGivesItsOwnError) {
    const Bytes good = WriteIndexFile(Sample());
    // If the undamaged file did not load, the errors below would say nothing about the damage, so
    // the test stops here in that case.
    ASSERT_TRUE(ReadIndexFile(good, AllFromIndex()).ok());
    for (const auto& c : BrokenCases()) {
        Bytes b = good;
        c.damage(b);
        const IndexFileRead read = ReadIndexFile(b, AllFromIndex());
        EXPECT_EQ(read.error, c.error) << c.name;
    }
}

// A whole, well-formed list of 401 entries is still refused: the limit is the length itself,
// not the file running short.
TEST(IndexFile, RankingLengthsUpTo400Load) {
    for (const int length : {0, 400, 401}) {
        IndexFile x = Sample();
        // Scores and names are resized together because the file stores one length for both.
        x.ranking.scores.assign(static_cast<std::size_t>(length), {1, 2});
        x.ranking.names.assign(static_cast<std::size_t>(length), Name("Nom"));
        const IndexFileRead read = ReadIndexFile(WriteIndexFile(x), AllFromIndex());
        if (length > 400) {
            EXPECT_EQ(read.error, IndexFileError::Invalid) << length;
            continue;
        }
        ASSERT_TRUE(read.ok()) << length;
        EXPECT_EQ(read.index.ranking, x.ranking) << length;
    }
}

TEST(IndexFile, TruncatedFileNeverLoads) {
    const Bytes good = WriteIndexFile(Sample());
    // The item table is the last thing in the file, so even a cut of one byte takes part of an
    // item position away. The full length is left out, as that file loads.
    for (std::size_t n = 0; n < good.size(); ++n) {
        const IndexFileRead read = ReadIndexFile(ByteSpan(good).first(n), AllFromIndex());
        EXPECT_FALSE(read.ok()) << n;
    }
}

// The largest quiz: as many items as keep the item table below position 32768.
IndexFile WithItems(std::size_t count) {
    // A single level owns all the items, so its one table entry equals the count, which must fit
    // into a signed 16-bit value.
    IndexFile x = Sample();
    x.maxLevel = 1;
    x.initialLevel = 1;
    x.levelTable = {static_cast<std::int16_t>(count)};
    x.itemPositions.resize(count);
    for (std::size_t i = 0; i < count; ++i)
        x.itemPositions[i] = static_cast<std::uint32_t>(40 * i);
    return x;
}

TEST(IndexFile, ItemTableMustEndBelowPosition32768) {
    // With no items, the size is that of everything before the item table. This file is only
    // measured, since a first level without items would not load.
    const std::size_t header = WriteIndexFile(WithItems(0)).size();
    // Each item takes four bytes and the division rounds down: a header of 700 bytes would leave
    // room for (32768 - 700) / 4 = 8017 items.
    const std::size_t most = (PositionLimit - header) / 4;
    ASSERT_GT(most, 7900u);
    const Bytes largest = WriteIndexFile(WithItems(most));
    ASSERT_LE(largest.size(), PositionLimit);
    const IndexFileRead read = ReadIndexFile(largest, AllFromIndex());
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.index.itemPositions.size(), most);
    EXPECT_EQ(read.index.itemPositions.back(), 40 * (most - 1));
    // One more item: the file holds the whole table, but its end lies past 32768.
    EXPECT_EQ(ReadIndexFile(WriteIndexFile(WithItems(most + 1)), AllFromIndex()).error,
              IndexFileError::Invalid);
}

TEST(ItemPositionsFit, EveryRecordMustStartInsideTheDictionary) {
    IndexFile x;
    // A position must be strictly below the dictionary size: 99 fits into 100 bytes but not into
    // 99. The largest position needs a size of 2^32, which takes more than 32 bits, and an empty
    // list fits even a size of 0.
    x.itemPositions = {0, 10, 99};
    EXPECT_TRUE(ItemPositionsFit(x, 100));
    EXPECT_FALSE(ItemPositionsFit(x, 99));
    x.itemPositions = {0, 0xFFFFFFFF};
    EXPECT_FALSE(ItemPositionsFit(x, 1000));
    EXPECT_TRUE(ItemPositionsFit(x, 0x100000000ull));
    x.itemPositions.clear();
    EXPECT_TRUE(ItemPositionsFit(x, 0));
}

TEST(TrimIndexTitle, TrailingSpacesGoFirstThenTheRunOfPeriods) {
    // Each kind is trimmed once and in that order, so a space laid bare by removing periods stays:
    // ". . " loses its space, then one period, and ends as ". ".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Capitales..  ", "Capitales"},
        {"Capitales . ", "Capitales "},
        {"Capitales", "Capitales"},
        {"Capitales...", "Capitales"},
        {"A.B", "A.B"},
        {"Fin. .", "Fin. "},
        {" Villes", " Villes"},
        {"", ""},
        {"   ", ""},
        {". . ", ". "},
        {"....", ""},
    };
    for (const auto& [title, trimmed] : cases) {
        EXPECT_EQ(TrimIndexTitle(title), trimmed) << '"' << title << '"';
    }
}

}  // namespace
}  // namespace ardevo
