/*
 * Checks a quiz source and turns it into the bytes of three files: quiz, index and dictionary. The
 * checks add diagnostics and mostly carry on, so that one run reports many problems at once; a
 * single one is enough to withhold the result. Texts are encoded as they are placed, in a code
 * page that depends on the file they go to, or in UTF-8 for the Unicode format. Items are sorted
 * by level before their bytes are laid down, because the index file's positions and level table
 * both rely on that order. The index file is written and measured before the quiz file is made.
 */
#include "authoring/quiz_builder.h"
#include "authoring/plural.h"

#include <algorithm>

#include "authoring/source_text.h"
#include "files/data_name.h"
#include "files/item_record.h"
#include "files/ranking_file.h"
#include "files/unicode_ranking_file.h"

namespace ardevo {

namespace {

// A stored text of the quiz file holds at most 200 characters; the texts that may live in the
// quiz file or in the index file keep that limit in both, so that moving them changes nothing.
constexpr std::string_view QuizTextKeeper = "a text of the quiz file holds";
constexpr std::string_view PromptKeeper = "a prompt text holds";

// Holds references to the source and to the caller's diagnostics, so both must outlive it. The
// helpers report into diagnostics_ and do not stop the build themselves; Build decides by whether
// the list has grown.
class Builder {
public:
    Builder(const QuizSource& source, QuizFormat format, Diagnostics& diagnostics)
        : s_(source), unicode_(format == QuizFormat::Unicode), diagnostics_(diagnostics) {}

    std::optional<BuiltQuiz> Build(RandomGenerator& random);

private:
    // The key is looked up for the line to report, so it must be spelled as the places table
    // spells it, such as "labels.0" for the first label.
    void Error(std::string_view key, std::string message) {
        diagnostics_.push_back({s_.tomlPath, s_.places.At(key).line, std::move(message)});
    }
    void ItemError(const SourceItem& item, std::string message) {
        diagnostics_.push_back({s_.itemsPath, item.line, std::move(message)});
    }

    std::string Text(std::string_view key, const std::string& name, const std::string& utf8,
                     TextCodePage page, std::size_t maxChars, std::string_view keeper);
    // The second format keeps every text in UTF-8, and its limits count characters.
    TextCodePage Page(TextCodePage firstFormat) const {
        return unicode_ ? TextCodePage::Utf8 : firstFormat;
    }
    std::size_t Length(const std::string& text) const {
        // For code page texts the byte count stands for the character count. This takes encoded
        // text, not the UTF-8 of the source, except where the two are the same.
        return unicode_ ? CharacterCount(text) : text.size();
    }
    void CheckVersionRules();
    void CheckPromptLines();
    void CheckLabels();
    std::string IndexTitle();
    std::optional<std::string> Field(const SourceItem& item, std::size_t i);
    void CheckAnswer(const SourceItem& item, std::size_t i, const std::string& field);

