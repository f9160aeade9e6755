#include "editor/quiz_check.h"

#include <algorithm>
#include <charconv>
#include <map>

#include "authoring/format_choice.h"
#include "authoring/quiz_save.h"
#include "authoring/source_reader.h"
#include "authoring/source_writer.h"
#include "editor/quiz_settings.h"
#include "files/random_generator.h"

namespace ardevo {

namespace {

// The items file starts with one comment line; the item written k-th is on line k + 2.
constexpr int FirstItemLine = 2;

constexpr const char* FontKeys[] = {
    "face",          "height",         "width",     "escapement",      "orientation",
    "weight",        "italic",         "underline", "strikeout",       "charset",
    "out_precision", "clip_precision", "quality",   "pitch_and_family"};

// Every key a source of this shape may give, each before the keys inside it.
std::vector<std::string> SettingKeys(const QuizSource& s) {
    std::vector<std::string> keys = {"format", "title", "data", "items", "display_mode", "columns"};
    for (std::size_t i = 0; i < s.columns.size(); ++i)
        keys.push_back("columns." + std::to_string(i));
    keys.push_back("labels");
    for (std::size_t i = 0; i < s.labels.size(); ++i)
        keys.push_back("labels." + std::to_string(i));
    for (const auto* key : {"initial_level", "questions_per_cycle", "min_right_answers",
                            "prompt_lines", "line_break", "info"}) {
        keys.emplace_back(key);
    }
    for (std::size_t i = 0; i < s.info.size(); ++i)
        keys.push_back("info." + std::to_string(i));
    for (const auto* key :
         {"info_in", "prompt", "prompt.prefix1", "prompt.prefix2", "prompt.suffix", "ranking",
          "ranking.length", "ranking.date", "ranking.entries"}) {
        keys.emplace_back(key);
    }
    const auto entries = std::max(s.rankingEntries.size(),
                                  static_cast<std::size_t>(std::max<int>(s.rankingLength, 0)));
    for (std::size_t i = 0; i < entries; ++i) {
        const auto entry = "ranking.entries." + std::to_string(i);
        keys.push_back(entry);
        for (const auto* field : {".name", ".level", ".score"})
            keys.push_back(entry + field);
    }
    keys.emplace_back("display");
    keys.emplace_back("display.font");
    for (const auto* field : FontKeys)
        keys.push_back("display.font." + std::string(field));
    for (const auto* key : {"display.horizontal", "display.vertical", "display.sound"})
        keys.emplace_back(key);
    return keys;
}

// The key a reader's message on `line` of the TOML text is about: of the keys written on that
// line, the one the message starts with, else the outermost.
std::string KeyOnLine(const QuizSource& read, const std::vector<std::string>& keys, int line,
                      const std::string& message) {
    std::string first, named;
    for (const auto& key : keys) {
        if (!read.places.Has(key) || read.places.At(key).line != line)
            continue;
        if (first.empty())
            first = key;
        if (message.starts_with(key) && key.size() > named.size())
            named = key;
    }
    return named.empty() ? first : named;
}

// "field N..." names the item's field N; the other item messages are about the item's level
// or its number of fields, shown on the level.
int ItemColumn(const std::string& message) {
    constexpr std::string_view prefix = "field ";
    if (!message.starts_with(prefix))
        return 0;
    int field = 0;
    const char* begin = message.data() + prefix.size();
    const auto [end, error] = std::from_chars(begin, message.data() + message.size(), field);
    return error == std::errc() && field >= 1 ? field : 0;
}

// The key a message starts with ("labels: ..."), when it is one of `keys`: the key of a message
// whose key the source does not give, so that no line of it names one.
std::string LeadingKey(const std::vector<std::string>& keys, const std::string& message) {
    const auto end = message.find_first_of(":,");
    if (end == std::string::npos)
        return {};
    const auto token = message.substr(0, end);
    return std::find(keys.begin(), keys.end(), token) != keys.end() ? token : std::string();
}

CheckMark SettingMark(std::string key, std::string message) {
    CheckMark mark;
    // "items" is about the quiz's items as a whole, which no setting holds.
    mark.place = key.empty() || key == "items" ? CheckMark::Place::Quiz : CheckMark::Place::Setting;
    mark.key = std::move(key);
    mark.message = std::move(message);
    return mark;
}

CheckMark ItemMark(const Diagnostic& d, const std::vector<int>& rowOfItem) {
    CheckMark mark;
    mark.message = d.message;
    const int k = d.line - FirstItemLine;
    if (k < 0 || k >= static_cast<int>(rowOfItem.size()))
        return mark;
    mark.place = CheckMark::Place::Cell;
    mark.row = rowOfItem[static_cast<std::size_t>(k)];
    mark.column = ItemColumn(d.message);
    return mark;
}

}  // namespace

bool BlankItem(const SourceItem& item) {
    return std::all_of(item.fields.begin(), item.fields.end(),
                       [](const std::string& field) { return field.empty(); });
}

QuizCheck CheckQuiz(const QuizSource& edited, const std::string& baseName,
                    const std::filesystem::path& folder) {
    QuizCheck check;
    QuizSource written = SettingsOf(edited);
    written.itemsFile = baseName + ".tsv";
    check.tomlText = WriteSourceToml(written);
    std::vector<int> rowOfItem;
    written.items.reserve(edited.items.size());
    for (std::size_t row = 0; row < edited.items.size(); ++row) {
        if (BlankItem(edited.items[row]))
            continue;
        written.items.push_back(edited.items[row]);
        rowOfItem.push_back(static_cast<int>(row));
    }
    check.itemsText = WriteSourceItems(written);

    const auto tomlPath = folder / (baseName + ".toml");
    auto read = ReadQuizSourceText(tomlPath, check.tomlText, check.itemsText, edited.rankingDate);
    const auto keys = SettingKeys(written);
    if (!read.ok()) {
        for (const auto& d : read.diagnostics) {
            if (d.file == tomlPath) {
                auto key = KeyOnLine(read.source, keys, d.line, d.message);
                check.marks.push_back(SettingMark(
                    key.empty() ? LeadingKey(keys, d.message) : std::move(key), d.message));
            } else {
                check.marks.push_back(ItemMark(d, rowOfItem));
            }
        }
        return check;
    }
    check.source = std::move(read.source);
    check.seed = ContentSeed(check.source);
    // Each key on a line of its own, so that a message's line names its key; the keys the
    // source gives stay the ones it gives, which some rules ask. The items' messages count
    // characters within a field, which is what the grid shows.
    SourcePlaces given = std::move(check.source.places);
    SourcePlaces ownLines;
    std::map<int, std::string> keyOfLine;
    for (const auto& key : keys) {
        if (!given.Has(key))
            continue;
        // Line 1 is where a key the source does not give is placed.
        const int line = static_cast<int>(keyOfLine.size()) + 2;
        ownLines.Set(key, {line, 0});
        keyOfLine[line] = key;
    }
    check.source.places = std::move(ownLines);
    for (auto& item : check.source.items)
        item.fieldColumns.clear();

    RandomGenerator random(check.seed);
    auto built = BuildQuiz(check.source, random, ChooseFormat(check.source, std::nullopt).format);
    check.source.places = std::move(given);
    check.built = std::move(built.quiz);
    for (const auto& d : built.diagnostics) {
        if (d.file == tomlPath) {
            const auto found = keyOfLine.find(d.line);
            check.marks.push_back(SettingMark(
                found == keyOfLine.end() ? LeadingKey(keys, d.message) : found->second, d.message));
        } else {
            check.marks.push_back(ItemMark(d, rowOfItem));
        }
    }
    return check;
}

}  // namespace ardevo
