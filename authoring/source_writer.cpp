/*
 * Turns a quiz source into its two texts, the TOML settings and the tab-separated items, and
 * returns them as strings without touching any file. Small helpers render single values as TOML,
 * and WriteSourceToml strings them together line by line. The order of its lines matters: TOML
 * assigns a key to the last table header above it, so the top-level keys must all come before the
 * first bracketed header.
 */
#include "authoring/source_writer.h"

#include <cstdio>

#include "files/code_page.h"

namespace ardevo {

namespace {

// A TOML basic string. Sources hold no control characters, but a quiz read back may.
std::string Quote(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the test for
        // control characters; the cast lets UTF-8 sequences through unchanged.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20 || u == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", u);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string TextList(const std::vector<std::string>& texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i)
        out += (i ? ", " : "") + Quote(texts[i]);
    return out + "]";
}

// Unquoted, this is a TOML date, which needs the zero padding: 5 March 1999 gives 1999-03-05.
std::string Date(const SourceDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", date.year, date.month, date.day);
    return text;
}

// An inline table on one line. The face is written even when empty, so every later field can start
// with a comma.
std::string Font(const LogFont& f) {
    std::string out = "{ face = " + Quote(f.lfFaceName);
    // Fields left out are 0, so only the others are written.
    const auto field = [&](const char* key, int value) {
        // Negative values count as set: height -13 and weight 400 with all else 0 add ", height =
        // -13, weight = 400". Flags such as italic are written as numbers too.
        if (value != 0)
            out += ", " + std::string(key) + " = " + std::to_string(value);
    };
    field("height", f.lfHeight);
    field("width", f.lfWidth);
    field("escapement", f.lfEscapement);
    field("orientation", f.lfOrientation);
    field("weight", f.lfWeight);
    field("italic", f.lfItalic);
    field("underline", f.lfUnderline);
    field("strikeout", f.lfStrikeOut);
    field("charset", f.lfCharSet);
    field("out_precision", f.lfOutPrecision);
    field("clip_precision", f.lfClipPrecision);
    field("quality", f.lfQuality);
    field("pitch_and_family", f.lfPitchAndFamily);
    return out + " }";
}

}  // namespace

std::string WriteSourceToml(const QuizSource& s) {
    std::string out;
    const auto line = [&](const std::string& text) { out += text + "\n"; };
    // The Unicode format has its own version text, so `version` decides the text only for other
    // formats.
    line("format = " +
         Quote(s.format == QuizFormat::Unicode ? UnicodeVersionText : VersionText(s.version)));
    line("title = " + Quote(s.title));
    line("data = " + Quote(s.dataName));
    line("items = " + Quote(s.itemsFile));
    line("display_mode = " + std::to_string(s.displayMode));
    std::string columns = "columns = [";
    // An empty list still gives "columns = []", whereas empty labels leave out their key.
    for (std::size_t i = 0; i < s.columns.size(); ++i) {
        columns += (i ? ", " : "") + std::to_string(s.columns[i]);
    }
    line(columns + "]");
    if (!s.labels.empty())
        line("labels = " + TextList(s.labels));
    line("initial_level = " + std::to_string(s.initialLevel));
    line("questions_per_cycle = " + std::to_string(s.questionsPerCycle));
    line("min_right_answers = " + std::to_string(s.minRightAnswers));
    // Version V100 gets neither of these keys, even if the source holds values for them.
    if (s.version != QuizVersion::V100) {
        line("prompt_lines = " + std::to_string(s.promptLines));
        if (s.lineBreak)
            line("line_break = " + Quote(std::string(1, *s.lineBreak)));
    }
    line("info = " + TextList({s.info.begin(), s.info.end()}));
    line(std::string("info_in = ") + (s.infoInQuiz ? "\"quiz\"" : "\"index\""));
    // The table is written whenever a prompt is present, even if its three texts are empty; its
    // absence stands for no prompt.
    if (s.prompt) {
        line("");
        line("[prompt]");
        line("prefix1 = " + Quote(s.prompt->prefix1));
        line("prefix2 = " + Quote(s.prompt->prefix2));
        line("suffix = " + Quote(s.prompt->suffix));
    }
    line("");
    line("[ranking]");
    line("length = " + std::to_string(s.rankingLength));
    line("date = " + Date(s.rankingDate));
    if (!s.rankingEntries.empty()) {
        // TOML arrays may span lines and end with a comma, so every entry is written alike; each
        // inline table stays on its own line.
        line("entries = [");
        for (const auto& e : s.rankingEntries) {
            line("    { name = " + Quote(e.name) + ", level = " + std::to_string(e.level) +
                 ", score = " + std::to_string(e.score) + " },");
        }
        line("]");
    }
    line("");
    line("[display]");
    line("font = " + Font(s.display.font));
    line("horizontal = " + std::to_string(s.display.horizontalDimension));
    line("vertical = " + std::to_string(s.display.verticalDimension));
    // The usual 0 and 1 become booleans. Another value, such as 2, is written as a number so that
    // it is not lost.
    const auto sound = s.display.soundOn;
    line("sound = " + (sound == 0   ? std::string("false")
                       : sound == 1 ? std::string("true")
                                    : std::to_string(sound)));
    return out;
}

// Fields are written without quoting or escaping, so the layout relies on their holding no tabs or
// line breaks.
std::string WriteSourceItems(const QuizSource& s) {
    std::string out = "# level, then the fields, separated by tabs\n";
    for (const auto& item : s.items) {
        out += std::to_string(item.level);
        // The tab goes before each field: level 3 with fields a, empty and b gives 3, tab, a, tab,
        // tab, b, so an empty field keeps its place.
        for (const auto& field : item.fields)
            out += "\t" + field;
        out += "\n";
    }
    return out;
}

}  // namespace ardevo
