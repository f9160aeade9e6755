#pragma once

#include "authoring/quiz_loader.h"
#include "sheets/sheet_source.h"

namespace ardevo {

// The items of a loaded quiz as its sheets print them: the asked columns, question first,
// named as ardevo-dump --csv names them, the texts in UTF-8 as the program shows them.
SheetSource SheetSourceFromQuiz(const LoadedQuiz& quiz);

}  // namespace ardevo
