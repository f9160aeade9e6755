#pragma once

#include <array>

namespace ardevo {

// FSRS-6, the Free Spaced Repetition Scheduler's memory model: each item's memory is its
// stability S (the days after which it is recalled with probability 0.9) and its difficulty
// D (1 to 10); every review updates both from the grade and the days since the last review,
// and the next review is due when the predicted recall falls to the desired retention.
// Formulas and default weights of FSRS-6 as the open-spaced-repetition project publishes
// them in its reference schedulers (py-fsrs 6, fsrs-rs, ts-fsrs 5, which agree on both).

// The drill judges right or wrong only, so only the two grades that say so: a review is
// failed (Again) or passed (Good). Their numbers are the model's.
enum class FsrsGrade { Again = 1, Good = 3 };

using FsrsWeights = std::array<double, 21>;

// FSRS-6's default weights w0 to w20, fitted on the reviews of many learners.
inline constexpr FsrsWeights kFsrs6DefaultWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};

struct FsrsMemory {
    double stability = 0;   // days
    double difficulty = 0;  // 1 to 10
};

class FsrsModel {
public:
    explicit FsrsModel(const FsrsWeights& weights = kFsrs6DefaultWeights);

    // The probability of recall `elapsedDays` after a review that left `stability`: the
    // power forgetting curve, 0.9 when elapsedDays equals the stability.
    double Retrievability(double elapsedDays, double stability) const;

    // The memory after an item's first review.
    FsrsMemory FirstReview(FsrsGrade grade) const;

    // The memory after a later review, `elapsedDays` after the one before. A review on the
    // same day (under one day later) changes the stability by the model's short-term rule.
    FsrsMemory NextReview(const FsrsMemory& memory, FsrsGrade grade, double elapsedDays) const;

    // Whole days until the next review, when recall should have fallen to `desiredRetention`:
    // at least 1, at most `maximumDays`.
    int NextIntervalDays(double stability, double desiredRetention = 0.9,
                         int maximumDays = 36500) const;

private:
    double InitialDifficulty(double grade) const;
    double NextDifficulty(double difficulty, double grade) const;

    FsrsWeights w_;
    double decay_;   // the forgetting curve's exponent, -w20
    double factor_;  // chosen so that the curve passes 0.9 at t = S
};

}  // namespace ardevo
