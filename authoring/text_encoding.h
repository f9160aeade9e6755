#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ardevo {

// The encodings a spreadsheet saves a CSV or TSV file in.
enum class TextEncoding {
    Utf8,
    Utf16,        // little or big endian, as its byte-order mark says
    Windows1252,  // the Western European default of many spreadsheets
    Latin1,
};

// utf-8, utf-16, windows-1252 or latin-1 (also utf8, utf16, cp1252, iso-8859-1), in any case.
std::optional<TextEncoding> TextEncodingNamed(std::string_view name);
std::string_view TextEncodingName(TextEncoding encoding);

struct DecodedText {
    std::string utf8;  // without a byte-order mark
    TextEncoding encoding = TextEncoding::Utf8;
    bool guessed = false;  // read as Windows-1252 because it is not UTF-8 and has no mark
    // Of a guess: where the first byte that is not UTF-8 stands, line and character from 1.
    int notUtf8Line = 0, notUtf8Column = 0;
    int errorLine = 0;  // of a text that is not what it was said to be
    std::string error;
    bool ok() const { return error.empty(); }
};

// The bytes as UTF-8. Without `forced`, a byte-order mark decides, then valid UTF-8 is UTF-8,
// and anything else is Windows-1252. Forced UTF-8 is passed on as it is, so that the checks
// of the texts name the line and column of a byte that is not UTF-8. Every character stays
// one character: the lines and columns of the decoded text are those of the file.
DecodedText DecodeWordListText(std::string_view bytes, std::optional<TextEncoding> forced);

}  // namespace ardevo
