/*
 * Seeds from whole seconds, so two seedings within one second repeat the sequence.
 */
#include "files/random_generator.h"

#include <ctime>

namespace ardevo {

void RandomGenerator::SeedFromClock() {
    Seed(static_cast<std::uint32_t>(std::time(nullptr)));
}

}  // namespace ardevo
