/*
 * Passes each libFuzzer input to CheckUnicodeRankingFile and its verdict to Require.
 */
#include "tests/fuzz/unicode_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return ardevo::fuzz::Require(ardevo::fuzz::CheckUnicodeRankingFile({data, size}));
}
