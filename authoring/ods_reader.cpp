/*
 * Turns the XML of an OpenDocument spreadsheet into a table of texts. The archive reader hands its
 * content member to the XML reader, which picks one sheet by name, or the first, and walks its
 * rows. Repeat counts are expanded on the way, and each cell with text goes to a SheetBuilder,
 * whose Finish() gives the result. Problems come back as the error text of the SheetRead, together
 * with the sheet names once the XML has been parsed and no sheet was chosen.
 */
#include "authoring/ods_reader.h"

#include <charconv>
#include <pugixml.hpp>
#include <vector>

#include "files/zip_archive.h"

namespace ardevo {

namespace {

using namespace sheet_detail;

constexpr const char* ContentMember = "content.xml";

// A repeat or span count; LibreOffice writes a million for the empty rows after the last.
std::uint32_t Count(const pugi::xml_node& node, std::string_view attribute) {
    const char* value = AttributeValue(node, attribute);
    if (!value)
        return 1;
    std::uint32_t n = 0;
    const std::string_view text(value);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    // The digits must fill the whole attribute: "12" gives 12, while "12x", "0", "-3" and a number
    // too large for 32 bits all count as 1.
    if (error != std::errc() || end != text.data() + text.size() || n < 1)
        return 1;
    // Column repeats and spans get the same cap as rows; AddCells does the finer check against the
    // last column.
    return std::min(n, SheetMaxRows);
}

// The text of a paragraph, its spans and links included; notes are not the cell's text.
void AppendParagraph(const pugi::xml_node& node, std::string& out) {
    for (const auto& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
            continue;
        }
        if (child.type() != pugi::node_element)
            continue;
        const auto name = LocalName(child.name());
        // The cap of 1000 keeps a huge count in a single element from blowing up the text.
        if (name == "s") {
            // Runs of spaces are written as one element with their count.
            out.append(std::min<std::uint32_t>(Count(child, "c"), 1000), ' ');
        } else if (name == "tab") {
            out.push_back('\t');
        } else if (name == "line-break") {
            out.push_back(' ');
        } else if (name != "note" && name != "annotation" && name != "ruby-text") {
            // Elements not named above are entered, so text nested at greater depth in spans is
            // kept in reading order.
            AppendParagraph(child, out);
        }
    }
}

std::string CellText(const pugi::xml_node& cell) {
    std::string text;
    // Kept apart from whether the text is empty: a cell whose one paragraph is empty gives an
    // empty text, not its value attribute, and an empty first paragraph still gets its joining
    // blank.
    bool paragraphs = false;
    for (const auto& child : cell.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const auto name = LocalName(child.name());
        if (name == "p" || name == "h") {
            if (paragraphs)
                text.push_back(' ');
            paragraphs = true;
            AppendParagraph(child, text);
        }
    }
    if (paragraphs)
        return text;
    // A cell written without its shown text still has its value.
    for (const char* attribute :
         {"string-value", "value", "date-value", "time-value", "boolean-value"}) {
        // The first attribute present wins, so the order of the list is the order of preference.
        if (const char* value = AttributeValue(cell, attribute))
            return value;
    }
    return {};
}

// Reads one table, once: the row number and the builder carry on from row to row and are not
// reset. An error set deep in a row ends the loops above it, since they test error_ before going
// on.
class OdsTable {
public:
    explicit OdsTable(const pugi::xml_node& table) : table_(table) {}

    SheetRead Read() {
        ReadRows(table_);
        if (!error_.empty()) {
            SheetRead read;
            read.error = error_;
            return read;
        }
        return builder_.Finish();
    }

private:
    // Rows may sit in groups, header rows and row sets, each of them nested.
    void ReadRows(const pugi::xml_node& parent) {
        for (const auto& child : parent.children()) {
            if (!error_.empty())
                return;
            const auto name = LocalName(child.name());
            if (name == "table-row") {
                ReadRow(child);
            } else if (name == "table-row-group" || name == "table-header-rows" ||
                       name == "table-rows") {
                // The nested call shares row_, so rows inside a group continue the sheet's
                // numbering.
                ReadRows(child);
            }
        }
    }

    // A row's cells, read once however often the row repeats.
    struct Cell {
        std::string text;  // empty for an empty or a covered cell
        std::uint32_t repeated = 1;
        std::uint32_t rowsSpanned = 1;
    };

