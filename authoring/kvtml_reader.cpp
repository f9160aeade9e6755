/*
 * Reads a KVTML 2 file through pugixml and copies its identifiers, entries and lessons into a
 * document, with the places of its texts. ReadKvtml checks in turn that the XML is well formed,
 * that the root is <kvtml> and that the version fits; a failure returns at once with a line and a
 * message. KvtmlParser then reads the entries before the lessons, as lessons refer to entries by
 * id. TextPlaces turns byte offsets into lines and columns, counted over the whole text including
 * a byte-order mark.
 */
#include "authoring/kvtml_reader.h"

#include <algorithm>
#include <map>
#include <pugixml.hpp>

#include "authoring/csv_table.h"

namespace ardevo {

namespace {

// Lines and columns of byte offsets into the text. Characters are counted in blocks, so a file
// written on one long line costs no more than one written on many.
class TextPlaces {
public:
    explicit TextPlaces(std::string_view text) : text_(text) {
        lineStarts_.push_back(0);
        for (std::size_t at = text.find('\n'); at != std::string_view::npos;
             at = text.find('\n', at + 1))
            lineStarts_.push_back(at + 1);
        blockCharacters_.reserve(text.size() / Block + 1);
        std::size_t characters = 0;
        for (std::size_t block = 0; block < text.size(); block += Block) {
            // Stores the count before the block is added, so the first block has 0.
            blockCharacters_.push_back(characters);
            const std::size_t end = std::min(text.size(), block + Block);
            for (std::size_t i = block; i < end; ++i)
                characters += StartsCharacter(text[i]) ? 1 : 0;
        }
    }
    int Line(std::size_t offset) const {
        const auto after = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), offset);
        return static_cast<int>(after - lineStarts_.begin());
    }
    int Column(std::size_t offset) const {
        const std::size_t start = lineStarts_[static_cast<std::size_t>(Line(offset) - 1)];
        // The characters before the line's start are subtracted, so only those on the line itself
        // count, plus one for a 1-based column.
        return static_cast<int>(CharactersBefore(offset) - CharactersBefore(start)) + 1;
    }
    std::string_view Text() const { return text_; }

private:
    static constexpr std::size_t Block = 64;
    static bool StartsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }
    std::size_t CharactersBefore(std::size_t offset) const {
        offset = std::min(offset, text_.size());
        const std::size_t block = offset / Block;
        if (block >= blockCharacters_.size())
            return blockCharacters_.empty() ? 0 : blockCharacters_.back();
        std::size_t count = blockCharacters_[block];
        // Counts on from the block's stored total, at most 63 bytes: offset 130 lies in block 2,
        // so only bytes 128 and 129 are looked at.
        for (std::size_t i = block * Block; i < offset; ++i)
            count += StartsCharacter(text_[i]) ? 1 : 0;
        return count;
    }

    std::string_view text_;
    std::vector<std::size_t> lineStarts_;
    std::vector<std::size_t> blockCharacters_;  // characters before each block of Block bytes
};

// The id as a number, or nothing when it is missing, holds anything but digits or is longer than
// nine of them. Nine digits stay below one billion, so the sum cannot overflow. Leading zeros do
// not matter: "007" is 7.
std::optional<std::size_t> Id(const pugi::xml_node& node) {
    const std::string_view id = node.attribute("id").value();
    if (id.empty() || id.size() > 9)
        return std::nullopt;
    std::size_t value = 0;
    for (const char c : id) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(c - '0');
    }
    return value;
}

class KvtmlParser {
public:
    // Keeps a reference to `places`, which must outlive the parser.
    KvtmlParser(const TextPlaces& places, std::size_t skipped)
        : places_(places), skipped_(skipped) {}

    void Read(const pugi::xml_node& root, KvtmlDocument& document);

private:
    int Line(const pugi::xml_node& node) const { return places_.Line(Offset(node)); }
    std::size_t Offset(const pugi::xml_node& node) const {
        const auto offset = node.offset_debug();
        // pugixml gives a negative offset when it knows none; that falls back to the start of the
        // text. Otherwise the skipped bytes are added, as the parser saw the text without them:
        // after a three-byte mark, its offset 10 is 13 here.
        return offset < 0 ? 0 : static_cast<std::size_t>(offset) + skipped_;
    }

    // The text of an element, with where it is written.
    std::optional<KvtmlText> Text(const pugi::xml_node& element) const {
        if (!element)
            return std::nullopt;
        KvtmlText text;
        text.text = element.text().get();
        const pugi::xml_node data = element.first_child();
        // Only an element with a single run of text as its child has one place where that text is
        // written. For others the element's own place gives the line.
        const bool plain = data && data == element.last_child() && data.type() == pugi::node_pcdata;
        const std::size_t at = plain ? Offset(data) : Offset(element);
        text.line = places_.Line(at);
        // The column is set only if the file holds the same bytes as the parsed text; a decoded
        // "&amp;" makes them differ, and columns within the text would no longer match the file.
        // The size test comes first because substr throws past the end.
        if (plain && at <= places_.Text().size() &&
            places_.Text().substr(at).starts_with(text.text))
            text.column = places_.Column(at);
        return text;
    }

    void ReadLessons(const pugi::xml_node& lessons, KvtmlDocument& document);

