#pragma once

#include <optional>
#include <string>

#include "authoring/spreadsheet_table.h"

namespace ardevo {

class ZipArchive;

// An OpenDocument spreadsheet's sheet: each cell's text as the spreadsheet shows it (its
// paragraphs joined by a space), or its value when it has no text; repeated rows and columns
// expanded; merged cells as SheetBuilder::Merge says.
SheetRead ReadOdsSheet(ZipArchive& archive, const std::optional<std::string>& sheet);

// The same from the archive's content.xml alone.
SheetRead ReadOdsContent(const std::string& contentXml, const std::optional<std::string>& sheet);

}  // namespace ardevo
