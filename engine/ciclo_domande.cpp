#include "engine/ciclo_domande.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <utility>

#include "engine/answer_judgement.h"
#include "engine/answer_record.h"
#include "engine/drill_view.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/truncated_text.h"

namespace ardevo {

namespace {

void Tell(std::string_view utf8) {
    if (Platform)
        Platform->MessageBox(std::string(utf8), "Message", MessageIcon::Exclamation);
}

// The score has earned a place in the list: the learner is told, then sees the list with it.
void EnterRanking(std::string_view utf8) {
    Tell(utf8);
    Session->InsertRankingEntry(RankingPosition);
    View->ShowRanking();
}

// When the question on display was shown: the time to answer runs from there.
std::chrono::steady_clock::time_point QuestionShownAt;

void ShowQuestion() {
    View->ShowQuestion();
    QuestionShownAt = std::chrono::steady_clock::now();
}

PracticeStamp Now() {
    return {std::chrono::system_clock::now(),
            UserName,
            {Session->QuizFileName, Session->IndexFileName, Session->ItemFileName}};
}

void RecordAnswer(AnswerVerdict verdict, std::chrono::steady_clock::time_point read) {
    if (!Recorder)
        return;
    AnsweredQuestion answer;
    static_cast<PracticeStamp&>(answer) = Now();
    answer.item = Session->ItemNumber;
    answer.column = Session->AskedColumn;
    answer.question = Session->Prompt;
    answer.expected = Session->ExpectedAnswer;
    answer.typed = LastAnswer;
    answer.verdict = verdict;
    answer.level = Session->Level;
    answer.timeToAnswer =
        std::chrono::duration_cast<std::chrono::milliseconds>(read - QuestionShownAt);
    Recorder->RecordAnswer(answer);
}

// Read before the counters are reset. A cycle without an answer (a pass that left none to
// ask) is no result worth keeping.
void RecordCycle(CycleEnd end) {
    if (!Recorder || QuestionsAsked <= 0)
        return;
    CycleResult cycle;
    static_cast<PracticeStamp&>(cycle) = Now();
    cycle.level = Session->Level;
    cycle.asked = QuestionsAsked;
    cycle.right = RightAnswers;
    cycle.wrong = WrongAnswers;
    cycle.end = end;
    cycle.scoreValid = ScoreValid != 0;
    Recorder->RecordCycle(cycle);
}

// The counters are 16-bit and wrap as such.
std::int16_t Plus(std::int16_t value, int delta) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(value + delta));
}

}  // namespace

CicloDomande::CicloDomande() {
    if (RestoringSession == 0) {
        ResetToInitialLevel();
        SeedRandomFromClock();
        FirstQuestion();
    } else {
        // The restored question is shown again; nothing is picked and no counter moves.
        ShowQuestion();
    }
    RestoringSession = 0;
}

void CicloDomande::RandomPick() {
    if (review_) {
        // The series starts on its first item's first column, whatever was on display; the
        // columns after an item's first are the same item's.
        if (review_->AtStart())
            Session->AnswerCursor = 0;
        Session->PickItem(Session->AnswerCursor == 0 ? review_->NextItem() : Session->ItemNumber);
        return;
    }
    const std::int32_t r = Random.Next();
    const std::int32_t n = (static_cast<std::int32_t>(Session->ItemsUpToLevel) * r) / 32768;
    Session->PickItem(static_cast<std::int16_t>(n));
}

void CicloDomande::FirstQuestion() {
    LastAnswerWrong = 0;
    RandomPick();
    if (QuestionLayoutDone == 0)
        View->ShowPanel();
    ShowQuestion();
    QuestionLayoutDone = 1;
}

void CicloDomande::NextQuestion() {
    RandomPick();
    ShowQuestion();
}

