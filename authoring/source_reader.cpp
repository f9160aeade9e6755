/*
 * Reads a quiz source from its TOML text and its tab-separated items text into a QuizSource,
 * gathering diagnostics with their lines. ReadQuizSource takes both texts from disk and
 * ReadQuizSourceText takes them from the caller; both go through ReadSource. There the text is
 * checked for size and nesting before toml++ parses it, TomlReader then copies the known keys, and
 * the items come last, because the TOML text names their file. A failure up to the parse ends the
 * reading at once; later mistakes are collected together, and the values they concern keep their
 * defaults or are left out.
 */
#include "authoring/source_reader.h"

#include <functional>
#include <initializer_list>

// Parse failures are expected input here: the non-throwing interface returns them as values.
// Only this file includes toml++, so the setting is the same wherever it is used.
#define TOML_EXCEPTIONS 0
// Both settings must stand before the include, since toml++ reads them while it is being included.
#define TOML_HEADER_ONLY 1
#include <toml++/toml.h>

#include "authoring/plural.h"
#include "files/code_page.h"
#include "files/dimension_limits.h"
#include "files/file_access.h"
#include "files/index_file.h"

namespace ardevo {

namespace {

// The most a quiz's source needs, checked on the text before the TOML parser sees it: the
// parser recurses over nested values and dotted keys, and a source far beyond a quiz's needs
// would overflow its stack. A quiz's keys have at most three parts ("display.font.face") and
// its values nest two deep ("entries = [{ ... }]").
constexpr std::size_t TomlTextMaxBytes = 1 << 20;
// The items text is read line by line without recursion, so it may be far larger than the TOML
// text: 64 MiB against 1 MiB.
constexpr std::size_t ItemsTextMaxBytes = 64 << 20;
// Well above the two levels a quiz needs, because table headers count as well: [[name]] alone
// opens two levels.
constexpr int NestingMax = 8;
// A key of three parts has two dots, so eight leave ample room.
constexpr int DotsPerLineMax = 8;

// Begins with the verb, so that it serves both as a whole message and after a file's name.
std::string TooLarge(std::uintmax_t size, std::size_t maxBytes) {
    return "has " + std::to_string(size) + " bytes; a quiz source takes at most " +
           std::to_string(maxBytes);
}

// The text of a file; nothing when it cannot be read (a folder or an unreadable file is no
// text at all, not an empty one) or holds more than `maxBytes`, which `tooLarge` then says.
std::optional<std::string> ReadWholeText(const std::filesystem::path& path, std::size_t maxBytes,
                                         std::string& tooLarge) {
    if (const auto bytes = ReadWholeFile(path, maxBytes))
        return std::string(bytes->begin(), bytes->end());
    // The size is asked for only after the read failed, to tell a file that is too large from one
    // that cannot be read. The error code keeps file_size from throwing on a missing file;
    // `tooLarge` then stays empty and the caller words the message.
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > maxBytes)
        tooLarge = TooLarge(size, maxBytes);
    return std::nullopt;
}

// The first place where a TOML text goes beyond what a quiz source needs: counted outside
// strings and comments, the depth of brackets and braces, and the dots of each line (a key's
// dotted parts, a table header's, or a number's point: a quiz source has no fractions).
std::optional<Diagnostic> BeyondSourceLimits(const std::filesystem::path& path,
                                             std::string_view text) {
    int line = 1;
    int depth = 0;
    int dots = 0;
    // Gives a zero character past the end, so the look-ahead for quotes needs no bounds checks of
    // its own.
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : '\0'; };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            // The depth is kept across lines, since an array may span several; the dots are
            // counted anew.
            dots = 0;
        } else if (c == '#') {
            // Stops just before the line feed, so that the next pass counts the line.
            while (i + 1 < text.size() && text[i + 1] != '\n')
                ++i;
        } else if (c == '"' || c == '\'') {
            // Three quotes open a multiline string. An empty string "" has only two, so it is
            // taken as a single-line one and its second quote closes it at once.
            const bool multiline = at(i + 1) == c && at(i + 2) == c;
            i += multiline ? 3 : 1;
            for (; i < text.size(); ++i) {
                // A backslash escapes only in double-quoted strings; in single-quoted ones it is
                // an ordinary character. The escaped character is skipped, so \" does not close
                // the string, and an escaped line end is still counted as a line.
                if (c == '"' && text[i] == '\\') {
                    line += at(i + 1) == '\n' ? 1 : 0;
                    ++i;
                } else if (text[i] == '\n') {
                    ++line;
                    // A single-line string cannot cross a line end. The scan goes on after it and
                    // leaves the syntax error to the parser.
                    if (!multiline)
                        break;
                } else if (text[i] == c && (!multiline || (at(i + 1) == c && at(i + 2) == c))) {
                    // A closing run may be up to five quotes long; the last three close it.
                    while (multiline && at(i + 3) == c)
                        ++i;
                    // Moves to the last closing quote, and the outer loop then steps past it. With
                    // five quotes the loop above advances two places, then these two reach the
                    // fifth.
                    i += multiline ? 2 : 0;
                    break;
                }
            }
        } else if (c == '[' || c == '{') {
            // Brackets and braces share one depth, so arrays within inline tables add up.
            if (++depth > NestingMax) {
                return Diagnostic{path, line,
                                  "values nested more than " + std::to_string(NestingMax) +
                                      " deep; a quiz source nests them at most two deep"};
            }
        } else if (c == ']' || c == '}') {
            // Kept at 0 or more: a stray closing bracket must not buy extra depth for the brackets
            // after it.
            depth = std::max(depth - 1, 0);
        } else if (c == '.' && ++dots > DotsPerLineMax) {
            return Diagnostic{path, line,
                              "more than " + std::to_string(DotsPerLineMax) +
                                  " dots in one line; a quiz source's dotted keys have at "
                                  "most three parts"};
        }
    }
    // The text is within the limits, which does not make it valid TOML; the parser decides that.
    return std::nullopt;
}

