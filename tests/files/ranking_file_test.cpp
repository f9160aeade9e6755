/*
 * Pins down the byte layout of a ranking file and the rules by which a result enters the list.
 * Small helpers build entries with one fixed date and a four-entry list sorted best first. The
 * layout tests write entries, look at bytes at computed offsets and read them back with the list's
 * length, which must agree with the size. The ranking tests compare a result with entries, find
 * its position and move weaker entries down before it is written. Positions count from 1, while
 * vector indexes count from 0.
 */
#include "files/ranking_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace ardevo {
namespace {

RankingEntry Entry(std::int16_t level, std::int16_t score, std::string_view name = "",
                   std::string_view comment = "") {
    RankingEntry e;
    e.score = {level, score};
    e.name = MakeRankingField<RankingNameSize>(name);
    // The date is the same for each entry, so its bytes are known to be 5, 3, 15 unless a test
    // replaces them.
    e.date = MakeRankingDate(5, 3, 1995);
    e.comment = MakeRankingField<RankingCommentSize>(comment);
    return e;
}

// A list sorted best first, as the file keeps it.
std::vector<RankingEntry> List() {
    return {Entry(3, 4, "Anna"), Entry(2, 9, "Bruno"), Entry(2, 5, "Carla"), Entry(1, 7, "Dino")};
}

std::vector<std::int16_t> Levels(const std::vector<RankingEntry>& entries) {
    std::vector<std::int16_t> out;
    for (const auto& e : entries)
        out.push_back(e.score.level);
    return out;
}

TEST(RankingDate, YearByteIsTheLowByteOfYearPlus68) {
    // For 1995 the sum is 2063, which is 8 * 256 + 15, so the byte is 15. Since 1980 + 68 is 2048,
    // the byte is also the number of years after 1980, up to 127 for 2107.
    const std::vector<std::pair<int, std::uint8_t>> cases = {
        {1995, 15}, {1980, 0}, {2026, 46}, {2107, 127}, {2000, 20}};
    for (const auto& [year, byte] : cases) {
        const RankingDate date = MakeRankingDate(5, 3, year);
        EXPECT_EQ(date, (RankingDate{5, 3, byte})) << year;
        EXPECT_EQ(RankingYear(date), year);
    }
    // Past 2107 the signed byte wraps, as every reader of the file takes it.
    EXPECT_EQ(RankingYear(MakeRankingDate(1, 1, 2108)), 1852);
}

TEST(RankingFile, FourRegionsOneFieldOfEveryEntryEach) {
    std::vector<RankingEntry> entries = {Entry(3, 4, "Anna", "Bien"), Entry(-2, 300, "Bruno"),
                                         Entry(1, 0, "Carla")};
    entries[2].date = MakeRankingDate(31, 12, 2026);
    const Bytes b = WriteRankingFile(entries);
    constexpr std::size_t N = 3;
    // One entry takes 4 + 21 + 3 + 19 = 47 bytes. With three entries the regions start at 0, 12,
    // 75 and 84, and the file ends at 141.
    ASSERT_EQ(b.size(), 47 * N);
    // Scores from 0, four bytes each: level then right answers, little-endian.
    EXPECT_EQ(Bytes(b.begin(), b.begin() + 12),
              (Bytes{3, 0, 4, 0, 0xFE, 0xFF, 0x2C, 0x01, 1, 0, 0, 0}));
    // Names from 4N, 21 bytes each, zero after the text.
    EXPECT_EQ(std::string(b.begin() + 4 * N, b.begin() + 4 * N + 5), std::string("Anna\0", 5));
    EXPECT_EQ(b[4 * N + 20], 0);
    EXPECT_EQ(std::string(b.begin() + 4 * N + 21, b.begin() + 4 * N + 26), "Bruno");
    EXPECT_EQ(std::string(b.begin() + 4 * N + 42, b.begin() + 4 * N + 47), "Carla");
    // Dates from 25N, 3 bytes each.
    EXPECT_EQ(Bytes(b.begin() + 25 * N, b.begin() + 28 * N),
              (Bytes{5, 3, 15, 5, 3, 15, 31, 12, 46}));
    // Comments from 28N, 19 bytes each.
    EXPECT_EQ(std::string(b.begin() + 28 * N, b.begin() + 28 * N + 4), "Bien");
    EXPECT_EQ(b[28 * N + 19], 0);
    // The last two entries have no comment, so their 2 * 19 = 38 bytes must all be zero.
    EXPECT_EQ(Bytes(b.begin() + 28 * N + 19, b.end()), Bytes(38, 0));

    const auto read = ReadRankingFile(b, N);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, entries);
}

