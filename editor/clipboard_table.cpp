/*
 * Converts between clipboard text and rows of cells. The reader walks the text once, gathering
 * characters into a cell, cells into a row and rows into the table; the writer quotes only the
 * cells that would otherwise be split or misread.
 */
#include "editor/clipboard_table.h"

namespace ardevo {

ClipboardTable ReadClipboardTable(std::string_view text) {
    ClipboardTable table;
    std::vector<std::string> row;
    std::string cell;
    std::size_t i = 0;
    bool cellStarted = false;
    const auto endCell = [&] {
        row.push_back(std::move(cell));
        // A moved-from string has no guaranteed content, so it is emptied before the next cell.
        cell.clear();
        cellStarted = false;
    };
    const auto endRow = [&] {
        endCell();
        table.push_back(std::move(row));
        row.clear();
    };
    while (i < text.size()) {
        const char c = text[i];
        // A quote is special only as a cell's first character: in 5"x it is ordinary text.
        if (!cellStarted && c == '"') {
            // A quoted cell: up to the quote that is not doubled.
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cell += text[i++];
            }
            // Set even when the quotes held nothing, so that a lone "" at the end still makes a
            // row. Characters after the closing quote join the same cell.
            cellStarted = true;
            continue;
        }
        if (c == '\t') {
            endCell();
            ++i;
        } else if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            i += c == '\r' ? 2 : 1;
            endRow();
        } else {
            cell += c;
            cellStarted = true;
            ++i;
        }
    }
    // Text that does not end in a line break still ends its last row.
    if (cellStarted || !row.empty())
        endRow();
    return table;
}

namespace {

// For example, a"b becomes "a""b".
std::string Quoted(const std::string& cell) {
    if (cell.find_first_of("\t\r\n\"") == std::string::npos)
        return cell;
    std::string out = "\"";
    for (const char c : cell) {
        if (c == '"')
            out += '"';
        out += c;
    }
    return out + '"';
}

}  // namespace

std::string WriteClipboardTable(const ClipboardTable& table) {
    std::string out;
    for (const auto& row : table) {
        for (std::size_t i = 0; i < row.size(); ++i)
            out += (i ? "\t" : "") + Quoted(row[i]);
        out += '\n';
    }
    return out;
}

}  // namespace ardevo
