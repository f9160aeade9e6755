#pragma once

#include <optional>
#include <vector>

#include "files/quiz_bundle.h"

namespace ardevo {

class GestoreFile;

// The session's quiz as a bundle hands it out: the quiz file, its index and dictionary under
// the data name's path, its configuration if it has one; never the ranking list. Read from the
// disk as they lie; nothing when one of the quiz's own files cannot be read.
std::optional<std::vector<QuizBundleMember>> SessionBundleMembers(const GestoreFile& session);

}  // namespace ardevo
