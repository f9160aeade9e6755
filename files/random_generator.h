#pragma once

#include <cstdint>

namespace ardevo {

// The classic generator of C run-time libraries, kept so that a seed gives the same
// questions and the same stored-text fillers in every build.
class RandomGenerator {
public:
    explicit RandomGenerator(std::uint32_t seed = 1) : state_(seed) {}

    void Seed(std::uint32_t seed) { state_ = seed; }
    // Seeds from the seconds of the clock, as a new series does.
    void SeedFromClock();

    // 0 to 32767.
    std::int16_t Next() {
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<std::int16_t>((state_ >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state_;
};

}  // namespace ardevo
