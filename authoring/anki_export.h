#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "authoring/csv_table.h"

namespace ardevo {

// A flash-card program's "notes in plain text" export: `#key:value` header lines, then one
// note a line, its fields split by the separator the header names (tab by default) and
// quoted as in a spreadsheet's CSV when they hold it.

struct AnkiExport {
    char separator = '\t';
    bool html = true;  // fields are HTML; without an #html: line they are taken as HTML
    std::vector<std::string> columnNames;  // from #columns:, in column order
    // 1-based columns that hold no note field: note type, deck, tags, note id.
    std::vector<int> otherColumns;
    int deckColumn = 0;                       // 1-based; 0 when the export names none
    std::vector<std::string> ignoredHeaders;  // header keys that change nothing here
    // The fields as written: their HTML is made text with the rest of their markup, by whoever
    // knows which of them are answers.
    std::vector<CsvRow> rows;
};

struct AnkiRead {
    std::optional<AnkiExport> export_;
    int errorLine = 0;
    std::string error;
};

// Whether the text starts with the export's header lines (`#separator:tab`, `#html:true`...).
bool LooksLikeAnkiExport(std::string_view text);

AnkiRead ReadAnkiExport(std::string_view text);

}  // namespace ardevo
