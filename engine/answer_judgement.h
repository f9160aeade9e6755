#pragma once

#include <cstddef>
#include <string_view>

namespace ardevo {

// The learner's tolerance: each kind of mistake that may count as right. All off is the
// drill's exact judging.
struct JudgingOptions {
    bool capitals = false;  // only capitals and small letters differ
    bool accents = false;   // only accents differ
    bool oneSlip = false;   // one letter wrong, missing or extra, or two neighbours swapped

    bool operator==(const JudgingOptions&) const = default;
};

enum class Verdict { Right, Wrong, Tolerated };

// What a tolerated answer got wrong; None for a right or wrong one.
enum class MistakeKind { None, Capitals, Accents, OneSlip };

struct Judgement {
    Verdict verdict = Verdict::Wrong;
    MistakeKind kind = MistakeKind::None;

    bool operator==(const Judgement&) const = default;
};

// A slip is tolerated only in an expected answer of at least this many characters (composed,
// blanks and punctuation counted too): in a shorter word one letter changes too much of it.
inline constexpr std::size_t kShortestSlipTolerated = 5;

// Judges a typed answer (UTF-8, or any bytes) against the expected one. The typed answer's
// trailing blanks (code 32) are dropped, and nothing else: a leading blank, a tab or any
// other character still counts. Both texts are compared in their composed form (NFC), so a
// letter typed as a base and a combining mark matches the precomposed letter.
Judgement JudgeAnswer(std::string_view typed, std::string_view expected,
                      const JudgingOptions& options = {});

// The typed answer as it is judged: without its trailing blanks.
std::string_view WithoutTrailingBlanks(std::string_view typed);

}  // namespace ardevo
