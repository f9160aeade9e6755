#pragma once

#include <optional>
#include <string>

#include "authoring/quiz_source.h"
#include "files/quiz_format.h"

namespace ardevo {

// Which format a source is built in, and why, for the one line ardevo-make says.
struct FormatChoice {
    QuizFormat format = QuizFormat::CodePage;
    std::string reason;
    // The texts need the Unicode format, which was not chosen: the first format's builder then
    // refuses what its code pages lack, with --transliterate's advice.
    bool unicodeNeeded = false;
};

// Whether a source whose texts the code pages lack is built in the Unicode format without
// being asked to. Not yet: until the program opens Unicode quizzes, such a quiz would be
// refused by it, so the author is told what the code pages lack and asked to choose.
inline constexpr bool kUnicodeChosenByTheTexts = false;

// The first format whenever every text fits the code pages of the files that keep it, so that
// such a source builds the same bytes as it always has; the second (Unicode) when the source's
// format is "2.00", and for texts the code pages lack once kUnicodeChosenByTheTexts. `forced`
// (--format) overrides all.
FormatChoice ChooseFormat(const QuizSource& source, std::optional<QuizFormat> forced);

}  // namespace ardevo
