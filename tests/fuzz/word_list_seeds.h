/*
 * Returns seven handwritten inputs for the three word-list targets: three CSV tables, one KVTML
 * document and three Anki exports. Between them they cover quoting, a byte order mark with CRLF
 * line ends, a line break inside a field, nested lessons, character references and sound, image
 * and cloze markup.
 */
#pragma once

// Seeds of the word-list fuzz targets: small lists shaped as spreadsheets, KVTML editors and a
// flash-card program's export write them.

#include <string>
#include <vector>

#include "tests/fuzz/seed_corpus.h"

namespace ardevo::fuzz {

// The first argument of each seed below has to be one of these names.
inline constexpr const char* kWordListTargets[] = {"csv_table", "kvtml_reader", "anki_export"};

// Two spellings in the literals matter. The zero byte is built as std::string("\0", 1), because a
// plain literal would end there and leave the text empty. "fran\xC3\xA7" is closed before "ais"
// because a hex escape takes in every hex digit that follows, and would swallow the a.
inline std::vector<Seed> MakeWordListSeeds() {
    const auto seed = [](const char* target, const char* name, const std::string& text) {
        // Copies by the string's own length, so a leading zero byte reaches the seed.
        return Seed{target, name, Bytes(text.begin(), text.end())};
    };
    // The csv_table target's first byte chooses the delimiter: 0 comma, 1 semicolon, 2 tab,
    // 3 detected.
    return {
        seed("csv_table", "comma-quoted",
             std::string("\0", 1) + "fran\xC3\xA7"
                                    "ais,italien\n\"la maison, grande\",\"la \"\"casa\"\"\"\n"),
        seed("csv_table", "semicolon-bom-crlf",
             "\x01\xEF\xBB\xBFmot;parola;niveau\r\nle chat;il gatto;1\r\n\r\nle chien;il "
             "cane;2\r\n"),
        seed("csv_table", "detected-line-break",
             "\x03\"la\nmaison\"\tla casa\nle chat\til gatto\n"),
        seed("kvtml_reader", "nested-lessons",
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<kvtml version=\"2.0\">\n"
             "<information><title>Mots &amp; phrases</title></information>\n"
             "<identifiers><identifier id=\"0\"><name>Fran\xC3\xA7"
             "ais</name><locale>fr"
             "</locale></identifier><identifier id=\"1\"><name>Italien</name></identifier>"
             "</identifiers>\n<entries><entry id=\"0\"><translation id=\"0\"><text>le chat</text>"
             "</translation><translation id=\"1\"><text>il gatto</text></translation></entry>\n"
             "<entry id=\"1\"><translation id=\"0\"><text>l'&#233;t&#xE9;</text></translation>"
             "<translation id=\"1\"><comment>vide</comment></translation></entry></entries>\n"
             "<lessons><container><name>A</name><entry id=\"1\"/><container><name>B</name>"
             "<entry id=\"0\"/></container></container></lessons></kvtml>\n"),
        seed("anki_export", "headers-html",
             "#separator:tab\n#html:true\n#notetype column:1\n#deck column:2\n#tags column:5\n"
             "Basic\tItalien\tla <b>maison</b>\tla&nbsp;casa\tmaison\n"
             "Basic\tItalien\t\"un \"\"mot\"\"\"\t<div>una</div><div>parola</div>\t\n"),
        seed("anki_export", "columns-semicolon",
             "#separator:semicolon\n#html:false\n#columns:Recto;Verso\nla maison;la casa\n"),
        seed("anki_export", "markup-decks",
             "#separator:tab\n#html:true\n#deck column:3\n"
             "die Schule [sound:schule.mp3]\t<img src=\"a.jpg\"> [l'école]\tDeutsch::A\n"
             "Ich lese {{c1::die Zeitung::Presse}}\t{{c2::le journal}}\tDeutsch::B\n"),
    };
}

}  // namespace ardevo::fuzz