    const TextPlaces& places_;
    std::size_t skipped_;  // bytes before the parsed buffer (a byte-order mark)
    // From an entry's id to its index in document.entries.
    std::map<std::size_t, std::size_t> entryById_;
    // By entry index: whether a lesson has already taken the entry.
    std::vector<bool> inLesson_;
};

void KvtmlParser::Read(const pugi::xml_node& root, KvtmlDocument& document) {
    const pugi::xml_node information = root.child("information");
    if (auto title = Text(information.child("title")))
        document.title = std::move(title);

    for (const auto& identifier : root.child("identifiers").children("identifier")) {
        const auto id = Id(identifier);
        if (!id || *id >= KvtmlMaxColumns)
            continue;
        // Ids may come in any order and with gaps, so the vector grows to fit the largest one and
        // the gaps keep empty identifiers.
        if (document.identifiers.size() <= *id)
            document.identifiers.resize(*id + 1);
        document.identifiers[*id] = {identifier.child_value("name"),
                                     identifier.child_value("locale")};
    }

    for (const auto& element : root.child("entries").children("entry")) {
        KvtmlEntry entry;
        entry.line = Line(element);
        for (const auto& translation : element.children("translation")) {
            const auto id = Id(translation);
            if (!id)
                continue;
            // The limit comes before the resize, so a huge id cannot make the vector huge; the
            // translation is counted instead.
            if (*id >= KvtmlMaxColumns) {
                ++document.translationsPastLastColumn;
                continue;
            }
            if (entry.translations.size() <= *id)
                entry.translations.resize(*id + 1);
            // The first translation with a text wins for its id. One without a <text> leaves the
            // slot empty, and a later one may still fill it.
            if (!entry.translations[*id])
                entry.translations[*id] = Text(translation.child("text"));
        }
        // emplace does not overwrite, so of two entries with the same id the first is the one
        // lessons find. The size is read before push_back and is thus this entry's index. An entry
        // without an id is kept, but no lesson can refer to it.
        if (const auto id = Id(element))
            entryById_.emplace(*id, document.entries.size());
        document.entries.push_back(std::move(entry));
    }

    // Sized once all entries are in, because ReadLessons indexes it by entry.
    inLesson_.assign(document.entries.size(), false);
    ReadLessons(root.child("lessons"), document);
}

// Lessons in document order, a parent before its children; walked without recursion, as a
// file may nest them as deep as it likes.
void KvtmlParser::ReadLessons(const pugi::xml_node& lessons, KvtmlDocument& document) {
    pugi::xml_node container = lessons.child("container");
    while (container) {
        KvtmlLesson lesson;
        lesson.name = container.child_value("name");
        for (const auto& reference : container.children("entry")) {
            const auto id = Id(reference);
            const auto found = id ? entryById_.find(*id) : entryById_.end();
            // A missing or malformed id and an id that no entry has are counted alike.
            if (found == entryById_.end()) {
                ++document.lessonEntriesUnknown;
            } else if (inLesson_[found->second]) {
                // An entry stays with the first lesson that names it; a repeat, even within the
                // same lesson, is only counted.
                ++document.lessonEntriesRepeated;
            } else {
                inLesson_[found->second] = true;
                lesson.entries.push_back(found->second);
            }
        }
        document.lessons.push_back(std::move(lesson));
        // Goes down before going sideways. With A holding B and C, and D after A, the order is A,
        // B, C, D.
        if (const auto child = container.child("container")) {
            container = child;
            continue;
        }
        // Climbs until a level has a next sibling. From C there is none, so it goes up to A and on
        // to D; from D it reaches `lessons`, which ends the walk.
        while (container != lessons) {
            if (const auto sibling = container.next_sibling("container")) {
                container = sibling;
                break;
            }
            container = container.parent();
        }
        if (container == lessons)
            break;
    }
}

}  // namespace

KvtmlRead ReadKvtml(std::string_view text) {
    KvtmlRead read;
    const std::string_view body = WithoutByteOrderMark(text);
    // Built on the full text, not on `body`, so offsets from the parser need `skipped` added
    // before they are looked up.
    const TextPlaces places(text);
    pugi::xml_document xml;
    const auto parsed =
        xml.load_buffer(body.data(), body.size(), pugi::parse_default, pugi::encoding_utf8);
    const std::size_t skipped = text.size() - body.size();
    if (!parsed) {
        read.errorLine = places.Line(
            static_cast<std::size_t>(std::max<std::ptrdiff_t>(parsed.offset, 0)) + skipped);
        read.error = std::string("not well-formed XML: ") + parsed.description();
        return read;
    }
    const pugi::xml_node root = xml.child("kvtml");
    if (!root) {
        read.errorLine = 1;
        read.error = "not a KVTML file: its root element is not <kvtml>";
        return read;
    }
    const std::string_view version = root.attribute("version").value();
    // Only the first character is tested, so "2.0" passes. A missing attribute reads as an empty
    // string and is refused.
    if (!version.starts_with('2')) {
        read.errorLine = places.Line(
            static_cast<std::size_t>(std::max<std::ptrdiff_t>(root.offset_debug(), 0)) + skipped);
        read.error = "KVTML version \"" + std::string(version) + "\": only KVTML 2 files are read";
        return read;
    }
    KvtmlDocument document;
    KvtmlParser(places, skipped).Read(root, document);
    read.document = std::move(document);
    return read;
}

}  // namespace ardevo
