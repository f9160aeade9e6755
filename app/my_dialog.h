#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/drill_view.h"
#include "files/byte_coding.h"
#include "files/configuration_block.h"
#include "panel/panel_host.h"

namespace ardevo {

class CicloDomande;
class GestoreFile;
class MistakeLine;
class MyControls;

// The main dialog: the working surface inside the frame. Every menu command, accelerator
// and the Enter key of the answer box arrive here as a command id. It is the session's and
// the cycle's view (over the panel and its own dialogs) and the panel's host.
class MyDialog : public QWidget, public DrillView, public PanelHost {
    Q_OBJECT
public:
    explicit MyDialog(QWidget* parent = nullptr);
    ~MyDialog() override;

    // The set-up: name, session, panel, first question. Run once, after the frame exists.
    void SetupWindow();

    // Runs command `id` if this dialog has a handler for it; false otherwise.
    bool Command(int id);
    // Whether command `id` has a handler (the menu greys items without one).
    bool HasHandler(int id) const;

    void CmAnswer();
    void CmOpen();
    void CmQuit();
    void CmFont();
    void CmOpenConfiguration();
    void CmSaveConfiguration();
    void CmDimensions();
    void CmChangeLevel();
    void CmRestart();
    // "Revoir mes erreurs": a review series, asked from its start as a restart asks.
    void CmReview();
    void AskFromTheStart();
    void CmClearAnswer();
    void ShowRanking() override;
    void CmName();
    void CmSound();
    void CmAbout();
    void CmQuizInfo();
    void CmInstruments();
    void CmConditions();
    void CmSpecialCharacters();
    void CmTolerateLetters();
    void CmTolerateSlip();
    void CmProgress();
    void CmRecordHistory();
    void CmClearHistory();
    // The open quiz printed (a sheet chosen, then its preview) or saved as one file to share.
    void CmPrint();
    void CmShare();
    // The quiz editor, in a window of its own: on a quiz from nothing, or on the open quiz.
    void CmNewQuiz();
    void CmEditQuiz();
    // The open command on `quiz`, or on the quiz the file dialog gives when there is none.
    void OpenQuiz(const std::optional<std::filesystem::path>& quiz);
    // The editor wrote `quiz`: the open quiz is reopened when it is the one written.
    void QuizSavedInEditor(const std::filesystem::path& quiz);

    std::int16_t AskName();
    void AskRankingComment(std::string& buffer) override;
    void SaveDisplaySettings();
    void RestoreDisplaySettings();
    void RelayoutKeepingAnswer();

    // Display settings: one configuration block, read (ReadDisplaySettings) and written whole.
    void TakeConfiguration(const ConfigurationBlock& block) override;
    void WriteConfiguration(ByteWriter& out) const;
    void ApplyConfiguredFont() override;
    // The rest of the view, on the panel.
    void ShowPanel() override;
    void ShowQuestion() override;
    void ReadAnswer(std::string& buffer) override;
    void UpdateStatus() override;
    void UpdateAnswerRows() override;
    void ShowJudgement(const std::string& typed, const std::string& expected,
                       const Judgement& judgement) override;
    void ClearJudgement() override;

    // The line below the panel where the judged answer is shown; the frame makes it and owns
    // it. Without one, nothing judged is shown but the panel's own rows.
    void SetMistakeLine(MistakeLine* line) { mistakeLine_ = line; }
    MistakeLine* MistakeLineShown() const { return mistakeLine_; }

    // The panel's host.
    QWidget& PanelWidget() override { return *this; }
    const QFont& CurrentPanelFont() const override { return PanelFont; }
    void AnswerEntered() override { Command(333); }

    // The menu's check mark of item 112 follows SoundOn after every change of it.
    void ShowSoundState();
    // The check marks of the tolerance items follow the learner's settings.
    void ShowToleranceState();

    LogFont FontData;
    LogFont SavedFontData;
    std::int16_t SavedHorizontalDimension = 0;
    std::int16_t SavedVerticalDimension = 0;
    std::int16_t SavedSoundOn = 0;
    std::int16_t FontMade = 0;
    std::int16_t PanelMade = 0;
    std::int16_t CycleMade = 0;
    QFont PanelFont;
    // The quiz file given on the command line: loaded at set-up instead of asking for one.
    std::optional<std::filesystem::path> StartQuiz;

signals:
    // The dialog asks its frame to close the program (command 102).
    void quitRequested();

protected:
    // Enter in an answer box reaches the dialog as its default command, 333.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The open command's restore found the previous quiz gone: back to the state of a start
    // without a quiz.
    void EndWithoutQuiz();
    void ReplaceCycle();
    // The learner's settings of this run, read at set-up (the defaults when none are kept).
    void TakeLearnerSettings();
    void KeepLearnerSettings();

    std::unique_ptr<GestoreFile> session_;
    std::unique_ptr<MyControls> panel_;
    std::unique_ptr<CicloDomande> cycle_;
    MistakeLine* mistakeLine_ = nullptr;  // owned by the frame
    // The quiz editor's windows still open; each belongs to the frame and goes when closed.
    std::vector<QPointer<QWidget>> editors_;
    // Closes every editor's window, each asking about its changes; false when one stays open.
    bool CloseEditors();
    // A new editor's window, from the editor module, on `quiz` or on a quiz from nothing (an empty
    // path), shown and kept; null, the teacher told why, when there is none.
    QWidget* OpenEditor(const std::filesystem::path& quiz);
};

// A QFont from the font description: face, pixel height from lfHeight, weight, italic,
// underline, strike-out.
QFont MakeFont(const LogFont& font);

}  // namespace ardevo
