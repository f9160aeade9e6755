/*
 * Checks the fuzzing seeds in three steps: a seed must be accepted by the reader its target names,
 * must satisfy CheckEveryReader as it stands, and must still do so when cut short or altered in
 * one byte. Each test builds the corpus anew and shares no state with the others. CheckEveryReader
 * answers with a text, and an empty one means that no rule was broken.
 */
#include "tests/fuzz/seed_corpus.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace ardevo::fuzz {
namespace {

TEST(FuzzCorpus, EveryTargetHasSeedsItsReaderAccepts) {
    std::set<std::string> targets;
    for (const auto& seed : MakeSeedCorpus()) {
        targets.insert(seed.target);
        const ByteSpan bytes = seed.bytes;
        const std::string where = seed.target + "/" + seed.name;
        if (seed.target == "quiz_file") {
            EXPECT_TRUE(ReadQuizFile(bytes).ok()) << where;
        } else if (seed.target == "index_file") {
            // Byte 0 picks the read options and the file itself starts at byte 1, so such a seed
            // cannot be empty.
            EXPECT_TRUE(ReadIndexFile(bytes.subspan(1), IndexOptionsFromByte(bytes[0])).ok())
                << where;
        } else if (seed.target == "ranking_file") {
            EXPECT_TRUE(ReadRankingFile(bytes.subspan(4), bytes[2])) << where;
        } else if (seed.target == "configuration_block") {
            ByteReader in(bytes);
            EXPECT_TRUE(ReadConfigurationBlock(in)) << where;
        } else if (seed.target == "write_guard") {
            EXPECT_TRUE(ReadWriteGuard(bytes)) << where;
        } else if (seed.target == "unicode_quiz_file") {
            EXPECT_TRUE(ReadQuizFile(bytes, QuizFormat::Unicode).ok()) << where;
        } else if (seed.target == "unicode_index_file") {
            IndexReadOptions options = IndexOptionsFromByte(bytes[0]);
            options.format = QuizFormat::Unicode;
            EXPECT_TRUE(ReadIndexFile(bytes.subspan(1), options).ok()) << where;
        } else if (seed.target == "unicode_ranking_file") {
            EXPECT_TRUE(ReadUnicodeRankingFile(bytes.subspan(2), bytes[0]).ok()) << where;
        } else if (seed.target == "unicode_item_record") {
            const auto fields =
                ReadItemRecord(bytes.subspan(3), bytes[1], bytes[0], QuizFormat::Unicode);
            EXPECT_TRUE(fields && !fields->front().empty()) << where;
        } else if (seed.target == "item_record") {
            // The second argument spans two bytes here, low byte first: 0x02 then 0x01 gives
            // 0x0102, or 258.
            const auto fields =
                ReadItemRecord(bytes.subspan(3), bytes[1] | (bytes[2] << 8), bytes[0]);
            EXPECT_FALSE(fields.front().empty()) << where;
        }
    }
    // Comparing whole sets catches a target without seeds and also a seed with an unlisted target,
    // which would fall through the chain above unchecked.
    EXPECT_EQ(targets, std::set<std::string>(std::begin(kTargets), std::end(kTargets)));
}

TEST(FuzzCorpus, EverySeedKeepsEveryReadersRules) {
    for (const auto& seed : MakeSeedCorpus()) {
        EXPECT_EQ(CheckEveryReader(seed.bytes), "") << seed.target << "/" << seed.name;
    }
}

// What a fuzzer tries first: each seed cut at every length and with every byte changed.
TEST(FuzzCorpus, CutAndChangedSeedsKeepEveryReadersRules) {
    for (const auto& seed : MakeSeedCorpus()) {
        const std::string where = seed.target + "/" + seed.name;
        for (std::size_t n = 0; n < seed.bytes.size(); ++n) {
            ASSERT_EQ(CheckEveryReader(ByteSpan(seed.bytes).first(n)), "")
                << where << " cut at " << n;
            Bytes changed = seed.bytes;
            changed[n] ^= 0x01;
            ASSERT_EQ(CheckEveryReader(changed), "") << where << " byte " << n << " changed";
            // Bit 0 is already flipped, so 0x81 restores it and flips the top bit instead: 0x10
            // became 0x11 and now becomes 0x90.
            changed[n] ^= 0x81;
            ASSERT_EQ(CheckEveryReader(changed), "") << where << " byte " << n << " changed";
        }
    }
}

}  // namespace
}  // namespace ardevo::fuzz
