/*
 * Splits delimited text into rows of fields in one forward pass, noting the line and column where
 * each field's text begins. Read loops over ReadRecord, which hands quoted text to ReadQuoted and
 * leaves line ends to LineEnd; they share the cursor pos_, the line number and the start of the
 * current line. An unclosed quote ends the read, with the rows before it kept beside the error.
 * Delimiter detection runs the same parser over the first records, once for each candidate.
 */
#include "authoring/csv_table.h"

#include <array>

namespace ardevo {

namespace {

// UTF-8 continuation bytes have the bit form 10xxxxxx, so a two-byte letter such as C3 A9 counts
// once, by its lead byte.
bool StartsCharacter(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

class CsvParser {
public:
    CsvParser(std::string_view text, char delimiter, int firstLine)
        : text_(text), delimiter_(delimiter), line_(firstLine) {}

    CsvRead Read(std::size_t maxRows) {
        CsvRead read;
        while (pos_ < text_.size() && read.rows.size() < maxRows) {
            CsvRow row;
            row.line = line_;
            // A record that fails is not added, so rows holds complete records only.
            if (!ReadRecord(row, read))
                return read;
            read.rows.push_back(std::move(row));
        }
        return read;
    }

private:
    // At a line end: steps over it and counts the line.
    bool LineEnd() {
        if (pos_ >= text_.size())
            return false;
        if (text_[pos_] == '\n' || text_[pos_] == '\r') {
            // CR LF is stepped over as a pair; taken as two line ends it would count two lines.
            if (text_[pos_] == '\r' && pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n')
                ++pos_;
            ++pos_;
            ++line_;
            lineStart_ = pos_;
            return true;
        }
        return false;
    }

    // Counted on from the last field of the same line, so a long line costs no more than once.
    int Column() {
        // The count is behind the current line only after LineEnd has moved lineStart_, and then
        // it restarts at column 1. In "ab,cd" the second field has pos_ 3, so three characters are
        // added and its column is 4.
        if (countedFrom_ < lineStart_) {
            countedFrom_ = lineStart_;
            counted_ = 1;
        }
        for (; countedFrom_ < pos_; ++countedFrom_)
            counted_ += StartsCharacter(text_[countedFrom_]) ? 1 : 0;
        return counted_;
    }

    // One record, up to and past its line end.
    bool ReadRecord(CsvRow& row, CsvRead& read) {
        for (;;) {
            CsvField field;
            field.line = line_;
            if (pos_ < text_.size() && text_[pos_] == '"') {
                // Stepping over the quote before calling Column makes the column that of the text,
                // not of the quote.
                ++pos_;
                field.column = Column();
                bool exact = true;
                if (!ReadQuoted(field.text, exact)) {
                    read.errorLine = field.line;
                    read.error = "a quoted field starts here and its closing quote is missing";
                    return false;
                }
                // Past a doubled quote or a joined line, the text's columns are not the line's.
                if (!exact)
                    field.column = 0;
            } else {
                field.column = Column();
            }
            // Text after a closing quote, or a field never quoted, runs to the delimiter.
            while (pos_ < text_.size() && text_[pos_] != delimiter_ && text_[pos_] != '\n' &&
                   text_[pos_] != '\r') {
                // For a field written as "ab"c this appends c to the unquoted ab, giving abc.
                field.text.push_back(text_[pos_++]);
            }
            row.fields.push_back(std::move(field));
            // A delimiter promises another field, even at the end of the text: "a," gives two
            // fields, the second empty.
            if (pos_ < text_.size() && text_[pos_] == delimiter_) {
                ++pos_;
                continue;
            }
            // At the end of the text there is no line end to step over, and the record is complete
            // all the same. A blank line becomes a row with one empty field.
            LineEnd();
            return true;
        }
    }

    bool ReadQuoted(std::string& out, bool& exact) {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '"') {
                // The doubled quote is tested before the closing one; otherwise the field would
                // end at the first half of the pair.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '"') {
                    out.push_back('"');
                    pos_ += 2;
                    exact = false;
                    continue;
                }
                ++pos_;
                return true;
            }
            // LineEnd has already moved the cursor and counted the line, so CR LF inside quotes
            // adds one space, not two.
            if (LineEnd()) {
                out.push_back(' ');
                exact = false;
                continue;
            }
            out.push_back(c);
            ++pos_;
        }
        return false;
    }

    std::string_view text_;
    char delimiter_;
    std::size_t pos_ = 0;
    std::size_t lineStart_ = 0;
    // Column has counted the characters up to this offset; it relies on pos_ never moving back.
    std::size_t countedFrom_ = 0;
    int counted_ = 1;
    int line_;
};

}  // namespace

std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    return text;
}

char DetectCsvDelimiter(std::string_view text) {
    constexpr std::size_t SampleRows = 10;
    char best = ',';
    std::size_t bestFields = 1;
    for (const char delimiter : std::array{',', ';', '\t'}) {
        const auto read = CsvParser(text, delimiter, 1).Read(SampleRows);
        std::size_t fields = 0;
        // No rows at all, as with empty text or a quote left open in the first record, rules the
        // candidate out.
        bool same = !read.rows.empty();
        for (const auto& row : read.rows) {
            // A blank line says nothing about the delimiter.
            if (row.fields.size() == 1 && row.fields[0].text.empty())
                continue;
            if (fields == 0)
                fields = row.fields.size();
            same = same && row.fields.size() == fields;
        }
        // The strict comparison lets the earlier candidate win a tie. For the rows "a;b,c" and
        // "d;e", comma gives 2 and 1 fields and is dropped, while semicolon gives 2 and 2 and
        // wins.
        if (same && fields > bestFields) {
            best = delimiter;
            bestFields = fields;
        }
    }
    return best;
}

CsvRead ReadCsvTable(std::string_view text, char delimiter, int firstLine) {
    // A record consumes at least one byte, so this limit is never reached and the whole text is
    // read.
    return CsvParser(text, delimiter, firstLine).Read(text.size() + 1);
}

}  // namespace ardevo
