#pragma once

#include "authoring/quiz_source.h"

namespace ardevo {

// A quiz's settings are its source without the items: what the settings form shows and what
// one step of the editor's undo list keeps, so that a change of title never copies the items.

// A copy of the source without its items.
QuizSource SettingsOf(const QuizSource& source);

// Every setting of `settings` copied into `to`; the items of `to`, its paths and the names of
// its files stay.
void ApplySettings(const QuizSource& settings, QuizSource& to);

}  // namespace ardevo
