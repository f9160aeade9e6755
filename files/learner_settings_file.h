#pragma once

#include <string>
#include <string_view>

namespace ardevo {

// What the program remembers of its learner between runs, in a file of its own in the
// desktop's configuration folder (never in a quiz's configuration file, whose format is fixed).
// The file is UTF-8 text, one `key=value` a line:
//
//   tolerate-capitals-accents=0|1   a mistake of capitals only or of accents only is right
//   tolerate-one-slip=0|1           one slip in an answer of five letters or more is right
//   last-name=TEXT                  the name given last, offered at the next start
//   record-history=0|1              the learner's answers are recorded in their history
//
// Lines starting with '#', unknown keys and values that are not understood are passed over,
// so that a damaged file gives the defaults for what it lost.
struct LearnerSettings {
    bool tolerateCapitalsAndAccents = false;
    bool tolerateOneSlip = false;
    std::string lastName;  // UTF-8 as read (any bytes but line breaks)
    bool recordHistory = true;

    bool operator==(const LearnerSettings&) const = default;
};

// A name longer than this is not a learner's name: it is cut there when read.
inline constexpr std::size_t kLearnerNameMaxBytes = 256;

LearnerSettings ParseLearnerSettings(std::string_view text);
std::string FormatLearnerSettings(const LearnerSettings& settings);

}  // namespace ardevo