// The names carry their article, to fit after "expected" and "found" in OfType's message.
std::string TypeName(toml::node_type type) {
    switch (type) {
        case toml::node_type::string:
            return "a string";
        case toml::node_type::integer:
            return "an integer";
        case toml::node_type::floating_point:
            return "a floating-point number";
        case toml::node_type::boolean:
            return "a boolean";
        case toml::node_type::date:
            return "a date";
        case toml::node_type::time:
            return "a time";
        case toml::node_type::date_time:
            return "a date-time";
        case toml::node_type::array:
            return "an array";
        case toml::node_type::table:
            return "a table";
        case toml::node_type::none:
            break;
    }
    return "nothing";
}

// Top-level keys have an empty prefix and get no leading dot: "title", but "display.font" with a
// prefix.
std::string Joined(std::string_view prefix, std::string_view key) {
    return prefix.empty() ? std::string(key) : std::string(prefix) + "." + std::string(key);
}

// The LOGFONT fields by the names a source gives them.
struct WordField {
    std::string_view key;
    // Points to the field within any LogFont, so that one loop in ReadFont can fill fields of the
    // same width.
    std::int16_t LogFont::*member;
};
// As WordField, for the fields of one unsigned byte, which ReadFont limits to 0 to 255.
struct ByteField {
    std::string_view key;
    std::uint8_t LogFont::*member;
};
// A new row here or in FontBytes also needs its key in ReadFont's list of known keys, or the key
// would be read and still be reported as unknown.
constexpr WordField FontWords[] = {
    {"height", &LogFont::lfHeight},         {"width", &LogFont::lfWidth},
    {"escapement", &LogFont::lfEscapement}, {"orientation", &LogFont::lfOrientation},
    {"weight", &LogFont::lfWeight},
};
constexpr ByteField FontBytes[] = {
    {"italic", &LogFont::lfItalic},
    {"underline", &LogFont::lfUnderline},
    {"strikeout", &LogFont::lfStrikeOut},
    {"charset", &LogFont::lfCharSet},
    {"out_precision", &LogFont::lfOutPrecision},
    {"clip_precision", &LogFont::lfClipPrecision},
    {"quality", &LogFont::lfQuality},
    {"pitch_and_family", &LogFont::lfPitchAndFamily},
};

