#pragma once

#include <filesystem>
#include <string_view>

#include "authoring/diagnostic.h"
#include "authoring/quiz_source.h"

namespace ardevo {

struct SourceRead {
    QuizSource source;
    Diagnostics diagnostics;
    bool ok() const { return diagnostics.empty(); }
};

// Reads a quiz source: the TOML file and the items file it names, beside it. Reports the
// TOML syntax, unknown keys, values of the wrong type or outside what their key allows, and
// malformed item lines; the rules that tie values together are the builder's.
// `today` is the ranking date of a source that gives none.
SourceRead ReadQuizSource(const std::filesystem::path& tomlPath, SourceDate today);
// The same for texts in memory; `tomlPath` names the TOML text in messages.
SourceRead ReadQuizSourceText(const std::filesystem::path& tomlPath, std::string_view tomlText,
                              std::string_view itemsText, SourceDate today);

// The ranking date a source may give: a ranking file keeps the year from 1980 on in a byte.
inline constexpr int RankingYearMin = 1980;
inline constexpr int RankingYearMax = 2107;

}  // namespace ardevo