TEST(RankingFile, FieldsKeepEveryByteEvenAfterTheirZero) {
    RankingEntry e = Entry(1, 1);
    // All 21 bytes are filled, leaving no terminator, so the text must end at the end of the
    // field. The comment is the opposite case: it starts with a zero, so its text is empty, yet
    // the two bytes after the zero must survive the round trip.
    e.name.fill(0xC8);
    e.comment = {0, 0x41, 0x42};
    const Bytes b = WriteRankingFile({e});
    EXPECT_EQ(ReadRankingFile(b, 1), std::vector<RankingEntry>{e});
    EXPECT_EQ(RankingFieldText(e.name), std::string(21, '\xC8'));
    EXPECT_EQ(RankingFieldText(e.comment), "");
}

TEST(RankingFile, SizeMustBe47TimesTheLength) {
    // Four entries make 188 bytes. Lengths 3 and 5 would need 141 and 235, and one byte too few or
    // too many is refused as well.
    const Bytes b = WriteRankingFile(List());
    EXPECT_TRUE(ReadRankingFile(b, 4));
    EXPECT_FALSE(ReadRankingFile(b, 3));
    EXPECT_FALSE(ReadRankingFile(b, 5));
    EXPECT_FALSE(ReadRankingFile(b, -1));
    EXPECT_FALSE(ReadRankingFile(ByteSpan(b).first(b.size() - 1), 4));
    Bytes longer = b;
    longer.push_back(0);
    EXPECT_FALSE(ReadRankingFile(longer, 4));
}

TEST(RankingFile, LengthZeroIsAnEmptyFile) {
    EXPECT_TRUE(WriteRankingFile({}).empty());
    // The result holds an empty list, which is different from the refusal given when size and
    // length disagree.
    EXPECT_EQ(ReadRankingFile({}, 0), std::vector<RankingEntry>{});
    EXPECT_FALSE(ReadRankingFile(Bytes(47, 0), 0));
}

TEST(RankingField, TextIsCutToLeaveRoomForTheZero) {
    // The field has 21 bytes, so 20 of the 25 letters fit before the zero at index 20.
    const auto name = MakeRankingField<RankingNameSize>(std::string(25, 'n'));
    EXPECT_EQ(RankingFieldText(name), std::string(20, 'n'));
    EXPECT_EQ(name[20], 0);
    const auto comment = MakeRankingField<RankingCommentSize>("Tr\x8As bien");
    EXPECT_EQ(RankingFieldText(comment), "Tr\x8As bien");
    // The text takes 9 bytes, and the other 10 of the 19 must be zero.
    EXPECT_TRUE(std::all_of(comment.begin() + 9, comment.end(), [](auto b) { return b == 0; }));
    EXPECT_EQ(RankingFieldText(MakeRankingField<RankingCommentSize>("")), "");
}