// Copies a parsed table into the source, key by key. It keeps references to the source and the
// diagnostics and views into the text, so all three must outlive it. The helpers report a wrong
// value and return nothing, and their callers then leave the target as it was. Read appends to the
// lists, so it is meant for one call on a fresh source.
class TomlReader {
public:
    TomlReader(QuizSource& source, Diagnostics& diagnostics, std::string_view text)
        : source_(source), diagnostics_(diagnostics) {
        std::size_t start = 0;
        // Keeps each line for TextColumn. The condition includes the end itself, so a text that
        // ends with a line feed gives a last empty line, and an empty text gives one line.
        while (start <= text.size()) {
            const auto end = text.find('\n', start);
            lines_.push_back(text.substr(
                start, end == std::string_view::npos ? text.size() - start : end - start));
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
    }

    void Read(const toml::table& root);

private:
    // Takes the path from the source, so tomlPath must be set before anything is read.
    void Error(int line, std::string message) {
        diagnostics_.push_back({source_.tomlPath, line, std::move(message)});
    }
    static int LineOf(const toml::node& node) { return static_cast<int>(node.source().begin.line); }

    // Reports keys missing from `known` at the key's own line and goes on. The list must follow
    // the keys the calling method reads.
    void OnlyKeys(const toml::table& table, std::string_view prefix,
                  std::initializer_list<std::string_view> known) {
        for (auto&& [key, node] : table) {
            bool found = false;
            for (const auto k : known)
                found = found || k == key.str();
            if (!found) {
                Error(static_cast<int>(key.source().begin.line),
                      "unknown key \"" + Joined(prefix, key.str()) + "\"");
            }
        }
    }

    // The node of a key that must be there; reports its absence at the table's line.
    const toml::node* Required(const toml::table& table, std::string_view key,
                               const std::string& path) {
        // Absence is the one thing reported here; the type is checked by whoever reads the node.
        const toml::node* node = table.get(key);
        if (!node)
            Error(TableLine(table), "missing key \"" + path + "\"");
        return node;
    }
    static int TableLine(const toml::table& table) {
        const int line = static_cast<int>(table.source().begin.line);
        return line > 0 ? line : 1;
    }

    // Types must match exactly, with no conversion: 1.0 or "1" is refused where an integer is
    // expected.
    bool OfType(const toml::node& node, toml::node_type type, const std::string& name) {
        if (node.type() == type)
            return true;
        Error(LineOf(node),
              name + ": expected " + TypeName(type) + ", found " + TypeName(node.type()));
        return false;
    }

    // The column of a string's first character, when the text between its quotes is the
    // value itself (no escapes, one line).
    int TextColumn(const toml::node& node, const std::string& value) const {
        const auto& region = node.source();
        // A value over several lines has no single column, and a position outside the kept lines
        // cannot be looked up.
        if (region.begin.line != region.end.line || region.begin.line == 0 ||
            region.begin.line > lines_.size()) {
            return 0;
        }
        // Both are decoded to code points, so that positions count characters, not bytes, and an
        // accented letter before the value does not shift the column.
        const auto raw = DecodeUtf8(lines_[region.begin.line - 1]);
        const auto text = DecodeUtf8(value);
        if (!raw || !text)
            return 0;
        const std::size_t open = region.begin.column - 1;
        // The value and its two quotes must fit in the line before any of them is looked at.
        if (open + text->size() + 2 > raw->size())
            return 0;
        const char32_t quote = (*raw)[open];
        // Compares the written text with the parsed value. An escape such as \t makes them differ,
        // and the column is then given as unknown.
        if ((quote != U'"' && quote != U'\'') || raw->compare(open + 1, text->size(), *text) != 0 ||
            (*raw)[open + 1 + text->size()] != quote) {
            return 0;
        }
        // For title = "Quiz" the opening quote is at column 9, so the text starts at column 10.
        return static_cast<int>(region.begin.column) + 1;
    }

    std::optional<std::string> String(const toml::node& node, const std::string& key,
                                      const std::string& name) {
        if (!OfType(node, toml::node_type::string, name))
            return std::nullopt;
        std::string value = node.as_string()->get();
        // The place is kept even if the caller then refuses the value, so later messages can still
        // point to it.
        source_.places.Set(key, {LineOf(node), TextColumn(node, value)});
        return value;
    }

    // Returns a value only within `min` and `max`. Callers narrow the result with a plain cast, so
    // the bounds they pass must fit the target type.
    std::optional<long long> Integer(const toml::node& node, const std::string& key,
                                     const std::string& name, long long min, long long max) {
        if (!OfType(node, toml::node_type::integer, name))
            return std::nullopt;
        const long long value = node.as_integer()->get();
        source_.places.Set(key, {LineOf(node), 0});
        if (value < min || value > max) {
            Error(LineOf(node), name + ": " + std::to_string(value) + " is outside " +
                                    std::to_string(min) + " to " + std::to_string(max));
            return std::nullopt;
        }
        return value;
    }

    // Records the place of the array itself; its elements get keys of their own, such as
    // "labels.0", when they are read.
    const toml::array* Array(const toml::node& node, const std::string& key,
                             const std::string& name) {
        if (!OfType(node, toml::node_type::array, name))
            return nullptr;
        source_.places.Set(key, {LineOf(node), 0});
        return node.as_array();
    }

    // The place recorded serves as the fallback for keys inside the table that were not written.
    const toml::table* Table(const toml::node& node, const std::string& key,
                             const std::string& name) {
        if (!OfType(node, toml::node_type::table, name))
            return nullptr;
        source_.places.Set(key, {TableLine(*node.as_table()), 0});
        return node.as_table();
    }

    void ReadColumns(const toml::node& node);
    void ReadPrompt(const toml::table& table);
    void ReadRanking(const toml::table& table);
    void ReadDisplay(const toml::table& table);
    void ReadFont(const toml::table& table);

    QuizSource& source_;
    Diagnostics& diagnostics_;
    std::vector<std::string_view> lines_;
};

// Goes through the keys in a fixed order, whatever their order in the text. One bad key does not
// stop the rest, so an author sees all of these mistakes in one run.
void TomlReader::Read(const toml::table& root) {
    OnlyKeys(root, "",
             {"format", "title", "data", "items", "display_mode", "columns", "labels",
              "initial_level", "questions_per_cycle", "min_right_answers", "prompt_lines",
              "line_break", "info", "info_in", "prompt", "ranking", "display"});
    QuizSource& s = source_;

    if (const auto* node = Required(root, "format", "format")) {
        if (const auto text = String(*node, "format", "format")) {
            if (const auto version = VersionFromText(*text)) {
                s.version = *version;
            } else if (*text == UnicodeVersionText) {
                // Only the format changes: the version keeps its default of 1.02, whose structure
                // this format shares.
                s.format = QuizFormat::Unicode;
            } else {
                Error(LineOf(*node),
                      "format: must be \"1.00\", \"1.01\", \"1.02\" or \"2.00\", not \"" + *text +
                          "\"");
            }
        }
    }
    if (const auto* node = Required(root, "title", "title")) {
        if (auto text = String(*node, "title", "title"))
            s.title = std::move(*text);
    }
    if (const auto* node = Required(root, "data", "data")) {
        if (auto text = String(*node, "data", "data"))
            s.dataName = std::move(*text);
    }
    if (const auto* node = Required(root, "items", "items")) {
        // If this stays empty, ReadSource reads no items at all.
        if (auto text = String(*node, "items", "items"))
            s.itemsFile = std::move(*text);
    }
    if (const auto* node = Required(root, "display_mode", "display_mode")) {
        if (OfType(*node, toml::node_type::integer, "display_mode")) {
            const auto mode = node->as_integer()->get();
            s.places.Set("display_mode", {LineOf(*node), 0});
            // Checked by hand rather than by Integer, so that the message can name the two values
            // allowed.
            if (mode == 1 || mode == 2) {
                s.displayMode = static_cast<std::int8_t>(mode);
            } else {
                Error(LineOf(*node), "display_mode: must be 1 or 2, not " + std::to_string(mode));
            }
        }
    }
    if (const auto* node = Required(root, "columns", "columns"))
        ReadColumns(*node);
    if (const auto* node = root.get("labels")) {
        if (const auto* array = Array(*node, "labels", "labels")) {
            for (std::size_t i = 0; i < array->size(); ++i) {
                // Keys count from 0 and messages from 1. A label of the wrong type is reported and
                // adds no entry.
                const auto key = "labels." + std::to_string(i);
                if (auto text = String(*array->get(i), key, "label " + std::to_string(i + 1))) {
                    s.labels.push_back(std::move(*text));
                }
            }
        }
    }
    if (const auto* node = root.get("initial_level")) {
        if (const auto v = Integer(*node, "initial_level", "initial_level", 1, INT16_MAX)) {
            s.initialLevel = static_cast<std::int16_t>(*v);
        }
    }
    if (const auto* node = Required(root, "questions_per_cycle", "questions_per_cycle")) {
        // Only the width of the stored number is checked here, so negative values pass.
        if (const auto v = Integer(*node, "questions_per_cycle", "questions_per_cycle", INT16_MIN,
                                   INT16_MAX)) {
            s.questionsPerCycle = static_cast<std::int16_t>(*v);
        }
    }
    if (const auto* node = Required(root, "min_right_answers", "min_right_answers")) {
        if (const auto v =
                Integer(*node, "min_right_answers", "min_right_answers", INT16_MIN, INT16_MAX)) {
            s.minRightAnswers = static_cast<std::int16_t>(*v);
        }
    }
    if (const auto* node = root.get("prompt_lines")) {
        // At least one line, and at most what the unsigned byte can hold.
        if (const auto v = Integer(*node, "prompt_lines", "prompt_lines", 1, 255)) {
            s.promptLines = static_cast<std::uint8_t>(*v);
        }
    }
    if (const auto* node = root.get("line_break")) {
        if (const auto text = String(*node, "line_break", "line_break")) {
            // The size is in bytes, so a letter such as é, two bytes in UTF-8, is refused. The
            // bounds leave out the blank, control characters and DEL.
            if (text->size() == 1 && (*text)[0] > ' ' && (*text)[0] < 0x7F) {
                s.lineBreak = (*text)[0];
            } else {
                Error(LineOf(*node),
                      "line_break: must be one printable ASCII character other than a blank");
            }
        }
    }
    if (const auto* node = root.get("info")) {
        if (const auto* array = Array(*node, "info", "info")) {
            // The count is checked first, since the loop below takes an element for each of the
            // four places. With another count all four texts stay empty.
            if (array->size() != s.info.size()) {
                Error(LineOf(*node),
                      "info: must hold exactly four texts, not " + std::to_string(array->size()));
            } else {
                for (std::size_t i = 0; i < s.info.size(); ++i) {
                    const auto key = "info." + std::to_string(i);
                    if (auto text =
                            String(*array->get(i), key, "info text " + std::to_string(i + 1))) {
                        s.info[i] = std::move(*text);
                    }
                }
            }
        }
    }
    if (const auto* node = root.get("info_in")) {
        if (const auto text = String(*node, "info_in", "info_in")) {
            if (*text == "quiz" || *text == "index") {
                // Without the key the default stands, which puts the info in the quiz file.
                s.infoInQuiz = *text == "quiz";
            } else {
                Error(LineOf(*node),
                      "info_in: must be \"quiz\" or \"index\", not \"" + *text + "\"");
            }
        }
    }
    if (const auto* node = root.get("prompt")) {
        // A [prompt] table sets the optional prompt even when it is empty; without the table the
        // prompt stays unset.
        if (const auto* table = Table(*node, "prompt", "prompt"))
            ReadPrompt(*table);
    }
    if (const auto* node = root.get("ranking")) {
        if (const auto* table = Table(*node, "ranking", "ranking"))
            ReadRanking(*table);
    }
    if (const auto* node = root.get("display")) {
        if (const auto* table = Table(*node, "display", "display"))
            ReadDisplay(*table);
    }
}

void TomlReader::ReadColumns(const toml::node& node) {
    const auto* array = Array(node, "columns", "columns");
    if (!array)
        return;
    // The column count is one signed byte in the quiz file.
    if (array->size() < 2 || array->size() > 127) {
        // An array of the wrong length is reported once and none of its numbers are read, so
        // `columns` stays empty.
        Error(LineOf(node), "columns: give the question field and 1 to 126 answer fields, not " +
                                Counted(array->size(), "number") + " in all");
        return;
    }
    for (std::size_t i = 0; i < array->size(); ++i) {
        const auto key = "columns." + std::to_string(i);
        // Each column number must fit a signed byte and start from 1; one outside that is reported
        // and left out.
        if (const auto v = Integer(*array->get(i), key, "columns", 1, 127)) {
            source_.columns.push_back(static_cast<std::int8_t>(*v));
        }
    }
}

void TomlReader::ReadPrompt(const toml::table& table) {
    OnlyKeys(table, "prompt", {"prefix1", "prefix2", "suffix"});
    SourcePrompt prompt;
    // Ties each key to the text it fills, so the three share one loop and differ only in name.
    const std::pair<std::string_view, std::string*> texts[] = {
        {"prefix1", &prompt.prefix1}, {"prefix2", &prompt.prefix2}, {"suffix", &prompt.suffix}};
    for (const auto& [key, target] : texts) {
        if (const auto* node = table.get(key)) {
            const auto path = Joined("prompt", key);
            if (auto text = String(*node, path, path))
                *target = std::move(*text);
        }
    }
    // Set even if one of the texts was refused; that text is then empty and its diagnostic tells
    // why.
    source_.prompt = std::move(prompt);
}

void TomlReader::ReadRanking(const toml::table& table) {
    OnlyKeys(table, "ranking", {"length", "date", "entries"});
    QuizSource& s = source_;
    if (const auto* node = table.get("length")) {
        if (OfType(*node, toml::node_type::integer, "ranking.length")) {
            const auto length = node->as_integer()->get();
            s.places.Set("ranking.length", {LineOf(*node), 0});
            // The two bounds are checked apart because their messages differ. A refused length
            // leaves the default of 10.
            if (length < 0) {
                Error(LineOf(*node),
                      "ranking.length: must be 0 or more, not " + std::to_string(length));
            } else if (length > RankingLengthMax) {
                Error(LineOf(*node), "ranking.length: " + std::to_string(length) +
                                         " entries; a ranking list holds at most " +
                                         std::to_string(RankingLengthMax));
            } else {
                s.rankingLength = static_cast<std::int16_t>(length);
            }
        }
    }
    if (const auto* node = table.get("date")) {
        // Takes a plain date; a date with a time is another TOML type and is refused. Without this
        // key the ranking date stays at the day ReadSource was given.
        if (OfType(*node, toml::node_type::date, "ranking.date")) {
            const toml::date date = node->as_date()->get();
            s.places.Set("ranking.date", {LineOf(*node), 0});
            if (date.year < RankingYearMin || date.year > RankingYearMax) {
                Error(LineOf(*node),
                      "ranking.date: the year must be " + std::to_string(RankingYearMin) + " to " +
                          std::to_string(RankingYearMax) + ", the years a ranking file can keep");
            } else {
                s.rankingDate = {date.year, date.month, date.day};
            }
        }
    }
    if (const auto* node = table.get("entries")) {
        const auto* array = Array(*node, "ranking.entries", "ranking.entries");
        // A value that is no array has been reported already; the null pointer then simply gives
        // no passes.
        for (std::size_t i = 0; array && i < array->size(); ++i) {
            const auto key = "ranking.entries." + std::to_string(i);
            const auto name = "ranking entry " + std::to_string(i + 1);
            const auto* entryTable = Table(*array->get(i), key, name);
            // An element that is no table is skipped, while the keys of those after it still count
            // by their place in the array.
            if (!entryTable)
                continue;
            // The prefix carries no entry number; the line of the diagnostic shows which entry is
            // meant.
            OnlyKeys(*entryTable, "ranking.entries", {"name", "level", "score"});
            // Keys left out keep an empty name and zeros, so an entry may give just some of the
            // three.
            SourceRankingEntry entry;
            if (const auto* n = entryTable->get("name")) {
                if (auto text = String(*n, key + ".name", name + " name")) {
                    entry.name = std::move(*text);
                }
            }
            if (const auto* n = entryTable->get("level")) {
                if (const auto v =
                        Integer(*n, key + ".level", name + " level", INT16_MIN, INT16_MAX)) {
                    entry.level = static_cast<std::int16_t>(*v);
                }
            }
            if (const auto* n = entryTable->get("score")) {
                if (const auto v =
                        Integer(*n, key + ".score", name + " score", INT16_MIN, INT16_MAX)) {
                    entry.score = static_cast<std::int16_t>(*v);
                }
            }
            // Added even if a value in it was refused. The number of entries is not compared with
            // the ranking length here.
            s.rankingEntries.push_back(std::move(entry));
        }
    }
}

// Writes over the default display in place, so each key left out keeps its default. A font table
// is the exception: ReadFont replaces the font as a whole.
void TomlReader::ReadDisplay(const toml::table& table) {
    OnlyKeys(table, "display", {"font", "horizontal", "vertical", "sound"});
    ConfigurationBlock& d = source_.display;
    if (const auto* node = table.get("font")) {
        if (const auto* font = Table(*node, "display.font", "display.font"))
            ReadFont(*font);
    }
    if (const auto* node = table.get("horizontal")) {
        // The limits are shared constants, and the number is cast only after it has passed them.
        if (const auto v = Integer(*node, "display.horizontal", "display.horizontal",
                                   HorizontalDimensionMin, HorizontalDimensionMax)) {
            d.horizontalDimension = static_cast<std::int16_t>(*v);
        }
    }
    if (const auto* node = table.get("vertical")) {
        if (const auto v = Integer(*node, "display.vertical", "display.vertical",
                                   VerticalDimensionMin, VerticalDimensionMax)) {
            d.verticalDimension = static_cast<std::int16_t>(*v);
        }
    }
    if (const auto* node = table.get("sound")) {
        // Set before the type is known, because two types are accepted; an integer sets it again
        // with the same line.
        source_.places.Set("display.sound", {LineOf(*node), 0});
        if (node->is_boolean()) {
            // A boolean becomes 1 or 0, while an integer is kept as written, so a stored value
            // other than these two can be given as well.
            d.soundOn = node->as_boolean()->get() ? 1 : 0;
        } else if (node->is_integer()) {
            // The block keeps one byte, read back sign-extended.
            if (const auto v = Integer(*node, "display.sound", "display.sound", -128, 127)) {
                d.soundOn = static_cast<std::int16_t>(*v);
            }
        } else {
            Error(LineOf(*node), "display.sound: expected a boolean or an integer, found " +
                                     TypeName(node->type()));
        }
    }
}

void TomlReader::ReadFont(const toml::table& table) {
    OnlyKeys(
        table, "display.font",
        {"face", "height", "width", "escapement", "orientation", "weight", "italic", "underline",
         "strikeout", "charset", "out_precision", "clip_precision", "quality", "pitch_and_family"});
    // A font table describes the whole font: what it leaves out is 0.
    LogFont font;
    if (const auto* node = table.get("face")) {
        if (auto text = String(*node, "display.font.face", "display.font.face")) {
            font.lfFaceName = std::move(*text);
        }
    }
    for (const auto& field : FontWords) {
        if (const auto* node = table.get(field.key)) {
            const auto key = Joined("display.font", field.key);
            // The full key serves both as the place's key and as the name in messages. Negative
            // numbers are allowed for all of these fields.
            if (const auto v = Integer(*node, key, key, INT16_MIN, INT16_MAX)) {
                font.*field.member = static_cast<std::int16_t>(*v);
            }
        }
    }
    for (const auto& field : FontBytes) {
        if (const auto* node = table.get(field.key)) {
            const auto key = Joined("display.font", field.key);
            if (const auto v = Integer(*node, key, key, 0, 255)) {
                font.*field.member = static_cast<std::uint8_t>(*v);
            }
        }
    }
    // Assigned in one step at the end, so no field of the default font remains beside those given.
    source_.display.font = std::move(font);
}

// True for an empty line too, which lets ReadItems look at the first character of other lines.
bool Blank(std::string_view line) {
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

// One item line: the level, then the fields.
void ReadItemLine(std::string_view line, int lineNumber, QuizSource& source,
                  Diagnostics& diagnostics) {
    SourceItem item;
    item.line = lineNumber;
    // Each part has its starting column at the same index in `columns`; part 0 is the level.
    std::vector<std::string_view> parts;
    std::vector<int> columns;
    int column = 1;
    std::size_t start = 0;
    columns.push_back(1);
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\t') {
            parts.push_back(line.substr(start, i - start));
            start = i + 1;
            // Here `column` is the tab's own column, so the next part starts one further. A line
            // with 2, été and summer gives the columns 1, 3 and 7.
            columns.push_back(column + 1);
        }
        // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so é moves the
        // column by one, not two.
        if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80)
            ++column;
    }
    // The text after the last tab, possibly empty. It is added even without tabs, so there is at
    // least one part and front() below is valid.
    parts.push_back(line.substr(start));

    const auto error = [&](std::string message) {
        diagnostics.push_back({source.itemsPath, lineNumber, std::move(message)});
    };
    const std::string_view level = parts.front();
    long value = 0;
    // At most five digits, so the value stays below 100000 and cannot overflow before its range is
    // checked. Signs and blanks are refused, while leading zeros pass: 00012 is level 12.
    bool digits = !level.empty() && level.size() <= 5;
    for (const char c : level) {
        digits = digits && c >= '0' && c <= '9';
        if (digits)
            value = value * 10 + (c - '0');
    }
    if (!digits || value < 1 || value > INT16_MAX) {
        error("level \"" + std::string(level) + "\": expected a whole number from 1 to " +
              std::to_string(INT16_MAX));
        return;
    }
    // A level followed by a tab and nothing else passes, with one empty field. Whether the fields
    // are enough for the columns is not checked here.
    if (parts.size() < 2) {
        error("the level must be followed by the item's fields, separated by tabs");
        return;
    }
    item.level = static_cast<std::int16_t>(value);
    // Starts after the level, so fields and fieldColumns stay equal in length, and empty fields
    // keep their place.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        item.fields.emplace_back(parts[i]);
        item.fieldColumns.push_back(columns[i]);
    }
    source.items.push_back(std::move(item));
}

