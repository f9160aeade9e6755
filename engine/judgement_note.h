#pragma once

#include <string>
#include <string_view>

#include "engine/answer_judgement.h"

namespace ardevo {

// What the panel says of a tolerated answer, UTF-8, quoting the right one: "Juste, mais
// attention aux accents : « été »". Empty for a kind that was not tolerated (None).
std::string ToleratedNote(MistakeKind kind, std::string_view expected);

}  // namespace ardevo