    const QuizSource& s_;
    bool unicode_;
    Diagnostics& diagnostics_;
};

// Encodes one text for its place in a file and checks its length after encoding. A text that
// cannot be encoded is reported and comes back empty; one that is too long is reported and comes
// back whole. Either way the caller can go on and find further problems.
std::string Builder::Text(std::string_view key, const std::string& name, const std::string& utf8,
                          TextCodePage page, std::size_t maxChars, std::string_view keeper) {
    TextProblem problem;
    auto bytes = EncodeSourceText(utf8, Page(page), problem);
    if (!bytes) {
        const auto place = s_.places.At(key);
        // With a known column the message points into the source line: a text starting at column 9
        // with its problem at character 3 gives 9 + 3 - 1 = 11. Otherwise the position counts
        // within the text.
        const auto where = place.column > 0
                               ? "column " + std::to_string(static_cast<std::size_t>(place.column) +
                                                            problem.column - 1)
                               : "character " + std::to_string(problem.column);
        Error(key, name + ", " + where + ": " + problem.message);
        return {};
    }
    if (Length(*bytes) > maxChars) {
        Error(key, name + ": " + Counted(Length(*bytes), "character") + "; " + std::string(keeper) +
                       " at most " + std::to_string(maxChars));
    }
    return std::move(*bytes);
}

void Builder::CheckVersionRules() {
    if (unicode_ && s_.version != QuizVersion::V102) {
        Error("format", "format: the Unicode format (2.00) has the structure of 1.02, not of " +
                            std::string(VersionText(s_.version)) +
                            "; write format = \"2.00\" or \"1.02\"");
    }
    if (s_.version != QuizVersion::V100)
        return;
    // A 1.00 quiz asks its record's second field and expects the third; the first is never
    // shown.
    if (s_.columns.size() == 2 && !(s_.columns[0] == 2 && s_.columns[1] == 3)) {
        Error("columns", "columns: format 1.00 asks field 2 and expects field 3: write [2, 3]");
    } else if (s_.columns.size() > 2) {
        Error("columns", "columns: format 1.00 has one answer column: write [2, 3]");
    }
    if (s_.displayMode != 1) {
        Error("display_mode",
              "display_mode: format 1.00 allows only display mode 1 (in display mode 2 a 1.00 "
              "quiz would never show its prompt)");
    }
    for (const auto* key : {"prompt_lines", "line_break"}) {
        // Goes by whether the key has a recorded place, not by its value, so writing prompt_lines
        // = 1 is refused too.
        if (s_.places.Has(key)) {
            Error(key, std::string(key) + ": format 1.00 keeps no prompt lines; remove the key");
        }
    }
    // Each offending item gets its own message with its own line.
    for (const auto& item : s_.items) {
        if (item.fields.size() != 3) {
            ItemError(item, "a format 1.00 item has exactly three fields, this one has " +
                                std::to_string(item.fields.size()));
        }
    }
}

void Builder::CheckPromptLines() {
    if (s_.version == QuizVersion::V100)
        return;
    // The two settings must agree: 3 prompt lines without a break character and 1 prompt line with
    // one are both refused. Build reads the character only when there is more than one line.
    if (s_.promptLines > 1 && !s_.lineBreak) {
        Error("prompt_lines",
              "prompt_lines: above 1 it needs a line_break character that marks the breaks");
    }
    if (s_.promptLines == 1 && s_.lineBreak) {
        Error("line_break", "line_break: serves only when prompt_lines is above 1");
    }
}

void Builder::CheckLabels() {
    // The first column is the question, so columns 1, 2, 3 call for two labels. Build turns away
    // fewer than two columns before calling this, which keeps the unsigned subtraction from
    // wrapping.
    const std::size_t answers = s_.columns.size() - 1;
    if (s_.displayMode == 1) {
        if (!s_.labels.empty()) {
            Error("labels", "labels: display mode 1 shows no labels; remove them");
        }
    } else if (s_.labels.size() != answers) {
        Error("labels", "labels: " + Counted(s_.labels.size(), "label") + " for " +
                            Counted(answers, "answer column") +
                            "; give one label per answer column");
    }
}

std::string Builder::IndexTitle() {
    auto title = Text("title", "title", s_.title, TextCodePage::Oem, IndexTitleMax,
                      "the index file's title holds");
    // A title that failed to encode is empty here and has been reported already, so it gets no
    // second message; the test also keeps back() off an empty string.
    if (!title.empty() && (title.back() == ' ' || title.back() == '.')) {
        Error("title", std::string("title: ends in a ") +
                           (title.back() == ' ' ? "blank" : "period") +
                           ", which the program removes from the index file's title");
    }
    return title;
}

// Gives the encoded field, or nothing once a problem has been reported. The caller must not write
// a field that came back as nothing.
std::optional<std::string> Builder::Field(const SourceItem& item, std::size_t i) {
    const auto& field = item.fields[i];
    // Takes a character position within the field, from 1. A field starting at column 12 with a
    // problem at character 4 is reported at column 15; without recorded columns, the character
    // position itself is given.
    const auto where = [&](std::size_t column) {
        const auto name = "field " + std::to_string(i + 1);
        if (i < item.fieldColumns.size()) {
            return name + ", column " +
                   std::to_string(static_cast<std::size_t>(item.fieldColumns[i]) + column - 1);
        }
        return name + ", character " + std::to_string(column);
    };
    TextProblem problem;
    auto bytes = EncodeSourceText(field, Page(TextCodePage::Oem), problem);
    if (!bytes) {
        ItemError(item, where(problem.column) + ": " + problem.message);
        return std::nullopt;
    }
    // Searched in the UTF-8 source, where a backslash byte is never part of a longer character.
    // The byte offset is then turned into a character position: in "é\" the slash is at byte
    // offset 2 but is character 2 because one character precedes it.
    const auto slash = field.find(FieldSeparatorChar);
    if (slash != std::string::npos) {
        ItemError(item, where(CharacterCount(std::string_view(field).substr(0, slash)) + 1) +
                            ": a backslash ends a field in the dictionary file, so no field "
                            "can hold one");
        return std::nullopt;
    }
    return bytes;
}

// Takes the encoded field, since the length limit applies to the stored form. An answer may get
// two messages, one for a blank at its end and one for its length.
void Builder::CheckAnswer(const SourceItem& item, std::size_t i, const std::string& field) {
    const auto name = "field " + std::to_string(i + 1);
    // The empty case has to come first, as back() needs at least one character.
    if (field.empty()) {
        ItemError(item, name + ": the answer is empty; only an empty reply would be right");
    } else if (field.back() == ' ') {
        ItemError(item, name +
                            ": the answer ends in a blank, which the program strips from what "
                            "is typed, so it could never be answered right");
    }
    if (Length(field) > AnswerMaxChars) {
        ItemError(item, name + ": the answer has " + Counted(Length(field), "character") +
                            "; the answer box takes at most " + std::to_string(AnswerMaxChars));
    }
}

std::optional<BuiltQuiz> Builder::Build(RandomGenerator& random) {
    // Problems are recognised by growth of the list, so entries that were there before do not fail
    // this build.
    const std::size_t errorsBefore = diagnostics_.size();
    // Has to precede everything else: CheckLabels subtracts one from the number of columns, and
    // the question field is read from the first.
    if (s_.columns.size() < 2)
        return std::nullopt;  // reported by the reader
    CheckVersionRules();
    CheckPromptLines();
    CheckLabels();

    BuiltQuiz built;
    QuizFile& quiz = built.quiz;
    IndexFile& index = built.index;
    quiz.format = unicode_ ? QuizFormat::Unicode : QuizFormat::CodePage;
    quiz.version = s_.version;
    quiz.displayMode = s_.displayMode;
    quiz.columns = s_.columns;
    index.format = quiz.format;
    index.versionCode = std::string(unicode_ ? UnicodeVersionCode : VersionCode(s_.version));

    quiz.dataName =
        Text("data", "data", s_.dataName, TextCodePage::Ansi, StoredTextMaxChars, QuizTextKeeper);
    if (!DataNamePath(s_.dataName)) {
        Error("data", "data: \"" + s_.dataName +
                          "\" must name a file inside the quiz file's folder (no absolute name, no "
                          "\"..\", no empty part)");
    }

    if (s_.version != QuizVersion::V100) {
        quiz.promptLines = s_.promptLines;
        // A missing break character was only reported by CheckPromptLines, so the optional is
        // tested again before it is read.
        if (s_.promptLines > 1 && s_.lineBreak) {
            quiz.lineBreakChar = static_cast<std::uint8_t>(*s_.lineBreak);
        }
    }

    // An empty prefix 1 is the quiz file's sign that the index file gives the prompt texts.
    if (s_.prompt && !s_.prompt->prefix1.empty()) {
        const auto text = [&](std::string_view key, const std::string& utf8) {
            return Text(key, std::string(key), utf8, TextCodePage::AnsiThroughOem,
                        StoredTextMaxChars, QuizTextKeeper);
        };
        quiz.prompt = QuizPrompt{text("prompt.prefix1", s_.prompt->prefix1),
                                 text("prompt.prefix2", s_.prompt->prefix2),
                                 text("prompt.suffix", s_.prompt->suffix)};
    } else if (s_.prompt) {
        // Bound for the index file, these texts take the OEM page instead of the one used for the
        // quiz file; the length limit is the same.
        const auto text = [&](std::string_view key, const std::string& utf8) {
            return Text(key, std::string(key), utf8, TextCodePage::Oem, StoredTextMaxChars,
                        PromptKeeper);
        };
        index.prefix2 = text("prompt.prefix2", s_.prompt->prefix2);
        index.suffix = text("prompt.suffix", s_.prompt->suffix);
    }

    // Encoded before the target is chosen, since both the quiz file's info block and the index
    // file take these four texts in the same form.
    std::array<std::string, 4> info;
    for (std::size_t i = 0; i < info.size(); ++i) {
        info[i] =
            Text("info." + std::to_string(i), "info text " + std::to_string(i + 1), s_.info[i],
                 TextCodePage::AnsiThroughOem, StoredTextMaxChars, QuizTextKeeper);
    }
    const auto& d = s_.rankingDate;
    const RankingDate date = MakeRankingDate(d.day, d.month, d.year);
    // The title, the cycle settings, the info texts and the ranking date go to just one of the two
    // files. The title's encoding and limit depend on which: the index file's title also may not
    // end in a blank or period.
    if (s_.infoInQuiz) {
        QuizInfoBlock block;
        block.questionsPerCycle = s_.questionsPerCycle;
        block.minRightAnswers = s_.minRightAnswers;
        block.title = Text("title", "title", s_.title, TextCodePage::Ansi, StoredTextMaxChars,
                           QuizTextKeeper);
        block.info = info;
        block.defaultRankingDate = {date[0], date[1], date[2], 0};
        quiz.info = std::move(block);
    } else {
        index.title = IndexTitle();
        index.questionsPerCycle = s_.questionsPerCycle;
        index.minRightAnswers = s_.minRightAnswers;
        index.info = info;
        index.ranking.date = date;
    }

    std::vector<std::string> labels;
    // Encoded even when no file will take them, so that a bad label is still reported.
    for (std::size_t i = 0; i < s_.labels.size(); ++i) {
        labels.push_back(Text("labels." + std::to_string(i), "label " + std::to_string(i + 1),
                              s_.labels[i], TextCodePage::Ansi, StoredTextMaxChars,
                              QuizTextKeeper));
    }
    // Only a 1.02 quiz file with its info block has room for labels.
    if (s_.version == QuizVersion::V102 && s_.infoInQuiz) {
        quiz.labels = std::move(labels);
    } else if (s_.displayMode == 2) {
        index.labels = std::move(labels);
    }

    if (static_cast<std::size_t>(s_.rankingLength) < s_.rankingEntries.size()) {
        Error("ranking.entries",
              "ranking.entries: " + Counted(s_.rankingEntries.size(), "entry", "entries") +
                  " for a ranking list of length " + std::to_string(s_.rankingLength));
    }
    // Fills the list to its full length: with a length of 10 and one entry given, the other nine
    // are default entries. Scores and names are pushed in step, so the same index belongs to the
    // same entry in both lists.
    for (std::int16_t i = 0; i < s_.rankingLength; ++i) {
        const auto n = static_cast<std::size_t>(i);
        SourceRankingEntry entry;
        if (n < s_.rankingEntries.size())
            entry = s_.rankingEntries[n];
        const auto key = "ranking.entries." + std::to_string(n);
        const auto name =
            Text(key + ".name", "ranking entry " + std::to_string(n + 1) + " name", entry.name,
                 TextCodePage::Oem, RankingNameMaxChars, "a ranking name holds");
        index.ranking.scores.push_back({entry.level, entry.score});
        if (unicode_) {
            index.ranking.unicodeNames.push_back(
                MakeUnicodeRankingField<UnicodeRankingNameSize>(name));
        } else {
            index.ranking.names.push_back(MakeRankingField<RankingNameSize>(name));
        }
    }

    quiz.configuration = s_.display;
    // Has to follow the copy of the whole configuration, which brings the face name in the
    // source's encoding; this replaces it with the encoded one.
    quiz.configuration->font.lfFaceName =
        Text("display.font.face", "display.font.face", s_.display.font.lfFaceName,
             TextCodePage::Ansi, LogFontFaceMax, "a font name holds");

    // Items, in level order and in their order within a level.
    std::vector<const SourceItem*> items;
    for (const auto& item : s_.items)
        items.push_back(&item);
    // Sorts pointers, leaving the source's own order alone. The order fixed here is that of the
    // dictionary, the item positions and the level table.
    std::stable_sort(items.begin(), items.end(),
                     [](const SourceItem* a, const SourceItem* b) { return a->level < b->level; });
    const auto fieldCount = static_cast<std::size_t>(quiz.FieldCount());
    // Columns count fields from 1, the field vector from 0.
    const auto questionField = static_cast<std::size_t>(s_.columns[0] - 1);
    std::size_t longestAnswer = 0, longestQuestion = 0;
    ByteWriter dictionary;
    for (const SourceItem* item : items) {
        // Reported, but the fields that are there are still checked below, so that their problems
        // show up in the same run.
        if (item->fields.size() < fieldCount) {
            ItemError(*item, "columns name field " + std::to_string(fieldCount) +
                                 ", but this item has " + Counted(item->fields.size(), "field"));
        }
        index.itemPositions.push_back(static_cast<std::uint32_t>(dictionary.size()));
        for (std::size_t i = 0; i < item->fields.size(); ++i) {
            // Skipping a bad field leaves the record short, but its diagnostic already ensures
            // that this dictionary is not returned.
            const auto field = Field(*item, i);
            if (!field)
                continue;
            dictionary.PutBytes(AsBytes(*field));
            dictionary.PutU8(static_cast<std::uint8_t>(FieldSeparatorChar));
            if (i == questionField) {
                longestQuestion = std::max(longestQuestion, Length(*field));
                if (Length(*field) > QuestionMaxChars) {
                    ItemError(*item, "field " + std::to_string(i + 1) + ": the question has " +
                                         Counted(Length(*field), "character") +
                                         "; the program keeps at most " +
                                         std::to_string(QuestionMaxChars));
                }
            }
            // Starts at 1 because column 0 is the question. The break has a field that two answer
            // columns name checked just once.
            for (std::size_t c = 1; c < s_.columns.size(); ++c) {
                if (static_cast<std::size_t>(s_.columns[c] - 1) != i)
                    continue;
                CheckAnswer(*item, i, *field);
                longestAnswer = std::max(longestAnswer, Length(*field));
                break;
            }
        }
    }
    // The clamp takes effect only when a longer answer has already been reported; otherwise the
    // true longest length is stored.
    index.maxAnswerLenByte = static_cast<std::uint8_t>(std::min(longestAnswer, AnswerMaxChars));
    index.maxQuestionLenByte =
        static_cast<std::uint8_t>(std::min(longestQuestion, QuestionMaxChars));

    std::int16_t maxLevel = 0;
    for (const auto& item : s_.items)
        maxLevel = std::max(maxLevel, item.level);
    // After the sort the front item has the lowest level, so this one look also catches a lowest
    // level of 0 or below.
    if (s_.items.empty() || items.front()->level != 1) {
        Error("items", "items: level 1 has no items; every quiz needs some there");
    }
    // Without any items maxLevel stays 0, and the missing items are the one thing to report, not
    // the initial level as well.
    if (s_.initialLevel > maxLevel && maxLevel > 0) {
        Error("initial_level", "initial_level: " + std::to_string(s_.initialLevel) +
                                   " is above the highest level, " + std::to_string(maxLevel));
    }
    index.maxLevel = maxLevel;
    index.initialLevel = s_.initialLevel;
    // A running total: each table entry is the number of items up to and including its level.
    // Levels 1, 1, 3 give 2, 2, 3, the empty level 2 repeating the total before it.
    std::size_t upTo = 0;
    // int, not int16: a level counter of the stored width never passes level 32767.
    for (int level = 1; level <= maxLevel; ++level) {
        while (upTo < items.size() && items[upTo]->level == level)
            ++upTo;
        index.levelTable.push_back(static_cast<std::int16_t>(upTo));
    }

    // Last point at which collected problems stop the build; past it, the index model is complete
    // enough to be written out and measured.
    if (diagnostics_.size() != errorsBefore)
        return std::nullopt;

    built.indexFile = WriteIndexFile(index);
    // Taking the smaller of the two keeps the unsigned subtraction at 0 for a file that fits,
    // where a plain difference would wrap to a huge number.
    const std::size_t excess =
        built.indexFile.size() - std::min(built.indexFile.size(), PositionLimit);
    // Beside the items' 4 bytes each, the level table takes 2 bytes a level up to the highest,
    // and the ranking list and the texts take their share: when dropping every item but one
    // cannot make room, advice to drop items would be wrong.
    if (excess > 0 && excess > 4 * (items.size() - 1)) {
        Error("items", "items: the index file would take " +
                           std::to_string(built.indexFile.size()) +
                           " bytes, the most its 16-bit offsets can address is " +
                           std::to_string(PositionLimit) +
                           ", and dropping items cannot make room: the highest level, " +
                           std::to_string(maxLevel) + ", needs a level table of " +
                           std::to_string(2 * maxLevel) + " bytes");
        return std::nullopt;
    }
    // The level table stores its totals in 16 signed bits, so the item count has a limit of its
    // own beside the file size.
    if (excess > 0 || items.size() > INT16_MAX) {
        // The file grows by 4 bytes an item; say how many to drop.
        const auto over = (excess + 3) / 4;
        // The number to drop is rounded up, as part of an item cannot go: 1 byte too many costs
        // one item, 5 bytes cost two.
        Error("items", "items: more items than the 16-bit index offsets can address: " +
                           Counted(items.size(), "item") + " make an index file of " +
                           std::to_string(built.indexFile.size()) + " bytes, the most is " +
                           std::to_string(PositionLimit) + " (drop at least " +
                           Counted(over, "item") + ")");
        return std::nullopt;
    }
    // The random generator is handed on only here, after the size checks, so a refused quiz draws
    // nothing from it.
    built.quizFile = WriteQuizFile(quiz, random);
    built.dictionaryFile = dictionary.Take();
    return built;
}

}  // namespace

BuildResult BuildQuiz(const QuizSource& source, RandomGenerator& random, QuizFormat format) {
    BuildResult result;
    result.quiz = Builder(source, format, result.diagnostics).Build(random);
    // Items are checked in level order; their author reads them in line order.
    std::stable_sort(result.diagnostics.begin(), result.diagnostics.end(),
                     [&](const Diagnostic& a, const Diagnostic& b) {
                         const bool aItems = a.file != source.tomlPath;
                         const bool bItems = b.file != source.tomlPath;
                         return aItems != bItems ? bItems : aItems && a.line < b.line;
                     });
    return result;
}

}  // namespace ardevo
