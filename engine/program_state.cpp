#include "engine/program_state.h"

#include "engine/platform_services.h"

namespace ardevo {

void SeedRandomFromClock() {
    if (FixedSeed) {
        Random.Seed(FixedSeedValue);
    } else {
        Random.Seed(Platform ? Platform->ClockSeed() : 0);
    }
}

}  // namespace ardevo
