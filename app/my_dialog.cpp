#include "app/my_dialog.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "app/learner_history.h"
#include "app/learner_settings.h"
#include "app/program_windows.h"
#include "dialogs/dialog_runner.h"
#include "dialogs/graduatoria_dialog.h"
#include "dialogs/my_edit.h"
#include "dialogs/qt_text.h"
#include "dialogs/template_widgets.h"
#include "engine/answer_diff.h"
#include "engine/ciclo_domande.h"
#include "engine/display_settings.h"
#include "engine/gestore_file.h"
#include "engine/judgement_note.h"
#include "engine/main_menu_items.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/truncated_text.h"
#include "history/history_recorder.h"
#include "panel/mistake_line.h"
#include "panel/my_controls.h"
#include "resources/dialog_templates.h"
#include "resources/main_menu.h"

namespace ardevo {

namespace {

constexpr int DefaultCommandId = 333;
constexpr int IdOk = 1;
constexpr int IdCancel = 2;

// The response table: a command without an entry here has no handler, and its menu item
// shows greyed.
struct CommandEntry {
    int id;
    void (MyDialog::*handler)();
};
constexpr CommandEntry CommandTable[] = {
    {333, &MyDialog::CmAnswer},
    {101, &MyDialog::CmOpen},
    {102, &MyDialog::CmQuit},
    {108, &MyDialog::CmRestart},
    {109, &MyDialog::CmClearAnswer},
    {110, &MyDialog::ShowRanking},
    {111, &MyDialog::CmName},
    {112, &MyDialog::CmSound},
    {103, &MyDialog::CmFont},
    {104, &MyDialog::CmOpenConfiguration},
    {105, &MyDialog::CmSaveConfiguration},
    {106, &MyDialog::CmDimensions},
    {107, &MyDialog::CmChangeLevel},
    {113, &MyDialog::CmAbout},
    {114, &MyDialog::CmQuizInfo},
    {115, &MyDialog::CmInstruments},
    {116, &MyDialog::CmConditions},
    {ReviewItemId, &MyDialog::CmReview},
    {215, &MyDialog::CmSpecialCharacters},
    {TolerateLettersItemId, &MyDialog::CmTolerateLetters},
    {TolerateSlipItemId, &MyDialog::CmTolerateSlip},
    {ProgressItemId, &MyDialog::CmProgress},
    {RecordHistoryItemId, &MyDialog::CmRecordHistory},
    {ClearHistoryItemId, &MyDialog::CmClearHistory},
    {PrintItemId, &MyDialog::CmPrint},
    {ShareItemId, &MyDialog::CmShare},
};

const CommandEntry* FindCommand(int id) {
    const auto* found = std::find_if(std::begin(CommandTable), std::end(CommandTable),
                                     [id](const CommandEntry& e) { return e.id == id; });
    return found == std::end(CommandTable) ? nullptr : found;
}

bool QuizLoaded() {
    return Session && Session->Loaded == 1 && Panel;
}

}  // namespace

QFont MakeFont(const LogFont& font) {
    QFont made(ToQString(font.lfFaceName));
    // Values from a file only drive the screen: keep them within what a widget can draw.
    if (font.lfHeight != 0)
        made.setPixelSize(std::clamp(std::abs(int{font.lfHeight}), 1, 400));
    if (font.lfWeight > 0) {
        made.setWeight(static_cast<QFont::Weight>(std::clamp(int{font.lfWeight}, 1, 1000)));
    }
    made.setItalic(font.lfItalic != 0);
    made.setUnderline(font.lfUnderline != 0);
    made.setStrikeOut(font.lfStrikeOut != 0);
    return made;
}

MyDialog::MyDialog(QWidget* parent) : QWidget(parent) {
    // Template 1's size in its font, until the panel lays itself out.
    const DialogTemplate& dialogTemplate = MainDialogTemplate();
    const DialogBaseUnits units = DialogBaseUnitsOf(DialogTemplateFont(dialogTemplate));
    resize(DialogUnitsToPixelsX(dialogTemplate.cx, units),
           DialogUnitsToPixelsY(dialogTemplate.cy, units));
    // Accelerator table 1: the keys reach the dialog's commands wherever its focus is, the
    // answer box included, whatever the menu's ids and states.
    for (const auto& accelerator : MainAccelerators()) {
        auto* shortcut = new QShortcut(
            QKeySequence(QString::fromLatin1(accelerator.key.data(),
                                             static_cast<qsizetype>(accelerator.key.size()))),
            this);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        const int command = accelerator.command;
        connect(shortcut, &QShortcut::activated, this, [this, command] { Command(command); });
    }
    View = this;
}

MyDialog::~MyDialog() {
    // The cycle and the panel read the session, so it goes last.
    cycle_.reset();
    Cycle = nullptr;
    panel_.reset();
    Panel = nullptr;
    session_.reset();
    Session = nullptr;
    if (MainDialog == this)
        MainDialog = nullptr;
    if (View == this)
        View = nullptr;
}

void MyDialog::SetupWindow() {
    TakeLearnerSettings();
    AskName();
    session_ =
        StartQuiz ? std::make_unique<GestoreFile>(*StartQuiz) : std::make_unique<GestoreFile>();
    Session = session_.get();
    panel_ = std::make_unique<MyControls>(*this);
    Panel = panel_.get();
    PanelMade = 1;
    if (Session->Loaded == 1)
        ReplaceCycle();
}

bool MyDialog::HasHandler(int id) const {
    // The open quiz's file items are greyed while no quiz is open.
    if ((id == PrintItemId || id == ShareItemId) && !(Session && Session->Loaded == 1))
        return false;
    return FindCommand(id) != nullptr;
}

bool MyDialog::Command(int id) {
    const auto* entry = FindCommand(id);
    if (!entry)
        return false;
    (this->*entry->handler)();
    return true;
}

void MyDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Command(DefaultCommandId);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MyDialog::ReplaceCycle() {
    ClearJudgement();
    cycle_.reset();
    Cycle = nullptr;
    cycle_ = std::make_unique<CicloDomande>();
    Cycle = cycle_.get();
    CycleMade = 1;
}

void MyDialog::CmAnswer() {
    if (!QuizLoaded() || !Cycle)
        return;
    Cycle->CheckAnswer();
    Cycle->NextQuestion();
}

void MyDialog::CmOpen() {
    if (!Session || !Panel)
        return;
    SaveDisplaySettings();
    if (Session->Loaded == 1) {
        if (Session->OpenAnotherFile() == 1) {
            Session->AnswerCursor = 0;
            Panel->Relayout();
            Session->AnswerCursor = 0;
            ReplaceCycle();
            Session->EnableQuizMenu();
            Panel->UpdateCycleCounts();
            // The relayout showed the old series' score validity; the new series has just
            // set its own, and the line must not say the opposite.
            Panel->UpdateScoreValidity();
            return;
        }
        Session->RestoreSession();
        if (Session->Loaded != 1) {
            EndWithoutQuiz();
            return;
        }
        std::string typed;
        if (MyEdit* box = Panel->CurrentAnswerEdit()) {
            typed = Truncated(FromQString(box->text()), ScratchTextSize);
        }
        Panel->RebuildPanel();
        ReplaceCycle();
        Session->EnableQuizMenu();
        const std::int16_t kept = Session->AnswerCursor;
        if (Session->AnswerCursor == 0)
            Session->AnswerCursor = Session->AnswerColumnCount;
        Panel->RestorePanelTexts(typed);
        RestoreDisplaySettings();
        Session->AnswerCursor = kept;
        Panel->UpdateCycleCounts();
        return;
    }
    if (Session->OpenAnotherFile() == 1) {
        Panel->CreatePanelControls();
        ReplaceCycle();
        Session->EnableQuizMenu();
    }
}

void MyDialog::EndWithoutQuiz() {
    cycle_.reset();
    Cycle = nullptr;
    CycleMade = 0;
    // The session has put its own state back as at a start without a quiz; the panel's goes
    // with it.
    if (panel_)
        panel_->DiscardTypedAnswers();
    panel_.reset();
    Panel = nullptr;
    // Without a panel the relayout inside does nothing.
    RestoreDisplaySettings();
    panel_ = std::make_unique<MyControls>(*this);
    Panel = panel_.get();
}

void MyDialog::CmQuit() {
    emit quitRequested();
}

void MyDialog::CmRestart() {
    if (!QuizLoaded() || !Cycle)
        return;
    Cycle->ResetToInitialLevel();
    AskFromTheStart();
}

void MyDialog::CmReview() {
    if (!QuizLoaded() || !Cycle || !Cycle->StartReview(std::chrono::system_clock::now()))
        return;
    AskFromTheStart();
}

void MyDialog::AskFromTheStart() {
    ClearJudgement();
    if (Session->DisplayMode == 2) {
        const std::int16_t k = Session->AnswerCursor;
        if (k != 0 && k - 1 < static_cast<int>(Panel->GivenAnswerTexts.size())) {
            if (auto* given = Panel->GivenAnswerTexts[static_cast<std::size_t>(k - 1)]) {
                given->show();
            }
        }
        Panel->ResetAnswerRows();
        Cycle->DropItemInProgress();
    }
    Panel->UpdateStatus();
    Cycle->NextQuestion();
}

void MyDialog::CmClearAnswer() {
    if (Panel)
        Panel->ClearAnswer();
}

void MyDialog::ShowPanel() {
    panel_->ShowPanel();
}

void MyDialog::ShowQuestion() {
    panel_->ShowQuestion();
}

void MyDialog::ReadAnswer(std::string& buffer) {
    panel_->ReadAnswer(buffer);
}

void MyDialog::UpdateStatus() {
    panel_->UpdateStatus();
}

void MyDialog::UpdateAnswerRows() {
    panel_->UpdateAnswerRows();
}

void MyDialog::ShowJudgement(const std::string& typed, const std::string& expected,
                             const Judgement& judgement) {
    if (mistakeLine_) {
        switch (judgement.verdict) {
            case Verdict::Right:
                mistakeLine_->Clear();
                break;
            case Verdict::Wrong:
                mistakeLine_->ShowWrong(typed, expected);
                break;
            case Verdict::Tolerated:
                mistakeLine_->ShowTolerated(ToleratedNote(judgement.kind, expected));
                break;
        }
    }
    if (judgement.verdict != Verdict::Wrong || !QuizLoaded() || Session->DisplayMode != 2)
        return;
    // The row on display: the column before the cursor, the last one when it has wrapped.
    const int k = Session->AnswerCursor;
    const int row = k == 0 ? Panel->RowCount - 1 : k - 1;
    Panel->MarkWrongRow(row, QStringLiteral("Faux : ") +
                                 QString::fromStdString(DescribeDiff(DiffAnswer(typed, expected))));
}

void MyDialog::ClearJudgement() {
    if (mistakeLine_)
        mistakeLine_->Clear();
}

void MyDialog::ShowRanking() {
    if (!QuizLoaded() || !Dialogs)
        return;
    // The list as it is on disk now: another instance may have entered a score.
    Session->ReloadRanking();
    GraduatoriaDialog dialog(this);
    Dialogs->RunDialog(dialog);
}

void MyDialog::CmName() {
    if (AskName() != 0 && QuizLoaded())
        Panel->UpdateName();
}

void MyDialog::CmSound() {
    SoundOn = SoundOn == 0 ? 1 : 0;
    ShowSoundState();
}

std::int16_t MyDialog::AskName() {
    if (!Platform)
        return IdCancel;
    auto typed = Platform->InputDialog("Nom", "Comment t'appelles-tu?", UserName, UserNameSize);
    if (!typed)
        return IdCancel;
    UserName = Truncated(std::move(*typed), UserNameSize - 1);
    Learner.lastName = UserName;
    KeepLearnerSettings();
    return IdOk;
}

void MyDialog::TakeLearnerSettings() {
    Learner =
        LearnerSettingsFile.empty() ? LearnerSettings{} : LoadLearnerSettings(LearnerSettingsFile);
    Tolerance = {.capitals = Learner.tolerateCapitalsAndAccents,
                 .accents = Learner.tolerateCapitalsAndAccents,
                 .oneSlip = Learner.tolerateOneSlip};
    // The last name is offered in the name dialog, in any script; a first-format ranking list
    // keeps it transliterated.
    if (!Learner.lastName.empty())
        UserName = Truncated(Learner.lastName, UserNameSize - 1);
}

void MyDialog::KeepLearnerSettings() {
    // Settings that could not be written stay for this run; the drill never stops for them.
    if (!LearnerSettingsFile.empty())
        SaveLearnerSettings(LearnerSettingsFile, Learner);
}

void MyDialog::CmTolerateLetters() {
    Learner.tolerateCapitalsAndAccents = !Learner.tolerateCapitalsAndAccents;
    Tolerance.capitals = Tolerance.accents = Learner.tolerateCapitalsAndAccents;
    ShowToleranceState();
    KeepLearnerSettings();
}

void MyDialog::CmTolerateSlip() {
    Learner.tolerateOneSlip = !Learner.tolerateOneSlip;
    Tolerance.oneSlip = Learner.tolerateOneSlip;
    ShowToleranceState();
    KeepLearnerSettings();
}

void MyDialog::ShowToleranceState() {
    if (!MainMenu)
        return;
    MainMenu->SetChecked(TolerateLettersItemId, Learner.tolerateCapitalsAndAccents);
    MainMenu->SetChecked(TolerateSlipItemId, Learner.tolerateOneSlip);
    MainMenu->SetChecked(RecordHistoryItemId, Learner.recordHistory);
}

void MyDialog::CmRecordHistory() {
    Learner.recordHistory = !Learner.recordHistory;
    RecordLearnerHistory = Learner.recordHistory;
    // Only a run that keeps the learner's settings keeps a history: a replay or a test switches
    // the setting for the run and opens no file.
    if (!RecordLearnerHistory)
        StopLearnerHistory();
    else if (!LearnerSettingsFile.empty() && Platform)
        StartLearnerHistory(*Platform);
    ShowToleranceState();
    KeepLearnerSettings();
}

void MyDialog::CmClearHistory() {
    if (!Platform)
        return;
    const std::string caption = "Historique";
    LearnerHistory* history = CurrentLearnerHistory();
    HistoryDatabase* database = history ? history->Database() : nullptr;
    if (!database) {
        Platform->MessageBox("Aucun historique n'est enregistré.", caption, MessageIcon::None);
        return;
    }
    if (!Platform->Question(
            "Effacer tout l'historique de " + UserName + " ? Cela ne peut pas être défait.",
            caption))
        return;
    const std::string& learner = UserName;
    std::string reason;
    // The message counts answers, as the learner thinks of them; the level cycles go uncounted.
    const auto days = database->Days(reason);
    std::int64_t removed = 0;
    if (days) {
        for (const HistoryDay& day : *days)
            removed += day.learner == learner ? day.answers : 0;
    }
    if (!days || !database->DeleteLearner(learner, reason)) {
        Platform->MessageBox("Impossible d'effacer l'historique : " + reason, caption,
                             MessageIcon::Exclamation);
        return;
    }
    // French counts none in the singular too: "0 réponse effacée."
    Platform->MessageBox(
        std::to_string(removed) + (removed <= 1 ? " réponse effacée." : " réponses effacées."),
        caption, MessageIcon::None);
}

void MyDialog::AskRankingComment(std::string& buffer) {
    if (!Platform)
        return;
    constexpr int CommentSize = 19;
    auto typed = Platform->InputDialog("Message", "Écris un commentaire!", buffer, CommentSize);
    if (!typed)
        return;
    buffer = Truncated(std::move(*typed), CommentSize - 1);
}

void MyDialog::SaveDisplaySettings() {
    SavedFontData = FontData;
    SavedHorizontalDimension = HorizontalDimension;
    SavedVerticalDimension = VerticalDimension;
    SavedSoundOn = SoundOn;
}

void MyDialog::RestoreDisplaySettings() {
    FontData = SavedFontData;
    SetDimensions(SavedHorizontalDimension, SavedVerticalDimension);
    SoundOn = SavedSoundOn;
    PanelFont = MakeFont(FontData);
    RelayoutKeepingAnswer();
    ShowSoundState();
}

void MyDialog::RelayoutKeepingAnswer() {
    if (!QuizLoaded())
        return;
    std::string buffer;
    Panel->GetAnswerText(buffer);
    const std::int16_t kept = Session->AnswerCursor;
    if (Session->AnswerCursor == 0)
        Session->AnswerCursor = Session->AnswerColumnCount;
    Session->AnswerCursor = static_cast<std::int16_t>(Session->AnswerCursor - 1);
    // The rows stay as the learner left them, after the dimensions, a configuration file, or
    // the settings put back after a failed open.
    Panel->RelayoutKeepingTypedAnswers();
    Session->AnswerCursor = static_cast<std::int16_t>(Session->AnswerCursor + 1);
    Panel->RestorePanelTexts(buffer);
    Session->AnswerCursor = kept;
}

void MyDialog::TakeConfiguration(const ConfigurationBlock& block) {
    FontData = block.font;
    SoundOn = block.soundOn;
    ShowSoundState();
}

void MyDialog::WriteConfiguration(ByteWriter& out) const {
    // A configuration goes with the quiz open: it is written in that quiz's format.
    WriteDisplaySettings(out, {FontData, HorizontalDimension, VerticalDimension, SoundOn},
                         QuizFormatInUse());
}

void MyDialog::ApplyConfiguredFont() {
    PanelFont = MakeFont(FontData);
    FontMade = 1;
}

void MyDialog::ShowSoundState() {
    if (MainMenu)
        MainMenu->SetChecked(SoundItemId, SoundOn != 0);
}

}  // namespace ardevo