    void ReadRow(const pugi::xml_node& row) {
        const std::uint32_t repeated = Count(row, "number-rows-repeated");
        std::vector<Cell> cells;
        bool anyText = false;
        for (const auto& cell : row.children()) {
            const auto name = LocalName(cell.name());
            if (name != "table-cell" && name != "covered-table-cell")
                continue;
            // A covered cell gives up its text but keeps its repeat count, so that the cells after
            // it stay in their own columns.
            Cell read{name == "table-cell" ? CellText(cell) : std::string(),
                      Count(cell, "number-columns-repeated"), Count(cell, "number-rows-spanned")};
            anyText = anyText || !read.text.empty();
            cells.push_back(std::move(read));
        }
        // Empty rows repeated to the sheet's end make nothing.
        if (!anyText) {
            // The row number still has to move on: after text in row 1 and three empty rows, the
            // next text belongs to row 5.
            row_ += repeated;
            return;
        }
        for (std::uint32_t r = 0; r < repeated && error_.empty(); ++r) {
            // Rows past the limit are dropped without an error.
            if (++row_ > SheetMaxRows)
                return;
            AddCells(cells);
        }
    }

    void AddCells(const std::vector<Cell>& cells) {
        const auto row = static_cast<std::uint32_t>(row_);
        // The last column passed, from 0 before the first cell. It is 64 bits wide because many
        // capped repeats may add up.
        std::uint64_t column = 0;
        for (const Cell& cell : cells) {
            if (cell.text.empty()) {
                column += cell.repeated;
                continue;
            }
            // The merge is announced before the cell itself is added, while column still names the
            // one before it. A cell in row 5 spanning 3 rows reaches row 5 + 3 - 1 = 7.
            if (cell.rowsSpanned > 1 && column < SheetMaxColumns) {
                builder_.Merge(row, static_cast<std::uint32_t>(column + 1),
                               static_cast<std::uint32_t>(std::min<std::uint64_t>(
                                   row_ + cell.rowsSpanned - 1, SheetMaxRows)));
            }
            for (std::uint32_t c = 0; c < cell.repeated; ++c) {
                if (++column > SheetMaxColumns) {
                    // Counts the cell at hand and the repeats after it: with one column free and a
                    // repeat of 4, the second cell fails at c = 1 and 3 are left out.
                    builder_.LeaveOut(cell.repeated - c);
                    break;
                }
                if (!builder_.Add(row, static_cast<std::uint32_t>(column), cell.text)) {
                    error_ = "the sheet's repeated cells make more than " +
                             std::to_string(SheetMaxCells) + " cells";
                    return;
                }
            }
        }
    }

    pugi::xml_node table_;
    SheetBuilder builder_;
    std::uint64_t row_ = 0;  // the last row read, from 1
    std::string error_;
};

}  // namespace

SheetRead ReadOdsContent(const std::string& contentXml, const std::optional<std::string>& sheet) {
    SheetRead read;
    pugi::xml_document document;
    read.error = ParseSheetXml(ContentMember, contentXml, document);
    if (!read.ok())
        return read;
    const auto spreadsheet =
        Child(Child(Child(document, "document-content"), "body"), "spreadsheet");
    std::vector<std::string> names;
    pugi::xml_node chosen;
    std::string chosenName;
    for (const auto& table : spreadsheet.children()) {
        if (LocalName(table.name()) != "table")
            continue;
        const char* name = AttributeValue(table, "name");
        // The names go on being collected after the sheet is chosen, because the result lists them
        // all. Of two sheets with the same name, the first is taken.
        names.emplace_back(name ? name : "");
        if (!chosen && (!sheet || names.back() == *sheet)) {
            chosen = table;
            chosenName = names.back();
        }
    }
    if (chosen) {
        auto out = OdsTable(chosen).Read();
        out.sheetName = std::move(chosenName);
        out.sheetNames = std::move(names);
        return out;
    }
    read.sheetNames = names;
    if (sheet) {
        read.error = "--sheet \"" + *sheet + "\": no sheet has that name; the sheets are " +
                     QuotedList(names);
    } else {
        read.error = "the spreadsheet holds no sheet";
    }
    return read;
}

SheetRead ReadOdsSheet(ZipArchive& archive, const std::optional<std::string>& sheet) {
    const auto content = archive.Read(ContentMember);
    if (!content.ok()) {
        SheetRead read;
        // A member that is absent means the archive is some other kind of file; one that is there
        // but cannot be read reports the archive's own error.
        read.error = content.found ? content.error
                                   : "not an OpenDocument spreadsheet: the archive has no " +
                                         std::string(ContentMember);
        return read;
    }
    return ReadOdsContent(content.bytes, sheet);
}

}  // namespace ardevo
