/*
 * Turns the index and dictionary held in memory into the question on display, and stores the
 * learner's initial level. SetLevel derives a level's bounds in the item table, and PickItem takes
 * an index into that table, reads the record it points to and fills the prompt and expected
 * answer. Both work from Index, so it must be filled first, as LoadIndex does before it calls
 * SetLevel. Only WriteInitialLevel touches the disk.
 */
#include "engine/gestore_file.h"

#include <algorithm>

#include "engine/learner_place.h"
#include "engine/program_state.h"
#include "engine/session_messages.h"
#include "engine/truncated_text.h"
#include "files/code_page.h"
#include "files/file_access.h"
#include "files/item_record.h"

namespace ardevo {

namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------
// Questions.

void GestoreFile::SetLevel(std::int16_t level) {
    Level = level;
    const auto& table = Index.levelTable;
    const auto entry = [&](int i) -> std::int16_t {
        return i >= 0 && i < static_cast<int>(table.size()) ? table[static_cast<std::size_t>(i)]
                                                            : 0;
    };
    // The table holds running totals: with {10, 25, 40}, level 2 has 10 items below it, 25 up to
    // it and 15 of its own. An entry outside the table counts as 0.
    ItemsBelowLevel = level == 1 ? 0 : entry(level - 2);
    ItemsUpToLevel = entry(level - 1);
    LevelItemCount = static_cast<std::int16_t>(ItemsUpToLevel - ItemsBelowLevel);
    ItemTablePos = Index.ItemTablePos();
}

// Goes by InitialLevel, which WriteInitialLevel leaves unchanged: that one updates
// Index.initialLevel.
void GestoreFile::RestartAtInitialLevel() {
    SetLevel(InitialLevel);
}

std::string GestoreFile::DataText(std::string_view stored) const {
    return Format == QuizFormat::Unicode ? std::string(stored) : OemToUtf8(stored);
}

std::vector<std::string> GestoreFile::ItemRecordTexts(std::uint64_t pos, int fieldCount) const {
    auto fields = ReadItemRecord(Dictionary, pos, fieldCount);
    for (auto& field : fields)
        field = DataText(field);
    return fields;
}

std::string GestoreFile::ColumnField(std::size_t column) const {
    if (column >= Columns.size())
        return {};
    // Column entries are 1-based field numbers: with Columns {2, 1, 3}, column 0 gives
    // ItemFields[1].
    const auto number = Columns[column];
    return number >= 1 && number <= static_cast<int>(ItemFields.size())
               ? ItemFields[static_cast<std::size_t>(number - 1)]
               : std::string();
}

void GestoreFile::PickItem(std::int16_t index) {
    const auto& positions = Index.itemPositions;
    ItemPos = index >= 0 && index < static_cast<int>(positions.size())
                  ? positions[static_cast<std::size_t>(index)]
                  : 0;
    // A negative length would become a huge size_t, so it is raised to 0 first.
    const auto maxQuestion = static_cast<std::size_t>(std::max<std::int16_t>(MaxQuestionLen, 0));
    if (VersionId == QuizVersion::V100) {
        const auto fields = ItemRecordTexts(ItemPos, 3);
        QuestionField = Truncated(fields[1], maxQuestion);
        ItemNumber = index;
        AskedColumn = 1;
        Prompt = PromptPrefix1 + PromptPrefix2 + QuestionField + PromptSuffix;
        ExpectedAnswer = fields[2];
    } else {
        if (AnswerCursor < 0 || AnswerCursor >= AnswerColumnCount)
            AnswerCursor = 0;
        // The record is read only at the start of a round of answer columns. With two columns,
        // successive calls ask column 1, then column 2 of the same fields, and the cursor returns
        // to 0; the second call's index changes ItemPos but not the question or ItemNumber.
        if (AnswerCursor == 0) {
            ItemFields = ItemRecordTexts(ItemPos, FieldCount);
            QuestionField = Truncated(ColumnField(0), maxQuestion);
            ItemNumber = index;
        }
        AskedColumn = static_cast<std::int16_t>(AnswerCursor + 1);
        ExpectedAnswer = ColumnField(static_cast<std::size_t>(AnswerCursor) + 1);
        AnswerCursor = static_cast<std::int16_t>(AnswerCursor + 1);
        if (AnswerCursor == AnswerColumnCount)
            AnswerCursor = 0;
        Prompt = PromptPrefix1 + PromptPrefix2 + QuestionField + PromptSuffix;
        if (PromptLines > 1 && !LineBreakText.empty()) {
            // The break text can be several UTF-8 bytes, hence the replacement by its size.
            // Searching on from at + 1 skips the newline just put in, so a break text that is
            // itself a newline cannot loop forever.
            for (auto at = Prompt.find(LineBreakText); at != std::string::npos;
                 at = Prompt.find(LineBreakText, at + 1)) {
                Prompt.replace(at, LineBreakText.size(), "\n");
            }
        }
    }
}

bool GestoreFile::WriteInitialLevel(std::int16_t level) {
    if (Loaded != 1 || IndexPath.empty())
        return false;
    if (!LearnerPlace.empty()) {
        // The quiz's own index is never written: the learner's level is kept beside her list.
        const fs::path file = LearnerCopyOf(LearnerPlace, QuizBase, ".NIV");
        if (!WriteLearnerLevel(file, level)) {
            ShowFileError(kCannotWrite, file);
            return false;
        }
        Index.initialLevel = level;
        return true;
    }
    // A save over the quiz since it opened has given it another index (under another name, the
    // old one removed): the level holds for this session, and the new quiz keeps its author's.
    const auto inPlace = ReadWholeFile(IndexPath);
    // An index that can no longer be read is treated like a changed one: nothing is written and
    // the call still succeeds.
    if (!inPlace || IndexContentHash(*inPlace) != IndexHash) {
        Index.initialLevel = level;
        return true;
    }
    const auto value = static_cast<std::uint16_t>(level);
    // Low byte first: level 300 (0x012C) is stored as 2C 01.
    const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(value & 0xFF),
                                   static_cast<std::uint8_t>(value >> 8)};
    if (!WriteInPlace(IndexPath, InitialLevelOffset, bytes)) {
        ShowFileError(kCannotWrite, IndexFileName);
        return false;
    }
    // Set only after the write succeeded, so a failed one leaves the level in memory as it was.
    Index.initialLevel = level;
    return true;
}

}  // namespace ardevo