void ReadItems(std::string_view text, QuizSource& source, Diagnostics& diagnostics) {
    std::string_view rest = text;
    // A UTF-8 byte order mark would otherwise become part of the first line's level and make it
    // fail.
    if (rest.starts_with("\xEF\xBB\xBF"))
        rest.remove_prefix(3);
    int lineNumber = 0;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        // Counted before any line is skipped, so that the numbers match the lines of the file.
        ++lineNumber;
        // Lines may end in CR LF; the CR would otherwise stay at the end of the last field.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // The blank test comes first because front() needs a nonempty line. A # starts a comment
        // only as the first character of a line; within a field it is text.
        if (Blank(line) || line.front() == '#')
            continue;
        ReadItemLine(line, lineNumber, source, diagnostics);
    }
}

// The items text: given, or read from the file the source names.
using ItemsText = std::function<std::optional<std::string>(QuizSource&, Diagnostics&)>;

// The steps shared by both entry points. `itemsText` is called after the TOML is read, when the
// items file's path is known.
SourceRead ReadSource(const std::filesystem::path& tomlPath, std::string_view text,
                      SourceDate today, const ItemsText& itemsText) {
    SourceRead result;
    QuizSource& source = result.source;
    source.tomlPath = tomlPath;
    // Set before reading, so that a date in the [ranking] table replaces it.
    source.rankingDate = today;
    if (text.size() > TomlTextMaxBytes) {
        result.diagnostics.push_back({tomlPath, 0, TooLarge(text.size(), TomlTextMaxBytes)});
        return result;
    }
    if (auto beyond = BeyondSourceLimits(tomlPath, text)) {
        result.diagnostics.push_back(std::move(*beyond));
        return result;
    }
    auto parsed = toml::parse(text, std::string_view(tomlPath.string()));
    // With exceptions off, the result tests false on a syntax error. The parser stops at its first
    // error, so there is one message and nothing is read from the table.
    if (!parsed) {
        const auto& error = parsed.error();
        result.diagnostics.push_back({tomlPath, static_cast<int>(error.source().begin.line),
                                      std::string(error.description())});
        return result;
    }
    // Diagnostics from the keys do not stop the reading; the items are still checked, so their
    // mistakes show in the same run.
    TomlReader(source, result.diagnostics, text).Read(parsed.table());
    if (!source.itemsFile.empty()) {
        // Relative to the TOML file's folder, not to the current one. An absolute path in the
        // source replaces that folder altogether.
        source.itemsPath = tomlPath.parent_path() / std::filesystem::path(source.itemsFile);
        if (const auto items = itemsText(source, result.diagnostics))
            ReadItems(*items, source, result.diagnostics);
    }
    return result;
}

}  // namespace

