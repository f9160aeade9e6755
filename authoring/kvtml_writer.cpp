/*
 * Builds the whole vocabulary document in one string, section by section: identifiers, entries,
 * then lessons. Column positions from 0 serve as both identifier and translation ids, and row
 * positions as entry ids, so these numbers alone tie the sections together. Titles, names and cell
 * texts are escaped as they are put into an element.
 */
#include "authoring/kvtml_writer.h"

namespace ardevo {

namespace {

// One pass over the bytes, so the ampersand of an inserted entity is not escaped again and UTF-8
// sequences pass through whole: a<b becomes a&lt;b.
std::string Escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Only the text is escaped; the name goes into both tags as given, so it must already be a valid
// element name.
std::string Element(std::string_view indent, std::string_view name, std::string_view text) {
    return std::string(indent) + "<" + std::string(name) + ">" + Escaped(text) + "</" +
           std::string(name) + ">\n";
}

}  // namespace

std::string WriteKvtml(const ExportedWordList& list) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"http://edu.kde.org/kvtml/kvtml2.dtd\">\n"
        "<kvtml version=\"2.0\">\n"
        " <information>\n"
        "  <generator>ardevo-dump</generator>\n" +
        Element("  ", "title", list.title) +
        " </information>\n"
        " <identifiers>\n";
    for (std::size_t i = 0; i < list.columnNames.size(); ++i) {
        out += "  <identifier id=\"" + std::to_string(i) + "\">\n" +
               Element("   ", "name", list.columnNames[i]) + "  </identifier>\n";
    }
    out += " </identifiers>\n <entries>\n";
    for (std::size_t e = 0; e < list.rows.size(); ++e) {
        out += "  <entry id=\"" + std::to_string(e) + "\">\n";
        const auto& texts = list.rows[e].texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            out += "   <translation id=\"" + std::to_string(i) + "\">\n" +
                   Element("    ", "text", texts[i]) + "   </translation>\n";
        }
        out += "  </entry>\n";
    }
    out += " </entries>\n <lessons>\n";
    // The rows are in level order: one lesson for each run of one level.
    for (std::size_t e = 0; e < list.rows.size();) {
        const auto level = list.rows[e].level;
        out += "  <container>\n" + Element("   ", "name", "Niveau " + std::to_string(level)) +
               "   <inpractice>true</inpractice>\n";
        // This loop advances the outer loop's index, which has no step of its own. Levels 1, 1, 3
        // give one lesson with entries 0 and 1 and another with entry 2.
        for (; e < list.rows.size() && list.rows[e].level == level; ++e)
            out += "   <entry id=\"" + std::to_string(e) + "\"/>\n";
        out += "  </container>\n";
    }
    out += " </lessons>\n</kvtml>\n";
    return out;
}

}  // namespace ardevo
