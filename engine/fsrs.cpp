#include "engine/fsrs.h"

#include <algorithm>
#include <cmath>

namespace ardevo {

namespace {

constexpr double kStabilityMin = 0.001;
constexpr double kDifficultyMin = 1.0;
constexpr double kDifficultyMax = 10.0;

double ClampDifficulty(double d) {
    return std::clamp(d, kDifficultyMin, kDifficultyMax);
}

double ClampStability(double s) {
    return std::max(s, kStabilityMin);
}

double Number(FsrsGrade grade) {
    return static_cast<double>(static_cast<int>(grade));
}

}  // namespace

FsrsModel::FsrsModel(const FsrsWeights& weights)
    : w_(weights), decay_(-weights[20]), factor_(std::pow(0.9, 1.0 / decay_) - 1.0) {}

double FsrsModel::Retrievability(double elapsedDays, double stability) const {
    return std::pow(1.0 + factor_ * std::max(elapsedDays, 0.0) / stability, decay_);
}

double FsrsModel::InitialDifficulty(double grade) const {
    return w_[4] - std::exp(w_[5] * (grade - 1.0)) + 1.0;
}

double FsrsModel::NextDifficulty(double difficulty, double grade) const {
    // The change shrinks as the difficulty nears 10, and the result is pulled a little
    // towards the first difficulty of an easy item (unclamped, as the model has it).
    const double delta = -w_[6] * (grade - 3.0);
    const double damped = difficulty + (10.0 - difficulty) * delta / 9.0;
    return ClampDifficulty(w_[7] * InitialDifficulty(4.0) + (1.0 - w_[7]) * damped);
}

FsrsMemory FsrsModel::FirstReview(FsrsGrade grade) const {
    const double g = Number(grade);
    return {ClampStability(w_[static_cast<int>(grade) - 1]), ClampDifficulty(InitialDifficulty(g))};
}

FsrsMemory FsrsModel::NextReview(const FsrsMemory& memory, FsrsGrade grade,
                                 double elapsedDays) const {
    const double g = Number(grade);
    const double s = memory.stability;
    const double d = memory.difficulty;
    double next = 0;
    if (elapsedDays < 1.0) {
        double growth = std::exp(w_[17] * (g - 3.0 + w_[18])) * std::pow(s, -w_[19]);
        // A pass on the same day never lowers the stability.
        if (grade == FsrsGrade::Good)
            growth = std::max(growth, 1.0);
        next = s * growth;
    } else {
        const double r = Retrievability(elapsedDays, s);
        if (grade == FsrsGrade::Again) {
            const double longTerm = w_[11] * std::pow(d, -w_[12]) *
                                    (std::pow(s + 1.0, w_[13]) - 1.0) *
                                    std::exp((1.0 - r) * w_[14]);
            // A lapse never leaves more than the short-term rule's loss would.
            next = std::min(longTerm, s / std::exp(w_[17] * w_[18]));
        } else {
            next = s * (1.0 + std::exp(w_[8]) * (11.0 - d) * std::pow(s, -w_[9]) *
                                  (std::exp((1.0 - r) * w_[10]) - 1.0));
        }
    }
    return {ClampStability(next), NextDifficulty(d, g)};
}

int FsrsModel::NextIntervalDays(double stability, double desiredRetention, int maximumDays) const {
    const double days = stability / factor_ * (std::pow(desiredRetention, 1.0 / decay_) - 1.0);
    // Halves round to even, as the reference schedulers round. Past the maximum first, so a
    // huge or infinite value never reaches the conversion to int.
    if (!(days < static_cast<double>(maximumDays)))
        return std::max(maximumDays, 1);
    return std::clamp(static_cast<int>(std::nearbyint(days)), 1, std::max(maximumDays, 1));
}

}  // namespace ardevo
