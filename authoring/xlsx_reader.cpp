/*
 * Turns one worksheet of an Office Open XML workbook into a SheetRead. ReadXlsxSheet drives the
 * work: it follows the archive's relationships to the workbook, picks a sheet, loads the shared
 * strings and date formats, then hands the sheet's XML to ReadXlsxWorksheet. The strings and
 * formats must come first, because cells refer to them by index. Errors travel as text in the
 * result, and the first one ends the read. The worksheet reader works out each cell's place and
 * text and passes both to a SheetBuilder, whose Finish makes the result.
 */
#include "authoring/xlsx_reader.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <pugixml.hpp>

#include "authoring/sheet_dates.h"
#include "files/code_page.h"
#include "files/zip_archive.h"

namespace ardevo {

namespace {

using namespace sheet_detail;

// The size is compared first, because the subtraction would wrap around for a text shorter than
// the ending and substr would then throw.
bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// A rich text's runs joined; its phonetic guides are not its text. Characters XML cannot
// carry are written _xHHHH_.
std::string RichText(const pugi::xml_node& node) {
    // The runs are joined before any escape is decoded, so an escape split between two runs is
    // still recognised.
    std::string raw;
    for (const auto& child : node.children()) {
        const auto name = LocalName(child.name());
        if (name == "t") {
            raw += child.text().get();
        } else if (name == "r") {
            raw += Child(child, "t").text().get();
        }
    }
    // One pass, so decoded characters are never looked at again. "_x000A_" becomes a line feed,
    // while "_x005F_x000A_" becomes the literal "_x000A_": the first seven characters give "_",
    // and what follows no longer starts with an underscore.
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        unsigned value = 0;
        if (raw[i] == '_' && i + 6 < raw.size() && raw[i + 1] == 'x' && raw[i + 6] == '_') {
            const auto [end, error] =
                std::from_chars(raw.data() + i + 2, raw.data() + i + 6, value, 16);
            // All four characters must be hex digits. For something like "_x12G4_" the parse stops
            // early, and the underscore is copied as ordinary text.
            if (error == std::errc() && end == raw.data() + i + 6) {
                out += EncodeUtf8(value);
                // Together with the loop's own step this passes the seven characters of the
                // escape.
                i += 6;
                continue;
            }
        }
        out.push_back(raw[i]);
    }
    return out;
}

// "B12" -> column 2, row 12; nullopt for anything else.
struct CellPlace {
    // Both count from 1, which leaves 0 free to mean that no letter or no valid row was read.
    std::uint32_t column = 0, row = 0;
};
// The letters are read as a base-26 number whose digits run from 1 to 26: "AB7" gives 1 * 26 + 2 =
// 28 for the column and 7 for the row. Lower-case letters, "$" signs, a missing part and row 0 all
// give nullopt.
std::optional<CellPlace> ParseReference(std::string_view ref) {
    CellPlace place;
    std::size_t i = 0;
    // At most four letters are taken, so the column cannot overflow. A fifth letter is left among
    // the digits and makes their parse fail.
    for (; i < ref.size() && ref[i] >= 'A' && ref[i] <= 'Z' && i < 4; ++i)
        place.column = place.column * 26 + static_cast<std::uint32_t>(ref[i] - 'A' + 1);
    std::string_view digits = ref.substr(i);
    // Eight digits at most keep the row within 32 bits.
    if (place.column == 0 || digits.empty() || digits.size() > 8)
        return std::nullopt;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), place.row);
    if (error != std::errc() || end != digits.data() + digits.size() || place.row == 0)
        return std::nullopt;
    return place;
}

// As a spreadsheet shows a number in its general format: 15 significant digits at most.
std::string NumberText(const std::string& value) {
    // Text that is not wholly a number, or is out of a double's range, comes back unchanged.
    // Otherwise rounding to 15 digits hides binary noise: "0.30000000000000004" becomes "0.3".
    double number = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (error != std::errc() || end != value.data() + value.size())
        return value;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.15g", number);
    return buffer;
}