SourceRead ReadQuizSource(const std::filesystem::path& tomlPath, SourceDate today) {
    std::string tooLarge;
    const auto text = ReadWholeText(tomlPath, TomlTextMaxBytes, tooLarge);
    // No text means nothing to parse, so the result holds an empty source and this one diagnostic.
    if (!text)
        return {{}, {{tomlPath, 0, tooLarge.empty() ? "cannot read the file" : tooLarge}}};
    return ReadSource(tomlPath, *text, today, [](QuizSource& source, Diagnostics& diagnostics) {
        std::string tooLarge;
        auto items = ReadWholeText(source.itemsPath, ItemsTextMaxBytes, tooLarge);
        if (!items) {
            const auto name = source.itemsPath.string();
            // Points to the "items" key in the TOML file, where the name is written and can be
            // corrected, not to the items file.
            diagnostics.push_back({source.tomlPath, source.places.At("items").line,
                                   tooLarge.empty()
                                       ? "items: cannot read the items file " + name
                                       : "items: the items file " + name + " " + tooLarge});
        }
        return items;
    });
}

// Opens no file: the path serves for messages and for forming the items path.
SourceRead ReadQuizSourceText(const std::filesystem::path& tomlPath, std::string_view tomlText,
                              std::string_view itemsText, SourceDate today) {
    return ReadSource(tomlPath, tomlText, today, [&](QuizSource&, Diagnostics&) {
        // Always gives a text, so an empty one means no items, not a failed read.
        return std::optional<std::string>(itemsText);
    });
}

}  // namespace ardevo