TEST(InitialRankingEntries, TakesScoresAndNamesAndGivesEveryEntryTheDate) {
    IndexRanking ranking;
    ranking.date = {21, 12, 46};
    ranking.scores = {{2, 5}, {1, 0}, {0, 0}};
    ranking.names = {MakeRankingField<RankingNameSize>("Ardevo"),
                     MakeRankingField<RankingNameSize>("Zo\x82"), RankingName{}};
    // The quiz file's default date, when it carries its info block, replaces the index's.
    for (const RankingDate date : {ranking.date, RankingDate{1, 9, 46}}) {
        // Both dates go through the same checks, so the date passed as argument must win over the
        // one inside the ranking.
        const auto entries = InitialRankingEntries(ranking, date);
        const Bytes b = WriteRankingFile(entries);
        ASSERT_EQ(b.size(), 47u * 3);
        EXPECT_EQ(Bytes(b.begin(), b.begin() + 12), (Bytes{2, 0, 5, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
        // The second name starts at 12 + 21, after the scores and the first name. Dates follow
        // from 75 and the comments fill the last 57 bytes with zeros.
        EXPECT_TRUE(
            std::equal(ranking.names[1].begin(), ranking.names[1].end(), b.begin() + 12 + 21));
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(std::equal(date.begin(), date.end(), b.begin() + 75 + 3 * i)) << i;
        }
        EXPECT_EQ(Bytes(b.begin() + 84, b.end()), Bytes(57, 0));
    }
}

struct BeatsCase {
    const char* name;
    int p;
    std::int16_t level, right;
    bool beats;
};

TEST(BeatsRankingEntry, HigherLevelOrSameLevelAndMoreRightAnswers) {
    // Position 3 holds the result 0, 0 for the signed cases: read as unsigned, -1 would be 65535
    // and would wrongly beat it.
    const auto entries = std::vector<RankingEntry>{Entry(2, 50), Entry(2, 5), Entry(0, 0)};
    const std::vector<BeatsCase> cases = {
        {"higher level with no right answers", 1, 3, 0, true},
        {"lower level with more right answers", 2, 1, 100, false},
        {"same level, more right answers", 2, 2, 6, true},
        {"same level, equal right answers", 2, 2, 5, false},
        {"same level, fewer right answers", 1, 2, 49, false},
        {"position 0", 0, 99, 99, false},
        {"past the list", 4, 99, 99, false},
        {"negative right answers compare signed", 3, 0, -1, false},
        {"negative level compares signed", 3, -1, 30000, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BeatsRankingEntry(entries, c.p, c.level, c.right), c.beats) << c.name;
    }
}

struct PositionCase {
    const char* name;
    std::int16_t level, right;
    int position;
};

TEST(FindRankingPosition, EqualResultsNeverPassAnEntry) {
    // A result that beats nothing gets the position after the last entry, here 5 in a list of
    // four. Level 2 with 6 right answers stays behind 2, 9 but passes 2, 5, which gives 3.
    const std::vector<PositionCase> cases = {
        {"beats every entry", 4, 0, 1},
        {"equal to the first", 3, 4, 2},
        {"between two entries of one level", 2, 6, 3},
        {"equal to the last entry", 1, 7, 5},
        {"beats only the last entry", 1, 8, 4},
        {"beats nothing", 0, 99, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FindRankingPosition(List(), c.level, c.right), c.position) << c.name;
    }
    EXPECT_EQ(FindRankingPosition({}, 9, 9), 1);
}

// What the session does with a qualifying result: move the weaker entries down one place,
// then write the result at the place it takes.
void Insert(std::vector<RankingEntry>& entries, std::int16_t level, std::int16_t right) {
    const int p = MakeRoomInRanking(entries, level, right);
    // A position one past the end means the result did not qualify, and writing there would be out
    // of bounds. An empty list gives position 1 and is left alone by the same test.
    if (p <= static_cast<int>(entries.size())) {
        entries[static_cast<std::size_t>(p - 1)] = Entry(level, right, "Nouveau");
    }
}

TEST(ShiftRankingEntry, CopiesAnEntryOneDownAndNothingAtTheEnd) {
    auto entries = List();
    // Position 4 is the last, with no place below it to copy to, and position 0 names no entry.
    ShiftRankingEntry(entries, 4);
    EXPECT_EQ(entries, List());
    ShiftRankingEntry(entries, 0);
    EXPECT_EQ(entries, List());
    // This is a copy, not a swap: the entry at position 2 stays and also replaces the one at
    // position 3, whose old content is lost. Whoever calls it for several entries must therefore
    // start from the bottom.
    ShiftRankingEntry(entries, 2);
    EXPECT_EQ(entries[2], List()[1]);
    EXPECT_EQ(entries[1], List()[1]);
    EXPECT_EQ(entries[3], List()[3]);
    std::vector<RankingEntry> none;
    ShiftRankingEntry(none, 0);
    ShiftRankingEntry(none, 1);
    EXPECT_TRUE(none.empty());
}

TEST(ShiftRankingEntry, QualificationOverwritesTheLastOrMovesTheOthersDown) {
    auto entries = List();
    Insert(entries, 1, 8);  // beats only the last: nothing moves
    EXPECT_EQ(Levels(entries), (std::vector<std::int16_t>{3, 2, 2, 1}));
    EXPECT_EQ(entries[3].score.score, 8);
    EXPECT_EQ(RankingFieldText(entries[3].name), "Nouveau");
    const auto list = List();
    EXPECT_EQ(std::vector(entries.begin(), entries.begin() + 3),
              std::vector(list.begin(), list.begin() + 3));

    entries = List();
    Insert(entries, 5, 0);  // beats every entry: the old last one is gone
    EXPECT_EQ(entries[0].score, (ScoreRecord{5, 0}));
    // The old first three entries now stand at positions 2 to 4, in their former order.
    EXPECT_EQ(std::vector(entries.begin() + 1, entries.end()),
              std::vector(list.begin(), list.end() - 1));

    entries = List();
    Insert(entries, 2, 7);  // takes position 3
    Insert(entries, 2, 7);  // an equal result comes after it
    // The first insertion pushes 2, 5 down to position 4 and drops 1, 7. The second cannot pass
    // its equal at 3, so it overwrites 2, 5 at position 4.
    EXPECT_EQ(entries[2].score, (ScoreRecord{2, 7}));
    EXPECT_EQ(entries[3].score, (ScoreRecord{2, 7}));
    EXPECT_EQ(entries[1], List()[1]);
    // A third equal result would find no place, since neither 2, 7 entry lets it pass.
    EXPECT_EQ(FindRankingPosition(entries, 2, 7), 5);
}

TEST(ShiftRankingEntry, EmptyListTakesNothing) {
    std::vector<RankingEntry> entries;
    Insert(entries, 9, 9);
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(WriteRankingFile(entries).empty());
}

}  // namespace
}  // namespace ardevo