// A part's relationships: id -> the member it names, made absolute from the part's folder.
std::map<std::string, std::pair<std::string, std::string>> Relationships(ZipArchive& archive,
                                                                         const std::string& part,
                                                                         std::string& error) {
    // Each value is a pair: the relationship's type first, then the member's path. Both error
    // returns come before anything is filled in, so a failed call gives an empty map.
    std::map<std::string, std::pair<std::string, std::string>> out;
    // The relationships of "xl/workbook.xml" are in "xl/_rels/workbook.xml.rels". An empty part
    // name gives "_rels/.rels", the relationships of the whole package.
    const auto slash = part.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : part.substr(0, slash + 1);
    const std::string member = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    const auto read = archive.Read(member);
    if (!read.found || !read.ok()) {
        error = read.error;
        return out;
    }
    pugi::xml_document document;
    error = ParseSheetXml(member, read.bytes, document);
    if (!error.empty())
        return out;
    for (const auto& relation : Child(document, "Relationships").children()) {
        const char* id = AttributeValue(relation, "Id");
        const char* type = AttributeValue(relation, "Type");
        const char* target = AttributeValue(relation, "Target");
        if (!id || !type || !target)
            continue;
        // A target with a leading slash counts from the archive's root, and the slash is dropped
        // because the resolved paths carry none. Any other target counts from the part's folder:
        // from "xl/", "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
        std::string path = target[0] == '/' ? std::string(target + 1) : folder + target;
        // Resolve "../" the way a path inside the archive does.
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (start <= path.size()) {
            // When no slash is left, find gives npos and min turns it into the path's length. The
            // last piece is then taken and start moves past the end, which stops the loop.
            const auto end = std::min(path.find('/', start), path.size());
            const std::string piece = path.substr(start, end - start);
            // A ".." takes back the piece before it, so "xl/../a.xml" resolves to "a.xml". At the
            // root there is nothing to take back and it is ignored.
            if (piece == "..") {
                if (!parts.empty())
                    parts.pop_back();
            } else if (!piece.empty() && piece != ".") {
                parts.push_back(piece);
            }
            start = end + 1;
        }
        std::string resolved;
        for (const auto& piece : parts)
            resolved += (resolved.empty() ? "" : "/") + piece;
        out[id] = {type, resolved};
    }
    return out;
}

}  // namespace

// Cells name a string by its position, so every "si" adds an entry even when its text is empty.
// Skipping one would shift all the strings after it.
SharedStringsRead ReadXlsxSharedStrings(const std::string& member, const std::string& xml) {
    SharedStringsRead read;
    pugi::xml_document document;
    read.error = ParseSheetXml(member, xml, document);
    if (!read.error.empty())
        return read;
    for (const auto& item : Child(document, "sst").children()) {
        if (LocalName(item.name()) == "si")
            read.strings.push_back(RichText(item));
    }
    return read;
}

DateFormats ReadXlsxDateFormats(const std::string& xml) {
    DateFormats formats;
    pugi::xml_document document;
    // Styles that cannot be read leave every number a number.
    if (!ParseSheetXml("styles", xml, document).empty())
        return formats;
    const auto styleSheet = Child(document, "styleSheet");
    // The workbook's own format codes by id. They are looked up before the built-in ones, so a
    // code defined here wins over a built-in code with the same id.
    std::map<int, std::string> custom;
    for (const auto& format : Child(styleSheet, "numFmts").children()) {
        const char* id = AttributeValue(format, "numFmtId");
        const char* code = AttributeValue(format, "formatCode");
        if (id && code)
            custom[std::atoi(id)] = code;
    }
    for (const auto& style : Child(styleSheet, "cellXfs").children()) {
        if (LocalName(style.name()) != "xf")
            continue;
        const char* idText = AttributeValue(style, "numFmtId");
        const int id = idText ? std::atoi(idText) : 0;
        const auto found = custom.find(id);
        std::string code = found != custom.end() ? found->second : BuiltinDateFormat(id);
        // A cell's "s" attribute is a position in this list, so a style that is no date still gets
        // an entry. The empty string marks it as a plain number.
        formats.byStyle.push_back(IsDateFormat(code) ? code : std::string());
    }
    return formats;
}

