/*
 * Picks the format a quiz is built in and words the reason for it. ChooseFormat lets a forced
 * format decide first, then the source's own format, and last the characters of its texts. For
 * that last test UnicodeNeed goes through the list from TextsOf, checks each text against its code
 * page and stops at the first misfit.
 */
#include "authoring/format_choice.h"

#include <vector>

#include "authoring/source_text.h"

namespace ardevo {

namespace {

// Holds a pointer to the text, not a copy, so the string must outlive the list.
struct PlacedText {
    std::string where;  // "quiz.toml line 3"
    const std::string* text;
    TextCodePage page;
};

// Every text of the source with the code pages the builder holds it to in the first format.
std::vector<PlacedText> TextsOf(const QuizSource& s) {
    std::vector<PlacedText> texts;
    // The key serves to look up the line in the TOML file; the text's address is what gets stored.
    const auto key = [&](const std::string& k, const std::string& text, TextCodePage page) {
        texts.push_back(
            {s.tomlPath.filename().string() + " line " + std::to_string(s.places.At(k).line), &text,
             page});
    };
    key("title", s.title, s.infoInQuiz ? TextCodePage::Ansi : TextCodePage::Oem);
    key("data", s.dataName, TextCodePage::Ansi);
    if (s.prompt) {
        // An empty first prefix changes the code page for all three prompt texts, not for the
        // prefix alone.
        const auto page =
            s.prompt->prefix1.empty() ? TextCodePage::Oem : TextCodePage::AnsiThroughOem;
        key("prompt.prefix1", s.prompt->prefix1, page);
        key("prompt.prefix2", s.prompt->prefix2, page);
        key("prompt.suffix", s.prompt->suffix, page);
    }
    for (std::size_t i = 0; i < s.info.size(); ++i)
        key("info." + std::to_string(i), s.info[i], TextCodePage::AnsiThroughOem);
    for (std::size_t i = 0; i < s.labels.size(); ++i)
        key("labels." + std::to_string(i), s.labels[i], TextCodePage::Ansi);
    for (std::size_t i = 0; i < s.rankingEntries.size(); ++i) {
        key("ranking.entries." + std::to_string(i) + ".name", s.rankingEntries[i].name,
            TextCodePage::Oem);
    }
    key("display.font.face", s.display.font.lfFaceName, TextCodePage::Ansi);
    // Items come after the texts of the TOML file, so a misfit there is the one reported when both
    // have one.
    for (const auto& item : s.items) {
        for (const auto& field : item.fields) {
            texts.push_back({s.itemsPath.filename().string() + " line " + std::to_string(item.line),
                             &field, TextCodePage::Oem});
        }
    }
    return texts;
}

// Why a source of version 1.02 needs the Unicode format: its first text the code pages lack.
std::optional<std::string> UnicodeNeed(const QuizSource& source) {
    // Only version 1.02 has a Unicode form; the builder reports what the others cannot hold.
    if (source.version != QuizVersion::V102)
        return std::nullopt;
    // The order of TextsOf decides which text the reason names; later misfits are not looked for.
    for (const auto& t : TextsOf(source)) {
        if (const auto c = CharacterOutside(*t.text, t.page)) {
            return DescribeCharacter(*c) + " in \"" + *t.text + "\" (" + t.where +
                   ") does not fit the first format's code pages";
        }
    }
    return std::nullopt;
}

}  // namespace

FormatChoice ChooseFormat(const QuizSource& source, std::optional<QuizFormat> forced) {
    if (forced == QuizFormat::Unicode)
        return {QuizFormat::Unicode, "chosen with --format 2"};
    // The forced format stands whatever the texts hold. The check still runs, so that a misfit
    // replaces the plain reason and sets unicodeNeeded.
    if (forced == QuizFormat::CodePage) {
        const auto need = UnicodeNeed(source);
        return {QuizFormat::CodePage, need ? *need : "chosen with --format 1", need.has_value()};
    }
    // Tested after `forced`, so --format 1 overrides even a source whose format is "2.00".
    if (source.format == QuizFormat::Unicode)
        return {QuizFormat::Unicode, "the source's format is \"2.00\""};
    if (auto need = UnicodeNeed(source))
        return {QuizFormat::Unicode, std::move(*need)};
    return {QuizFormat::CodePage, "every text fits the first format's code pages"};
}

}  // namespace ardevo
