/*
 * Turns a loaded quiz into a report, either as JSON or as plain text with tab-separated items.
 * Both writers start from one view that has already settled which file each value comes from and
 * converted its texts, so the two reports agree on them. Items are then walked in index order: the
 * level comes from a cumulative table, the fields from the dictionary bytes at the item's
 * position. Rankings of either format are first brought into one row type. The loaded quiz is only
 * read, and both writers rely on what the loader has checked or set together.
 */
#include "authoring/quiz_dump.h"

#include <algorithm>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "authoring/plural.h"
#include "authoring/quiz_builder.h"
#include "authoring/quiz_texts.h"
#include "files/code_page.h"
#include "files/item_record.h"

namespace ardevo {

namespace {

// The values the program works with once the quiz is loaded, in UTF-8.
struct QuizView {
    std::string title;
    std::array<std::string, 4> info;
    std::int16_t questionsPerCycle = 0;
    std::int16_t minRightAnswers = 0;
    std::string prefix1, prefix2, suffix;
    std::vector<std::string> labels;
    std::int16_t maxAnswerLen = 0;
    // At least maxAnswerLen, whatever the index file's byte says.
    std::int16_t maxQuestionLen = 0;
};

// The info block, the prompt and the labels are chosen separately, so a quiz without an info block
// can still supply its own prompt. Each source has its own conversion, so a value must keep the
// one that belongs to the file it came from.
QuizView ViewOf(const LoadedQuiz& loaded) {
    const QuizFile& quiz = loaded.quiz;
    const IndexFile& index = loaded.index;
    const QuizTexts texts(quiz.format);
    QuizView view;
    if (quiz.info) {
        view.title = texts.Ansi(quiz.info->title);
        view.info = quiz.info->info;
        view.questionsPerCycle = quiz.info->questionsPerCycle;
        view.minRightAnswers = quiz.info->minRightAnswers;
    } else {
        // The index file's title is trimmed and converted from OEM, while the info block's title
        // above is converted as ANSI.
        view.title = texts.OemAsShown(TrimIndexTitle(index.title));
        view.info = index.info;
        view.questionsPerCycle = index.questionsPerCycle;
        view.minRightAnswers = index.minRightAnswers;
    }
    // The info texts need the same conversion from either source, so it is done once, after the
    // choice.
    for (auto& text : view.info)
        text = texts.AnsiThroughOem(text);
    if (quiz.prompt) {
        view.prefix1 = texts.AnsiThroughOem(quiz.prompt->prefix1);
        view.prefix2 = texts.AnsiThroughOem(quiz.prompt->prefix2);
        view.suffix = texts.AnsiThroughOem(quiz.prompt->suffix);
    } else {
        view.prefix1 = texts.OemAsShown(index.prefix1);
        view.prefix2 = texts.OemAsShown(index.prefix2);
        view.suffix = texts.OemAsShown(index.suffix);
    }
    // The whole list comes from one file; labels of the two are not mixed.
    for (const auto& label : loaded.QuizGivesLabels() ? quiz.labels : index.labels)
        view.labels.push_back(texts.Ansi(label));
    view.maxAnswerLen = index.MaxAnswerLen();
    // A question counts as no shorter than the longest answer: a stored byte of 30 with a longest
    // answer of 45 gives 45.
    view.maxQuestionLen = std::max<std::int16_t>(index.maxQuestionLenByte, view.maxAnswerLen);
    return view;
}

// The level of every item, from the cumulative level table.
std::vector<int> ItemLevels(const IndexFile& index) {
    std::vector<int> levels;
    // Entry l - 1 of the table is the number of items in levels 1 to l together. With the table 3,
    // 3, 5 the items 0 to 2 get level 1 and the items 3 and 4 get level 3, as level 2 is empty.
    // The level is kept from one item to the next, because item indexes only rise.
    int level = 1;
    for (std::size_t i = 0; i < index.itemPositions.size(); ++i) {
        // A loop and not a single test, so that several empty levels in a row are passed. The
        // level is compared with maxLevel first, which keeps the table from being read past that
        // entry. An item beyond the last total would get maxLevel + 1.
        while (level <= index.maxLevel &&
               static_cast<std::size_t>(index.levelTable[level - 1]) <= i) {
            ++level;
        }
        levels.push_back(level);
    }
    return levels;
}

// The fields of an item as the program reads them, each cut to the longest a quiz holds, so
// that a damaged dictionary cannot make a dump many times its size. `cut` counts the fields
// cut.
std::vector<std::string> ItemFields(const LoadedQuiz& loaded, std::size_t item, std::size_t& cut) {
    const ByteSpan dictionary = loaded.dictionary;
    const QuizTexts texts(loaded.quiz.format);
    // The longest question a quiz holds, in bytes.
    const std::size_t longest =
        QuestionMaxChars * (loaded.Unicode() ? Utf8MaxBytesPerChar : std::size_t{1});
    // A position past the end is pulled back to the end, so the iterators below stay within the
    // dictionary and the fields come out empty.
    std::size_t at = std::min<std::size_t>(loaded.index.itemPositions[item], dictionary.size());
    // Sized before reading: a record that meets the end of the dictionary early still returns the
    // full number of fields, the rest of them empty. A negative field count gives no fields.
    std::vector<std::string> fields(
        static_cast<std::size_t>(std::max(loaded.quiz.FieldCount(), std::int16_t{0})));
    for (auto& field : fields) {
        const auto begin = dictionary.begin() + static_cast<std::ptrdiff_t>(at);
        const auto end =
            std::find(begin, dictionary.end(), static_cast<std::uint8_t>(FieldSeparatorChar));
        const auto length = static_cast<std::size_t>(end - begin);
        // A field of exactly the longest length is kept whole: with one byte per character, 255
        // bytes pass and 256 are cut and counted.
        if (length > longest)
            ++cut;
        // The cut is made on the stored bytes, before conversion, so the limit applies to the
        // length in the file and not to the length shown.
        field = texts.OemAsShown(
            std::string(begin, begin + static_cast<std::ptrdiff_t>(std::min(length, longest))));
        // Moves on by the full length, not the cut one; otherwise the next field would start
        // inside the tail of this one.
        at += length;
        // No separator was found, so this field ran to the end of the dictionary, and stepping
        // over a separator would pass it.
        if (end == dictionary.end())
            break;
        // Skips the separator. If it was the last byte, the next round starts at the end and reads
        // an empty field.
        ++at;
    }
    return fields;
}

// The character is wrapped in a one-character string so that it goes through the same conversion
// as the other texts.
std::string LineBreakText(const QuizFile& quiz) {
    return QuizTexts(quiz.format).OemAsShown(std::string(1, static_cast<char>(quiz.lineBreakChar)));
}

// The stored order is reversed for printing: date[0] of 7 and date[1] of 3 with the year 1998 give
// "1998-03-07". snprintf limits the text to the buffer, whatever the numbers are.
std::string DateText(const RankingDate& date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", RankingYear(date), date[1], date[0]);
    return text;
}

// A ranking entry's texts in UTF-8, from the file of either format.
struct RankingRow {
    std::string name;
    ScoreRecord score;
    RankingDate date{};
    std::string comment;
};

// Returns nothing when no ranking was loaded, which the callers report differently from a ranking
// with no rows. Rows keep the order of the file. Only the code-page texts need the OEM conversion.
std::optional<std::vector<RankingRow>> RankingRows(const LoadedQuiz& loaded) {
    std::vector<RankingRow> rows;
    if (loaded.unicodeRanking) {
        for (const auto& e : *loaded.unicodeRanking) {
            rows.push_back(
                {RankingFieldText(e.name), e.score, e.date, RankingFieldText(e.comment)});
        }
    } else if (loaded.ranking) {
        const QuizTexts texts(loaded.quiz.format);
        for (const auto& e : *loaded.ranking) {
            rows.push_back({texts.OemAsShown(RankingFieldText(e.name)), e.score, e.date,
                            texts.OemAsShown(RankingFieldText(e.comment))});
        }
    } else {
        return std::nullopt;
    }
    return rows;
}

// The face name is the only text here and so the only value converted. The ordered JSON type keeps
// the keys in the order written.
nlohmann::ordered_json DisplayJson(const ConfigurationBlock& block, const QuizTexts& texts) {
    const LogFont& f = block.font;
    nlohmann::ordered_json font = {
        {"face", texts.Ansi(f.lfFaceName)},
        {"height", f.lfHeight},
        {"width", f.lfWidth},
        {"escapement", f.lfEscapement},
        {"orientation", f.lfOrientation},
        {"weight", f.lfWeight},
        {"italic", f.lfItalic},
        {"underline", f.lfUnderline},
        {"strikeout", f.lfStrikeOut},
        {"charset", f.lfCharSet},
        {"out_precision", f.lfOutPrecision},
        {"clip_precision", f.lfClipPrecision},
        {"quality", f.lfQuality},
        {"pitch_and_family", f.lfPitchAndFamily},
    };
    return {{"font", font},
            {"horizontal", block.horizontalDimension},
            {"vertical", block.verticalDimension},
            {"sound", block.soundOn}};
}

// Quotes inside the text are not escaped, so this suits the report for people; in the JSON dump
// the library does the escaping.
std::string Quoted(std::string_view utf8) {
    return "\"" + std::string(utf8) + "\"";
}

}  // namespace

// Keys appear in the order they are assigned here, so moving an assignment changes the output.
std::string DumpQuizJson(const LoadedQuiz& loaded) {
    const QuizFile& quiz = loaded.quiz;
    const IndexFile& index = loaded.index;
    const QuizView view = ViewOf(loaded);
    const QuizTexts texts(quiz.format);
    using Json = nlohmann::ordered_json;

    Json json;
    // A Unicode quiz shows its own version text instead of the one looked up from quiz.version.
    json["version"] =
        std::string(loaded.Unicode() ? UnicodeVersionText : VersionText(quiz.version));
    json["display_mode"] = quiz.displayMode;
    json["columns"] = quiz.columns;
    json["has_info_block"] = quiz.info.has_value();
    json["data"] = texts.Ansi(quiz.dataName);
    json["title"] = view.title;
    json["info"] = view.info;
    json["questions_per_cycle"] = view.questionsPerCycle;
    json["min_right_answers"] = view.minRightAnswers;
    json["prompt"] = {
        {"prefix1", view.prefix1}, {"prefix2", view.prefix2}, {"suffix", view.suffix}};
    json["prompt_lines"] = quiz.promptLines;
    json["line_break"] = quiz.promptLines > 1 ? Json(LineBreakText(quiz)) : Json(nullptr);
    json["labels"] = view.labels.empty() ? Json::array() : Json(view.labels);
    json["max_level"] = index.maxLevel;
    json["initial_level"] = index.initialLevel;
    // These are the running totals as stored; the text report prints the items of each single
    // level instead.
    json["levels"] = index.levelTable;
    json["max_answer_len"] = view.maxAnswerLen;
    json["max_question_len"] = view.maxQuestionLen;
    // Begun as an array so that a quiz without items gives [] and not null. The ranking entries
    // below do the same.
    Json items = Json::array();
    const auto levels = ItemLevels(index);
    std::size_t cut = 0;
    for (std::size_t i = 0; i < index.itemPositions.size(); ++i) {
        items.push_back({{"level", levels[i]}, {"fields", ItemFields(loaded, i, cut)}});
    }
    json["items"] = items;
    // One counter runs through all the items, so it holds the total only after the loop.
    json["fields_cut"] = cut;
    if (const auto rows = RankingRows(loaded)) {
        Json entries = Json::array();
        for (const auto& e : *rows) {
            entries.push_back({{"name", e.name},
                               {"level", e.score.level},
                               {"score", e.score.score},
                               {"date", DateText(e.date)},
                               {"comment", e.comment}});
        }
        // The length is the one the index file sets; the entries come from the ranking file.
        json["ranking"] = {{"length", index.ranking.Length()}, {"entries", entries}};
    } else {
        json["ranking"] = nullptr;
    }
    json["display"] = DisplayJson(loaded.DisplayInForce(), texts);
    // Every text above is UTF-8 already; replacing what is not keeps the dump from throwing.
    return json.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

// Uses the same view, level, field and ranking helpers as the JSON dump, so a change in one of
// them shows in both reports.
std::string DumpQuizText(const LoadedQuiz& loaded) {
    const QuizFile& quiz = loaded.quiz;
    const IndexFile& index = loaded.index;
    const QuizView view = ViewOf(loaded);
    const QuizTexts texts(quiz.format);
    std::string out;
    const auto line = [&](const std::string& text) { out += text + "\n"; };

    line(loaded.quizPath.filename().string() + ": quiz file version " +
         (loaded.Unicode() ? std::string(UnicodeVersionText) + " (Unicode)"
                           : std::string(VersionText(quiz.version))) +
         ", display mode " + std::to_string(quiz.displayMode) +
         (quiz.info ? ", with its info block" : ", without info block"));
    line("Title: " + view.title);
    // The texts the quiz gives, without the dashes that empty ones would leave.
    std::string information;
    // The separator is added only once something has been written: "A", "" and "C" give "A - C".
    for (const auto& text : view.info) {
        if (!text.empty())
            information += (information.empty() ? "" : " - ") + text;
    }
    line("Information: " + information + (information.empty() ? "(none)" : "."));
    line("Data files: " + loaded.indexPath.string() + ", " + loaded.dictionaryPath.string());
    line("Cycle: " + Counted(view.questionsPerCycle, "question") + "; " +
         Counted(view.minRightAnswers, "right answer passes", "right answers pass") + " a level");
    // The first column is the question and the rest are answers, so columns 1, 3, 4 print as
    // "question field 1; answer fields 3, 4". Reading entry 0 without a test relies on the quiz
    // file having at least two columns.
    std::string columns = "Columns: question field " + std::to_string(quiz.columns[0]) +
                          "; answer field" + (quiz.columns.size() > 2 ? "s " : " ");
    for (std::size_t i = 1; i < quiz.columns.size(); ++i) {
        columns += (i > 1 ? ", " : "") + std::to_string(quiz.columns[i]);
    }
    line(columns);
    if (!view.labels.empty()) {
        std::string labels = "Labels:";
        for (const auto& label : view.labels)
            labels += " " + Quoted(label);
        line(labels);
    }
    std::string prompt = "Prompt: " + Quoted(view.prefix1) + " + " + Quoted(view.prefix2) +
                         " + question + " + Quoted(view.suffix) + " (" +
                         (quiz.prompt ? "from the quiz file" : "from the index file") + ")";
    if (quiz.promptLines > 1) {
        prompt += "; " + std::to_string(quiz.promptLines) + " lines, broken at '" +
                  LineBreakText(quiz) + "'";
    }
    line(prompt);
    line("Levels: " + std::to_string(index.maxLevel) + ", starting at level " +
         std::to_string(index.initialLevel));
    // The total up to the previous level, subtracted to get each level's own count: the table 3,
    // 3, 5 prints 3, 0 and 2 items.
    std::int16_t below = 0;
    for (std::size_t l = 0; l < index.levelTable.size(); ++l) {
        line("  level " + std::to_string(l + 1) + ": " +
             Counted(index.levelTable[l] - below, "item"));
        below = index.levelTable[l];
    }
    line("Longest answer: " + Counted(view.maxAnswerLen, "character") +
         "; longest question: " + std::to_string(view.maxQuestionLen));
    const ConfigurationBlock& display = loaded.DisplayInForce();
    // The source named here depends on configurationPath, which the loader sets together with the
    // companion settings.
    line("Display (" +
         (loaded.configurationPath ? "from " + loaded.configurationPath->filename().string()
                                   : std::string("from the quiz file")) +
         "): " + Quoted(texts.Ansi(display.font.lfFaceName)) + ", height " +
         std::to_string(display.font.lfHeight) + ", weight " +
         std::to_string(display.font.lfWeight) + "; horizontal " +
         std::to_string(display.horizontalDimension) + ", vertical " +
         std::to_string(display.verticalDimension) + "; sound " + (display.soundOn ? "on" : "off"));
    if (const auto rows = RankingRows(loaded)) {
        // rankingPath is read without a test because the loader sets it whenever it stores a
        // ranking of either format.
        line("Ranking (" + loaded.rankingPath->filename().string() + "):");
        // Places are numbered from 1 in file order; nothing is sorted here.
        int position = 0;
        for (const auto& e : *rows) {
            line("  " + std::to_string(++position) + ". " + Quoted(e.name) + " level " +
                 std::to_string(e.score.level) + ", " + std::to_string(e.score.score) + " right, " +
                 DateText(e.date) + " " + Quoted(e.comment));
        }
    } else {
        line("Ranking: no ranking file yet; it will start with " +
             Counted(index.ranking.Length(), "entry", "entries"));
    }
    line("Items:");
    const auto levels = ItemLevels(index);
    std::size_t cut = 0;
    for (std::size_t i = 0; i < index.itemPositions.size(); ++i) {
        // Each item is one line: its level, then every field after a tab, including empty ones, so
        // the columns stay aligned.
        std::string text = "  " + std::to_string(levels[i]);
        for (const auto& field : ItemFields(loaded, i, cut))
            text += "\t" + field;
        line(text);
    }
    // Comes after the items because the count is complete only then. The limit printed repeats the
    // calculation in ItemFields, and the two must change together.
    if (cut > 0) {
        line("Cut: " + Counted(cut, "field") + " longer than " +
             std::to_string(QuestionMaxChars * (loaded.Unicode() ? Utf8MaxBytesPerChar : 1)) +
             " bytes, which no quiz holds");
    }
    return out;
}

}  // namespace ardevo