SheetRead ReadXlsxWorksheet(const std::string& member, const std::string& xml,
                            const std::vector<std::string>& sharedStrings,
                            const DateFormats& dates) {
    SheetRead read;
    pugi::xml_document document;
    read.error = ParseSheetXml(member, xml, document);
    if (!read.ok())
        return read;
    const auto worksheet = Child(document, "worksheet");
    SheetBuilder builder;
    // The last row's number, kept between rows. After a row with r="5", a row without "r" is row
    // 6.
    std::uint32_t rowNumber = 0;
    for (const auto& row : Child(worksheet, "sheetData").children()) {
        if (LocalName(row.name()) != "row")
            continue;
        // Rows and cells may leave out their places: each then follows the one before.
        std::uint32_t given = 0;
        const char* r = AttributeValue(row, "r");
        if (r && std::from_chars(r, r + std::strlen(r), given).ec == std::errc() && given > 0) {
            rowNumber = given;
        } else {
            ++rowNumber;
        }
        std::uint32_t column = 0;
        for (const auto& cell : row.children()) {
            if (LocalName(cell.name()) != "c")
                continue;
            const char* ref = AttributeValue(cell, "r");
            const auto place = ref ? ParseReference(ref) : std::nullopt;
            // A cell's own reference wins over the counted place, for the row as well as the
            // column. After "D2", a cell without a reference lands in column 5.
            column = place ? place->column : column + 1;
            const std::uint32_t at = place ? place->row : rowNumber;
            const char* typeValue = AttributeValue(cell, "t");
            // A cell without a type holds a number.
            const std::string_view type = typeValue ? typeValue : "n";
            const std::string value = Child(cell, "v").text().get();
            std::string text;
            if (type == "s") {
                std::size_t index = 0;
                const auto [end, error] =
                    std::from_chars(value.data(), value.data() + value.size(), index);
                // The whole value must be an index below the number of strings: with 3 strings, 0
                // to 2 are accepted. An empty value fails too, and the error ends the read instead
                // of leaving a blank cell.
                if (error != std::errc() || end != value.data() + value.size() ||
                    index >= sharedStrings.size()) {
                    // The row is clamped before the cast because a row's "r" can be as high as
                    // 4294967295, more than an int holds.
                    read.errorLine = static_cast<int>(std::min(at, SheetMaxRows));
                    read.error = member + ": cell " + (ref ? std::string(ref) : "") +
                                 " names shared string \"" + value + "\" of " +
                                 std::to_string(sharedStrings.size());
                    return read;
                }
                text = sharedStrings[index];
            } else if (type == "inlineStr") {
                text = RichText(Child(cell, "is"));
            } else if (type == "b") {
                text = value == "1" ? "TRUE" : value == "0" ? "FALSE" : value;
            } else if (type == "n") {
                text = value.empty() ? value : NumberText(value);
                const char* styleText = AttributeValue(cell, "s");
                // A cell without a style uses style 0. A negative number turns into a huge size_t,
                // which the bounds check below rejects.
                const auto style = styleText ? static_cast<std::size_t>(std::atoi(styleText)) : 0;
                double serial = 0;
                // The number's text is already set and stays when the style is no date, the value
                // does not parse or DateText gives nothing. A blank cell with a date style
                // therefore stays blank.
                if (style < dates.byStyle.size() && !dates.byStyle[style].empty() &&
                    std::from_chars(value.data(), value.data() + value.size(), serial).ec ==
                        std::errc()) {
                    text = DateText(serial, dates.byStyle[style], dates.from1904).value_or(text);
                }
            } else {
                text = value;  // str (a formula's text), e (an error's code), d (an ISO date)
            }
            if (!builder.Add(at, column, std::move(text))) {
                read.error = member + ": the sheet makes more than " +
                             std::to_string(SheetMaxCells) + " cells";
                return read;
            }
        }
    }
    // A merge passes on its top left cell and its last row, but not its last column: "B2:C4" calls
    // Merge(2, 2, 4). Ranges without a colon or with an unreadable corner are skipped.
    for (const auto& merge : Child(worksheet, "mergeCells").children()) {
        const std::string ref = AttributeValue(merge, "ref") ? AttributeValue(merge, "ref") : "";
        const auto colon = ref.find(':');
        if (colon == std::string::npos)
            continue;
        const auto first = ParseReference(std::string_view(ref).substr(0, colon));
        const auto last = ParseReference(std::string_view(ref).substr(colon + 1));
        if (first && last)
            builder.Merge(first->row, first->column, last->row);
    }
    return builder.Finish();
}

