/*
 * Builds a source with the largest item count the index file can take, then one with a single item
 * more, which must be refused with one diagnostic about the offsets.
 */
#include "authoring/large_source.h"

#include <gtest/gtest.h>

#include "authoring/quiz_builder.h"

namespace ardevo {
namespace {

TEST(LargeSourceTest, LargestCountFillsTheIndexAndOneMoreIsRefused) {
    const auto count = LargestItemCount();
    EXPECT_GT(count, 8000u);
    RandomGenerator random(1);
    const auto largest = BuildQuiz(LargeSource(count), random);
    ASSERT_TRUE(largest.quiz);
    EXPECT_LE(largest.quiz->indexFile.size(), PositionLimit);
    // Fewer than 4 bytes are left.
    EXPECT_GT(largest.quiz->indexFile.size() + 4, PositionLimit);

    const auto tooMany = BuildQuiz(LargeSource(count + 1), random);
    EXPECT_FALSE(tooMany.quiz);
    ASSERT_EQ(tooMany.diagnostics.size(), 1u);
    EXPECT_NE(tooMany.diagnostics[0].message.find("16-bit index offsets"), std::string::npos);
}

}  // namespace
}  // namespace ardevo
