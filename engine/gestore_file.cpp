#include "engine/gestore_file.h"

#include <algorithm>

#include "engine/main_menu_items.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/truncated_text.h"
#include "files/code_page.h"
#include "files/file_access.h"
#include "files/scrambling.h"
#include "files/unicode_text.h"
#include "resources/main_menu.h"

namespace ardevo {

namespace fs = std::filesystem;

GestoreFile::GestoreFile() {
    LoadQuiz(std::nullopt);
}

GestoreFile::GestoreFile(const fs::path& quiz) {
    LoadQuiz(quiz);
}

GestoreFile::~GestoreFile() {
    CloseFiles();
}

void GestoreFile::LoadQuiz(const std::optional<fs::path>& given) {
    if (given) {
        AcceptQuizFileName(*given);
    } else {
        ChooseQuizFile();
    }
    if (Loaded != 1)
        return;
    MakeQuizFileNames();
    OpenQuizFile();
    if (Loaded != 1)
        return;
    MakeDataFileNames();
    OpenDataFiles();
    if (Loaded == 1 && RestoringSession == 0)
        CommitColumnTable();
}

void GestoreFile::ShowFileError(const char* format, const fs::path& file) {
    if (Platform)
        Platform->MessageBox(FormatWithPaths(format, {file}), "Erreur", MessageIcon::None);
}

// ---------------------------------------------------------------------------------------
// The life cycle.

void GestoreFile::SaveSession() {
    if (Loaded != 1)
        return;
    Saved.ScoreValid = ScoreValid;
    Saved.Level = Level;
    Saved.LastAnswerWrong = LastAnswerWrong;
    Saved.AnswerCursor = AnswerCursor;
    Saved.QuizBase = QuizBase;
    Saved.Prompt = Prompt;
}

std::int16_t GestoreFile::OpenAnotherFile() {
    SeedRandomFromClock();
    SaveSession();
    const bool wasLoaded = Loaded == 1;
    Loaded = 0;
    CloseFiles();
    QuizFileName.clear();
    IndexFileName.clear();
    RankingFileName.clear();
    ItemFileName.clear();
    ConfigFileName.clear();
    Title.clear();
    TitleLen = 0;
    PromptPrefix1.clear();
    PromptPrefix2.clear();
    PromptSuffix.clear();
    Prompt.clear();
    QuestionField.clear();
    for (auto& text : InfoText)
        text.clear();
    ColumnLabels.clear();
    MaxLabelLen = 0;
    LabelsFromQuiz = false;
    PromptFromQuiz = false;
    HasInfoBlock = 0;

    LoadQuiz(std::nullopt);
    if (Loaded != 1) {
        CloseFiles();
        if (wasLoaded)
            RestoringSession = 1;
        return 0;
    }
    RestoringSession = 0;
    // The new quiz starts with no wrong answer of the old one waiting to be shown.
    LastAnswerWrong = 0;
    return 1;
}

void GestoreFile::RestoreSession() {
    QuizBase = Saved.QuizBase;
    const std::string base = QuizBase.string();
    QuizDir = fs::path(base.substr(0, base.rfind('/') + 1));
    MakeQuizFileNames();
    OpenQuizFile();
    if (Loaded == 1) {
        MakeDataFileNames();
        OpenDataFiles();
    }
    if (Loaded != 1) {
        // The previous quiz is gone or damaged: the session is left empty, as at a start
        // without a quiz.
        CloseFiles();
        Columns.clear();
        ItemFields.clear();
        AnswerColumnCount = 0;
        FieldCount = 0;
        AnswerCursor = 0;
        Prompt.clear();
        ColumnLabels.clear();
        RestoringSession = 0;
        LastAnswerWrong = 0;
        // The next quiz gets its first layout again.
        QuestionLayoutDone = 0;
        return;
    }
    ScoreValid = Saved.ScoreValid;
    Prompt = Saved.Prompt;
    SetLevel(std::clamp<std::int16_t>(Saved.Level, 1, MaxLevel));
    AnswerCursor =
        Saved.AnswerCursor >= 0 && Saved.AnswerCursor < AnswerColumnCount ? Saved.AnswerCursor : 0;
    LastAnswerWrong = Saved.LastAnswerWrong;
    // The loading emptied the question field, but the item's remaining columns are asked under
    // the same prompt: take it again from the item's fields, kept through the restore.
    if (VersionId != QuizVersion::V100) {
        QuestionField = Truncated(
            ColumnField(0), static_cast<std::size_t>(std::max<std::int16_t>(MaxQuestionLen, 0)));
    }
}

void GestoreFile::EnableQuizMenu() {
    if (!MainMenu)
        return;
    for (const auto& s : QuizMenuSwitches()) {
        MainMenu->ChangeItem(s.initialId, s.switchedId, std::string(MenuItemText(s.initialId)));
    }
    std::string info = InfoText[0];
    ScrambleText(info);
    const std::string text = "&Informations sur " + info;
    MainMenu->ChangeItem(QuizInfoId, QuizInfoId, text);
    MainMenu->ChangeItem(QuizInfoInitialId, QuizInfoId, text);
}

void GestoreFile::FormatInfoLine(std::string& out) {
    std::array<std::string, 4> clear = InfoText;
    for (auto& text : clear)
        ScrambleText(text);
    // An empty text is left out rather than shown as a dash between blanks ("Mes mots -  -  - .");
    // with all four present the line is the usual "%s - %s - %s - %s. ".
    std::string line;
    for (const auto& text : clear) {
        if (text.empty())
            continue;
        if (!line.empty())
            line += " - ";
        line += text;
    }
    out = Truncated(line + ". ", ScratchTextSize - 1);
    // A first-format quiz's info texts pass through code page 850 before they are shown.
    if (Format == QuizFormat::CodePage)
        out = Utf8ThroughOem(out);
}

QuizFormat QuizFormatInUse() {
    return Session && Session->Loaded == 1 ? Session->Format : QuizFormat::CodePage;
}

}  // namespace ardevo
