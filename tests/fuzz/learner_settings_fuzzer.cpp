/*
 * Runs the learner settings check on each input libFuzzer supplies.
 */
#include "tests/fuzz/fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ardevo::fuzz::Require(ardevo::fuzz::CheckLearnerSettings({data, size}));
}