void CicloDomande::CheckAnswer() {
    // The view reads into a buffer of its own: the shared text buffer is written only here.
    std::string typed;
    View->ReadAnswer(typed);
    ScratchText = std::move(typed);
    const auto read = std::chrono::steady_clock::now();
    LastAnswer = ScratchText;

    // Both texts are UTF-8 as they are: judging composes them (a letter typed with a combining
    // accent is the precomposed one of the quiz) and drops the typed answer's trailing blanks.
    const std::string& typedText = LastAnswer;
    const std::string& expectedText = Session->ExpectedAnswer;
    const Judgement judgement = JudgeAnswer(typedText, expectedText, Tolerance);
    // Kept before the box of a wrong answer, which may stay open for long.
    RecordAnswer(judgement.verdict == Verdict::Right       ? AnswerVerdict::Right
                 : judgement.verdict == Verdict::Tolerated ? AnswerVerdict::Tolerated
                                                           : AnswerVerdict::Wrong,
                 read);
    // Shown before any message box, so that the learner sees it while the box is up.
    View->ShowJudgement(typedText, expectedText, judgement);
    if (judgement.verdict == Verdict::Wrong) {
        LastAnswerWrong = 1;
        if (SoundOn != 0 && Platform)
            Platform->Beep();
        ScratchText = Truncated("La réponse juste est \"" + Session->ExpectedAnswer + "\"",
                                ScratchTextSize - 1);
        if (Session->DisplayMode == 1 && Platform) {
            Platform->MessageBox(ScratchText, "Erreur", MessageIcon::Exclamation);
        }
        WrongAnswers = Plus(WrongAnswers, 1);
    } else {
        RightAnswers = Plus(RightAnswers, 1);
    }
    QuestionsAsked = Plus(QuestionsAsked, 1);
    QuestionsRemaining = Plus(QuestionsRemaining, -1);
    View->UpdateAnswerRows();
    if (review_) {
        ContinueReview();
        return;
    }

    // A pass resets the counters, so the end-of-cycle test below reads them afterwards.
    if (RightAnswers >= Session->MinRightAnswers)
        LevelPassed();
    if (QuestionsRemaining == 0)
        EndOfCycle();
}

void CicloDomande::LevelPassed() {
    RecordCycle(Session->Level == Session->MaxLevel ? CycleEnd::TopLevelPassed
                                                    : CycleEnd::LevelPassed);
    if (Session->Level == Session->MaxLevel) {
        if (Session->QualifiesForRanking()) {
            EnterRanking("Tu as dépassé le niveau maximum et t'es intégré dans la liste!");
        } else {
            Tell("Tu as dépassé le niveau maximum mais ne t'es pas intégré dans la liste!");
        }
        ResetToInitialLevel();
        View->UpdateStatus();
    } else {
        Tell("Tu as dépassé le niveau");
        NextLevel();
    }
}

void CicloDomande::NextLevel() {
    Session->Level = Plus(Session->Level, 1);
    Session->SetLevel(Session->Level);
    ResetCounters();
    ScoreValid = 1;
    View->UpdateStatus();
}

void CicloDomande::EndOfCycle() {
    RecordCycle(CycleEnd::CycleUsedUp);
    if (ScoreValid == 0) {
        Tell(
            "Le score n'est pas valide parce que tu n'as pas dépassé même pas un niveau et "
            "n'as pas commencé au premier niveau.");
    } else if (Session->QualifiesForRanking()) {
        EnterRanking("Tu t'es intégré dans la liste!");
    } else {
        Tell("Tu n'as pas dépassé le niveau, étudie plus!");
    }
    ResetToInitialLevel();
    View->UpdateStatus();
}

bool CicloDomande::StartReview(std::chrono::system_clock::time_point now) {
    auto series = MakeReviewSeries(now);
    if (!series)
        return false;
    review_ = std::move(series);
    ResetCounters();
    QuestionsRemaining = review_->Questions();
    // A review series is no score: it never enters the ranking list.
    ScoreValid = 0;
    return true;
}

// A review series does not pass levels: it runs to its last question, then the drill starts
// again as after a restart.
void CicloDomande::ContinueReview() {
    if (QuestionsRemaining > 0)
        return;
    Tell(ReviewEndMessage(RightAnswers, QuestionsAsked));
    ResetToInitialLevel();
    View->UpdateStatus();
}

void CicloDomande::ResetToInitialLevel() {
    review_.reset();
    Session->RestartAtInitialLevel();
    ResetCounters();
    ScoreValid = Session->InitialLevel == 1 ? 1 : 0;
}

void CicloDomande::DropItemInProgress() {
    Session->AnswerCursor = 0;
    LastAnswerWrong = 0;
}

void CicloDomande::ResetCounters() {
    QuestionsRemaining = Session->QuestionsPerCycle;
    WrongAnswers = 0;
    RightAnswers = 0;
    QuestionsAsked = 0;
}

}  // namespace ardevo
