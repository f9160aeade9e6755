#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace ardevo {

// A rectangular range of cells as spreadsheets put it on the clipboard: rows ended by a line
// break, cells separated by tabs, a cell that holds a tab, a line break or a quote written
// between quotes with its quotes doubled.
using ClipboardTable = std::vector<std::vector<std::string>>;

// The cells of clipboard text. \r\n ends a row as \n does, and the line break after the last
// row ends it rather than starting an empty one. Rows may differ in length; a quote that opens
// a cell and never closes takes the rest of the text.
ClipboardTable ReadClipboardTable(std::string_view text);

// The text of `table`, each row ended by \n.
std::string WriteClipboardTable(const ClipboardTable& table);

}  // namespace ardevo