SheetRead ReadXlsxSheet(ZipArchive& archive, const std::optional<std::string>& sheet) {
    SheetRead read;
    // The usual place, kept when no relationship names the workbook.
    std::string workbook = "xl/workbook.xml";
    for (const auto& [id, relation] : Relationships(archive, "", read.error)) {
        // Only the end of the type is compared, since the address before it differs between the
        // standard's transitional and strict forms.
        if (EndsWith(relation.first, "/officeDocument"))
            workbook = relation.second;
    }
    if (!read.ok())
        return read;
    const auto workbookRead = archive.Read(workbook);
    if (!workbookRead.ok()) {
        read.error = workbookRead.found
                         ? workbookRead.error
                         : "not an Office Open XML workbook: the archive has no " + workbook;
        return read;
    }
    pugi::xml_document document;
    read.error = ParseSheetXml(workbook, workbookRead.bytes, document);
    if (!read.ok())
        return read;
    const auto relations = Relationships(archive, workbook, read.error);
    if (!read.ok())
        return read;

    // The first sheet shown, unless one is named.
    std::vector<std::string> names;
    std::string chosenId;
    for (const auto& entry : Child(Child(document, "workbook"), "sheets").children()) {
        if (LocalName(entry.name()) != "sheet")
            continue;
        const char* name = AttributeValue(entry, "name");
        const char* id = AttributeValue(entry, "id");
        const char* state = AttributeValue(entry, "state");
        // Hidden sheets are listed as well, so the error for an unknown name can show every sheet
        // there is.
        names.emplace_back(name ? name : "");
        const bool hidden = state && std::string_view(state) != "visible";
        // A sheet asked for by name is taken even when hidden; without a name, hidden ones are
        // passed over. The test for an empty chosenId makes the first match win when names repeat.
        if (chosenId.empty() && id && (sheet ? names.back() == *sheet : !hidden)) {
            chosenId = id;
            read.sheetName = names.back();
        }
    }
    read.sheetNames = names;
    const auto target = relations.find(chosenId);
    if (chosenId.empty() || target == relations.end()) {
        read.error = sheet ? "--sheet \"" + *sheet + "\": no sheet has that name; the sheets are " +
                                 QuotedList(names)
                           : "the workbook holds no sheet";
        return read;
    }

    std::vector<std::string> sharedStrings;
    for (const auto& [id, relation] : relations) {
        if (!EndsWith(relation.first, "/sharedStrings"))
            continue;
        const auto strings = archive.Read(relation.second);
        if (!strings.ok()) {
            // A workbook may do without the shared strings member, so its absence is no error
            // here. The list stays empty, and a cell that refers to it is reported by the
            // worksheet reader.
            read.error = strings.found ? strings.error : "";
            if (!read.ok())
                return read;
            continue;
        }
        auto parsed = ReadXlsxSharedStrings(relation.second, strings.bytes);
        if (!parsed.error.empty()) {
            read.error = parsed.error;
            return read;
        }
        sharedStrings = std::move(parsed.strings);
    }
    DateFormats dates;
    for (const auto& [id, relation] : relations) {
        if (!EndsWith(relation.first, "/styles"))
            continue;
        const auto styles = archive.Read(relation.second);
        // Styles that are present but cannot be read from the archive stop the import, whereas
        // styles whose XML does not parse only cost the dates their format.
        if (styles.found && !styles.ok()) {
            read.error = styles.error;
            return read;
        }
        dates = ReadXlsxDateFormats(styles.bytes);
    }
    const auto properties = Child(Child(document, "workbook"), "workbookPr");
    const char* from1904 = AttributeValue(properties, "date1904");
    // Set after the styles are read, because assigning their result to dates would overwrite it.
    // The flag tells DateText which day the serial numbers count from.
    dates.from1904 =
        from1904 && (std::string_view(from1904) == "1" || std::string_view(from1904) == "true");
    const auto sheetRead = archive.Read(target->second.second);
    if (!sheetRead.ok()) {
        read.error = sheetRead.found ? sheetRead.error
                                     : "the workbook's sheet " + target->second.second +
                                           " is missing from the archive";
        return read;
    }
    // The worksheet reader returns a fresh SheetRead that knows nothing of the workbook, so the
    // chosen name is put aside here and restored after the assignment, even when that read failed.
    std::string sheetName = std::move(read.sheetName);
    read = ReadXlsxWorksheet(target->second.second, sheetRead.bytes, sharedStrings, dates);
    read.sheetName = std::move(sheetName);
    read.sheetNames = std::move(names);
    return read;
}

}  // namespace ardevo
