#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "files/byte_coding.h"

namespace ardevo {

// A quiz handed out as one file: a zip archive of the quiz file and its companions, each under
// the name it has beside the quiz file — NAME.INW, the DATA.INT and DATA.DIC its data name
// names (DATA may name a folder: donnees/pays), and NAME.CFG when the quiz has one. Never a
// ranking list nor anything of a learner's.

// The bundle's extension, the one name a learner double-clicks.
inline constexpr std::string_view QuizBundleExtension = ".ardevo";

// Whether `fileName` ends in the bundle's extension, in any case of its letters.
bool HasQuizBundleExtension(std::string_view fileName);

struct QuizBundleMember {
    std::string name;  // plain file names joined by '/', UTF-8
    Bytes bytes;
    bool operator==(const QuizBundleMember&) const = default;
};

struct QuizBundle {
    std::string quizName;                   // NAME of NAME.INW
    std::vector<QuizBundleMember> members;  // the quiz file first
};

struct QuizBundleRead {
    QuizBundle bundle;
    // Why it is refused, in French, "%s" standing for the bundle (FormatWithPaths); empty when
    // it is a bundle of a quiz whose file reads.
    std::string error;
    bool ok() const { return error.empty(); }
};

// Reads a bundle from any bytes. Refused: no zip archive; a member with a name that could leave
// its folder (absolute, `..`, '\', a drive, a leading dot, a control character) or that is no
// plain file (a link, a folder); two members of one name (ignoring case); any member
// that is not the quiz file, its index, dictionary or configuration; a missing quiz file, index
// or dictionary; a member past the zip reader's limits; a quiz file that does not read.
QuizBundleRead ReadQuizBundle(ByteSpan bytes);

// The archive of `members` (the quiz file first, then its companions), deflated, every date
// the same, so that the same quiz makes the same bytes. Empty when the archive cannot be made.
Bytes WriteQuizBundle(const std::vector<QuizBundleMember>& members);

}  // namespace ardevo
