#pragma once

#include "sheets/sheet_source.h"

namespace ardevo {

class GestoreFile;

// The items of the session's quiz as its sheets print them: the asked columns, question first,
// named as the drill labels them, every item with its level, texts in UTF-8.
SheetSource SheetSourceFromSession(const GestoreFile& session);

}  // namespace ardevo
