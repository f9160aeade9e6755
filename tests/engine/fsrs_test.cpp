#include "engine/fsrs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace ardevo::testing {
namespace {

// The expected values below are the reference implementations' own published test values
// (the open-spaced-repetition project's fsrs-rs and py-fsrs test suites for FSRS-6).

TEST(FsrsTest, ForgettingCurveGivesThePublishedRetrievabilities) {
    // fsrs-rs, current retrievability: decay 0.2, stability 1, after 0 to 3 days.
    FsrsWeights w{};
    w[20] = 0.2;
    const FsrsModel model(w);
    const double expected[] = {1.0, 0.9, 0.840289, 0.7985};
    for (int t = 0; t < 4; ++t)
        EXPECT_NEAR(model.Retrievability(t, 1.0), expected[t], 5e-7) << t;

    // With the default weights too, stability is where recall has fallen to 0.9.
    const FsrsModel defaults;
    for (const double s : {0.5, 2.3065, 100.0})
        EXPECT_NEAR(defaults.Retrievability(s, s), 0.9, 1e-12);
}

TEST(FsrsTest, NextIntervalForEachDesiredRetention) {
    // fsrs-rs, next interval: default FSRS-6 weights, stability 1, retention 0.1 to 1.0.
    // The reference computes in single precision; at 0.1 its three million days differ
    // from double precision's in the seventh digit.
    const FsrsModel model;
    const int expected[] = {3116766, 34793, 2508, 387, 90, 27, 9, 3, 1, 1};
    for (int i = 0; i < 10; ++i) {
        const int days = model.NextIntervalDays(1.0, (i + 1) / 10.0, 1 << 30);
        EXPECT_NEAR(days, expected[i], expected[i] * 2e-6) << "retention " << (i + 1) / 10.0;
    }
    EXPECT_EQ(model.NextIntervalDays(1.0, 0.1), 36500);  // the maximum
    EXPECT_EQ(model.NextIntervalDays(0.01), 1);          // at least a day
}

// py-fsrs 6, reviewing a card: the default weights, no fuzz, learning steps of 1 and 10
// minutes and a relearning step of 10 minutes, each review made when the card is due. A
// review that leaves the card in a step (reviewed again the same day) shows no interval.
TEST(FsrsTest, IntervalsForASequenceOfGrades) {
    struct Review {
        FsrsGrade grade;
        double elapsedDays;  // since the review before
        int interval;        // 0: the card stays in a learning step
    };
    using enum FsrsGrade;
    const Review reviews[] = {
        {Good, 0, 0},     {Good, 0, 2},    {Good, 2, 11},  {Good, 11, 46}, {Good, 46, 163},
        {Good, 163, 498}, {Again, 498, 0}, {Again, 0, 0},  {Good, 0, 2},   {Good, 2, 4},
        {Good, 4, 7},     {Good, 7, 12},   {Good, 12, 21},
    };
    const FsrsModel model;
    FsrsMemory m;
    bool first = true;
    for (const Review& r : reviews) {
        m = first ? model.FirstReview(r.grade) : model.NextReview(m, r.grade, r.elapsedDays);
        first = false;
        if (r.interval != 0) {
            EXPECT_EQ(model.NextIntervalDays(m.stability), r.interval) << r.elapsedDays;
        }
    }
}

// py-fsrs 6 and fsrs-rs, memory state: the default weights, a fail, then passes after 0, 1,
// 3, 8 and 21 days.
TEST(FsrsTest, MemoryAfterASequenceOfGrades) {
    const FsrsModel model;
    FsrsMemory m = model.FirstReview(FsrsGrade::Again);
    for (const double days : {0.0, 1.0, 3.0, 8.0, 21.0})
        m = model.NextReview(m, FsrsGrade::Good, days);
    EXPECT_NEAR(m.stability, 53.62691, 1e-4);
    EXPECT_NEAR(m.difficulty, 6.3574867, 1e-4);
}

// py-fsrs 6.0.0, memory state: the FSRS-6 default weights of that first release, the same
// grades and one more pass on the same day.
TEST(FsrsTest, MemoryWithTheFirstReleasesWeights) {
    const FsrsWeights firstRelease = {0.2172, 1.1771, 3.2602, 16.1507, 7.0114, 0.57,   2.0966,
                                      0.0069, 1.5261, 0.112,  1.0178,  1.849,  0.1133, 0.3127,
                                      2.2934, 0.2191, 3.0004, 0.7536,  0.3332, 0.1437, 0.2};
    const FsrsModel model(firstRelease);
    FsrsMemory m = model.FirstReview(FsrsGrade::Again);
    EXPECT_DOUBLE_EQ(m.stability, 0.2172);
    EXPECT_NEAR(m.difficulty, 7.0114, 1e-12);
    for (const double days : {0.0, 1.0, 3.0, 8.0, 21.0, 0.0})
        m = model.NextReview(m, FsrsGrade::Good, days);
    EXPECT_NEAR(m.stability, 49.4472, 5e-5);
    EXPECT_NEAR(m.difficulty, 6.8271, 5e-5);
}

TEST(FsrsTest, FailingLowersStabilityAndRaisesDifficulty) {
    const FsrsModel model;
    const FsrsMemory first = model.FirstReview(FsrsGrade::Good);
    EXPECT_DOUBLE_EQ(first.stability, 2.3065);  // w2
    const FsrsMemory passed = model.NextReview(first, FsrsGrade::Good, 2);
    const FsrsMemory failed = model.NextReview(passed, FsrsGrade::Again, 11);
    EXPECT_GT(passed.stability, first.stability);
    EXPECT_LT(failed.stability, passed.stability);
    EXPECT_GT(failed.difficulty, passed.difficulty);
    EXPECT_LE(failed.difficulty, 10.0);
    // Passing again and again never takes the difficulty below 1 nor the interval down.
    FsrsMemory m = failed;
    int last = 0;
    for (int i = 0; i < 30; ++i) {
        const int days = model.NextIntervalDays(m.stability);
        EXPECT_GE(days, last);
        last = days;
        m = model.NextReview(m, FsrsGrade::Good, days);
        EXPECT_GE(m.difficulty, 1.0);
    }
}

}  // namespace
}  // namespace ardevo::testing
