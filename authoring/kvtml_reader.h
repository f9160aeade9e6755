#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ardevo {

// A KVTML 2 vocabulary file: its identifiers (the languages, one a column), its entries (one
// translation per identifier) and its lessons, as the XML gives them.

struct KvtmlText {
    std::string text;  // as the file holds it, entities decoded
    int line = 0;
    int column = 0;  // 1-based, in characters; 0 when the written text differs (an entity)
};

struct KvtmlIdentifier {
    std::string name;
    std::string locale;
};

struct KvtmlEntry {
    int line = 0;
    // By identifier id; a translation without a <text> (a comment alone, say) is missing.
    std::vector<std::optional<KvtmlText>> translations;
};

// A lesson's own entries, by their place in `entries`; nested lessons follow their parent.
struct KvtmlLesson {
    std::string name;
    std::vector<std::size_t> entries;
};

struct KvtmlDocument {
    std::optional<KvtmlText> title;
    std::vector<KvtmlIdentifier> identifiers;  // by id; an id the file skips has empty names
    std::vector<KvtmlEntry> entries;           // in document order
    std::vector<KvtmlLesson> lessons;          // nested lessons flattened in document order
    // What the file holds that cannot be taken, for the notice.
    std::size_t translationsPastLastColumn = 0;  // translation ids at or above KvtmlMaxColumns
    std::size_t lessonEntriesRepeated = 0;       // an entry in a second lesson stays in its first
    std::size_t lessonEntriesUnknown = 0;        // a lesson naming an entry id the file lacks
};

struct KvtmlRead {
    std::optional<KvtmlDocument> document;
    int errorLine = 0;
    std::string error;
};

// The most identifiers taken: a quiz has at most 127 fields.
inline constexpr std::size_t KvtmlMaxColumns = 127;

KvtmlRead ReadKvtml(std::string_view text);

}  // namespace ardevo
