#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/configuration_block.h"
#include "files/quiz_format.h"

namespace ardevo {

// A quiz as its author writes it: a TOML file and a tab-separated items file. Every text here
// is UTF-8 as written (the font's face name too); the builder turns each into the code page
// of the file that keeps it.

// Where a value was written, for messages.
struct SourcePlace {
    int line = 0;
    int column = 0;  // of a text's first character; 0 when not known (escapes, several lines)
};

// Places by key path ("title", "prompt.prefix1", "labels.0", "ranking.entries.2.name").
class SourcePlaces {
public:
    void Set(std::string key, SourcePlace place) { places_[std::move(key)] = place; }
    bool Has(std::string_view key) const { return places_.find(key) != places_.end(); }
    // The place of the key, else of the nearest enclosing key that has one, else line 1.
    SourcePlace At(std::string_view key) const;

private:
    std::map<std::string, SourcePlace, std::less<>> places_;
};

struct SourcePrompt {
    std::string prefix1, prefix2, suffix;
};

struct SourceDate {
    int year = 0, month = 0, day = 0;
};

struct SourceRankingEntry {
    std::string name;
    std::int16_t level = 0;
    std::int16_t score = 0;
};

struct SourceItem {
    int line = 0;  // in the items file
    std::int16_t level = 1;
    std::vector<std::string> fields;
    std::vector<int> fieldColumns;  // 1-based column of each field in its line; empty if unknown
};

// The display settings a source gets when it has no [display] table.
ConfigurationBlock DefaultDisplay();
// The ranking length a source gets when its [ranking] table does not give one.
inline constexpr std::int16_t DefaultRankingLength = 10;

struct QuizSource {
    std::filesystem::path tomlPath;   // as given, for messages
    std::filesystem::path itemsPath;  // the items file, beside the TOML file

    QuizVersion version = QuizVersion::V102;
    // The second (Unicode) format, written format = "2.00": version 1.02's structure with
    // every text in UTF-8. Otherwise ardevo-make chooses by the texts.
    QuizFormat format = QuizFormat::CodePage;
    std::string title;
    std::string dataName;
    std::string itemsFile;  // as written in the TOML file
    std::int8_t displayMode = 1;
    std::vector<std::int8_t> columns;
    std::vector<std::string> labels;
    std::int16_t initialLevel = 1;
    std::int16_t questionsPerCycle = 0;
    std::int16_t minRightAnswers = 0;
    std::uint8_t promptLines = 1;
    std::optional<char> lineBreak;
    std::array<std::string, 4> info;
    bool infoInQuiz = true;
    std::optional<SourcePrompt> prompt;
    std::int16_t rankingLength = DefaultRankingLength;
    SourceDate rankingDate;
    std::vector<SourceRankingEntry> rankingEntries;
    ConfigurationBlock display = DefaultDisplay();
    std::vector<SourceItem> items;

    SourcePlaces places;
};

}  // namespace ardevo
