/*
 * Cuts a dictionary record into its fields by walking from one separator to the next; the overload
 * with a format runs the plain one first and then checks the encoding of what it got.
 */
#include "files/item_record.h"

#include <algorithm>

#include "files/unicode_text.h"

namespace ardevo {

std::vector<std::string> ReadItemRecord(ByteSpan dictionary, std::uint64_t pos, int fieldCount) {
    std::vector<std::string> fields(static_cast<std::size_t>(std::max(fieldCount, 0)));
    // A position past the end is clamped to the end, so the iterators below stay in range and
    // every field comes back empty.
    std::size_t at = pos < dictionary.size() ? static_cast<std::size_t>(pos) : dictionary.size();
    for (auto& field : fields) {
        const auto begin = dictionary.begin() + static_cast<std::ptrdiff_t>(at);
        const auto end =
            std::find(begin, dictionary.end(), static_cast<std::uint8_t>(FieldSeparatorChar));
        field.assign(begin, end);
        at = static_cast<std::size_t>(end - dictionary.begin());
        // The text after the last separator is kept in this field; the rest stay empty.
        if (end == dictionary.end())
            break;
        ++at;
    }
    return fields;
}

std::optional<std::vector<std::string>> ReadItemRecord(ByteSpan dictionary, std::uint64_t pos,
                                                       int fieldCount, QuizFormat format) {
    auto fields = ReadItemRecord(dictionary, pos, fieldCount);
    if (format == QuizFormat::Unicode) {
        for (const auto& field : fields) {
            if (!Utf8Characters(field))
                return std::nullopt;
        }
    }
    return fields;
}

}  // namespace ardevo
