// The learner's settings between runs: where the file is, the last name offered at the next
// start, the tolerance items of the properties menu kept; without a file the defaults.
#include "app/learner_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/learner_history.h"
#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "engine/main_menu_items.h"
#include "engine/program_state.h"
#include "files/file_access.h"
#include "history/history_recorder.h"
#include "resources/main_menu.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_fixture.h"
#include "tests/support/temporary_folder.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the length of a test.
class ScopedEnvironment {
public:
    // The old value is saved before the new one is set; no value means the variable is removed.
    // The name is kept as a pointer, so it must outlive the object, as the string literals passed
    // here do.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied into a string, since the pointer may no longer be valid after setenv.
        if (const char* old = std::getenv(name))
            old_ = old;
        Set(value);
    }
    ~ScopedEnvironment() { Set(old_); }

private:
    void Set(const std::optional<std::string>& value) {
        if (value)
            ::setenv(name_, value->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    const char* name_;
    // Empty when the variable was not set before, and then the destructor removes it again instead
    // of leaving it set to an empty text.
    std::optional<std::string> old_;
};

TEST(LearnerSettingsPathTest, IsInTheDesktopsConfigurationFolder) {
    TemporaryFolder home;
    // HOME leads to the temporary folder, so the three cases that fall back to .config never
    // depend on the real home.
    ScopedEnvironment homeVariable("HOME", home.path().string());
    const fs::path config = home.path() / "config";
    const struct {
        const char* name;
        std::optional<std::string> configHome;
        fs::path path;
    } cases[] = {
        {"absolute", config.string(), config / "ardevo" / "ardevo.conf"},
        {"unset", std::nullopt, home.path() / ".config" / "ardevo" / "ardevo.conf"},
        {"empty", "", home.path() / ".config" / "ardevo" / "ardevo.conf"},
        {"relative is ignored", "rel/config", home.path() / ".config" / "ardevo" / "ardevo.conf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so each case's value is undone before the next case sets its own.
        ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(LearnerSettingsPath(), c.path);
    }
}

// Runs the program with a settings file in the test's own folder, so that successive starts within
// one test share what was kept.
class LearnerSettingsTest : public ProgramTest {
protected:
    void SetUp() override {
        // Has to come before LearnerSettingsPath(), which reads the variable; otherwise the tests
        // would write into the real configuration folder.
        configHome_.emplace("XDG_CONFIG_HOME", (Dir() / "config").string());
        LearnerSettingsFile = LearnerSettingsPath();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        // Cleared only after the program is torn down. An empty path means no settings file, which
        // is what other tests in the process expect.
        LearnerSettingsFile.clear();
        configHome_.reset();
    }
    // Optional because its value needs Dir() in SetUp, and because TearDown can then restore the
    // variable at a chosen moment.
    std::optional<ScopedEnvironment> configHome_;
};

TEST_F(LearnerSettingsTest, TheLastNameIsOfferedAtTheNextStart) {
    const auto quiz = WriteTestQuiz(Dir(), "QUIZ", BasicQuiz());
    Start(quiz.quiz, "Zoé");
    // The first start has no kept name, so the name dialog opens with an empty field.
    EXPECT_EQ(platform.inputInitials, std::vector<std::string>{""});
    ASSERT_TRUE(fs::exists(Dir() / "config" / "ardevo" / "ardevo.conf"));

    // The next run still asks, offering the name; the name command offers it too.
    platform = FakePlatform();
    Start(quiz.quiz, "Léa");
    EXPECT_EQ(platform.inputInitials, std::vector<std::string>{"Zoé"});
    // The answer is queued first, because the command opens the name dialog and takes its reply
    // from this queue.
    platform.inputs.push_back("Ana");
    MainDialog->Command(111);
    // The dialog offers the name in use, Léa; the reply Ana then replaces it in the settings, as
    // the next start shows.
    EXPECT_EQ(platform.inputInitials.back(), "Léa");

    // A cancelled name dialog changes nothing that is kept.
    platform = FakePlatform();
    // An empty optional is the cancelled dialog; the quiz file is queued as well, for the file
    // question of the same start.
    platform.inputs.push_back(std::nullopt);
    platform.files.push_back(quiz.quiz);
    StartWithQueuedAnswers();
    EXPECT_EQ(platform.inputInitials, std::vector<std::string>{"Ana"});
    EXPECT_EQ(LoadLearnerSettings(LearnerSettingsFile).lastName, "Ana");
}

TEST_F(LearnerSettingsTest, TheToleranceItemsAreOffByDefaultAndKeptForTheNextRun) {
    const auto quiz = WriteTestQuiz(Dir(), "QUIZ", BasicQuiz());
    StartOn(quiz);
    EXPECT_FALSE(MainMenu->IsChecked(TolerateLettersItemId));
    EXPECT_FALSE(MainMenu->IsChecked(TolerateSlipItemId));
    EXPECT_EQ(Tolerance, JudgingOptions{});

    EXPECT_TRUE(MainMenu->Trigger(TolerateLettersItemId));
    EXPECT_TRUE(MainMenu->IsChecked(TolerateLettersItemId));
    // One menu item switches two options together, capitals and accents.
    EXPECT_EQ(Tolerance, (JudgingOptions{.capitals = true, .accents = true}));

    // Emptied between runs so that only what the next start does is recorded.
    platform = FakePlatform();
    StartOn(quiz);
    EXPECT_TRUE(MainMenu->IsChecked(TolerateLettersItemId));
    EXPECT_FALSE(MainMenu->IsChecked(TolerateSlipItemId));
    EXPECT_EQ(Tolerance, (JudgingOptions{.capitals = true, .accents = true}));
    EXPECT_TRUE(MainMenu->Trigger(TolerateSlipItemId));
    EXPECT_TRUE(MainMenu->Trigger(TolerateLettersItemId));
    // Each trigger toggles its item: the slip goes on, and the letters, loaded as on from the last
    // run, go off.
    EXPECT_EQ(Tolerance, (JudgingOptions{.oneSlip = true}));
    // Read from the file while the program is still running, so a choice must be written when it
    // is made, not at the end.
    const LearnerSettings kept = LoadLearnerSettings(LearnerSettingsFile);
    EXPECT_FALSE(kept.tolerateCapitalsAndAccents);
    EXPECT_TRUE(kept.tolerateOneSlip);
    EXPECT_TRUE(kept.recordHistory);
    // The drill's menu as it is listed leaves the learner's items out.
    for (const auto& item : MainMenu->Items())
        EXPECT_TRUE(item.id != TolerateLettersItemId && item.id != TolerateSlipItemId);
}

// Without a settings file (the replay mode, the other tests) a run starts from the defaults,
// whatever an earlier run in the process changed.
TEST_F(LearnerSettingsTest, WithoutAFileEachRunStartsFromTheDefaults) {
    LearnerSettingsFile.clear();
    const auto quiz = WriteTestQuiz(Dir(), "QUIZ", BasicQuiz());
    StartOn(quiz);
    // Changes the tolerance in memory only; the next start must undo it, though there is no file
    // to load.
    EXPECT_TRUE(MainMenu->Trigger(TolerateSlipItemId));
    platform = FakePlatform();
    Start(quiz.quiz, "Léa");
    EXPECT_EQ(platform.inputInitials, std::vector<std::string>{""});
    EXPECT_EQ(Tolerance, JudgingOptions{});
    // Not even the folder may appear, since without a settings path nothing is to be written.
    EXPECT_FALSE(fs::exists(Dir() / "config"));
}

// The history items of the properties menu, on a history in the test's data folder opened as
// the program's start opens it.
class HistoryMenuTest : public LearnerSettingsTest {
protected:
    void SetUp() override {
        LearnerSettingsTest::SetUp();
        dataHome_.emplace("XDG_DATA_HOME", (Dir() / "data").string());
    }
    void TearDown() override {
        // The program goes first, then its history, and the variable last, so that both still see
        // the test's data folder while they close. RecordLearnerHistory is global, so it is
        // switched on again for the tests that follow.
        LearnerSettingsTest::TearDown();
        StopLearnerHistory();
        RecordLearnerHistory = true;
        dataHome_.reset();
    }
    // The answers kept for `learner` (UTF-8), read through a connection of its own.
    std::int64_t AnswersOf(const std::string& learner) {
        std::string reason;
        // A separate connection counts what has reached the database file, not what the recorder
        // holds in memory.
        auto database = HistoryDatabase::Open(LearnerHistoryFile(), HistoryOptions{}, reason);
        EXPECT_TRUE(database) << reason;
        const auto days = database ? database->Days(reason) : std::nullopt;
        std::int64_t answers = 0;
        // Adds up every entry of the learner, so answers split over two days, say 1 and 1, still
        // give 2. If the days cannot be read the sum is 0.
        for (const auto& day : days.value_or(std::vector<HistoryDay>{}))
            answers += day.learner == learner ? day.answers : 0;
        return answers;
    }
    std::optional<ScopedEnvironment> dataHome_;
};

TEST_F(HistoryMenuTest, SwitchedOffNothingIsRecordedAndTheChoiceIsKept) {
    const auto quiz = WriteTestQuiz(Dir(), "QUIZ", BasicQuiz());
    // Started before the quiz so that the first answer already finds a recorder.
    StartLearnerHistory(platform);
    StartOn(quiz);
    EXPECT_TRUE(MainMenu->IsChecked(RecordHistoryItemId));
    AnswerRight();
    EXPECT_EQ(AnswersOf("Léa"), 1);

    EXPECT_TRUE(MainMenu->Trigger(RecordHistoryItemId));
    EXPECT_FALSE(MainMenu->IsChecked(RecordHistoryItemId));
    // Switching off takes the recorder and the history object away rather than muting them.
    EXPECT_EQ(Recorder, nullptr);
    EXPECT_EQ(CurrentLearnerHistory(), nullptr);
    EXPECT_FALSE(LoadLearnerSettings(LearnerSettingsFile).recordHistory);
    const Bytes conf = ReadBytes(LearnerSettingsFile);
    // Looks at the raw text too, so that a renamed key, which would lose the choice in existing
    // files, is noticed.
    EXPECT_NE(std::string(conf.begin(), conf.end()).find("record-history=0"), std::string::npos);
    AnswerRight();
    EXPECT_EQ(AnswersOf("Léa"), 1);

    // Switched on again, the same history is reopened and recorded in.
    EXPECT_TRUE(MainMenu->Trigger(RecordHistoryItemId));
    EXPECT_TRUE(MainMenu->IsChecked(RecordHistoryItemId));
    ASSERT_NE(CurrentLearnerHistory(), nullptr);
    EXPECT_EQ(Recorder, &CurrentLearnerHistory()->Recorder());
    EXPECT_TRUE(LoadLearnerSettings(LearnerSettingsFile).recordHistory);
    AnswerRight();
    // One answer from before and one from now: the answer given while recording was off is not
    // added later.
    EXPECT_EQ(AnswersOf("Léa"), 2);
    for (const auto& message : platform.messages)
        EXPECT_NE(message.caption, "Historique") << message.text;
}

TEST_F(HistoryMenuTest, ClearingAsksThenRemovesOnlyThatLearnersAnswers) {
    const auto quiz = WriteTestQuiz(Dir(), "QUIZ", BasicQuiz());
    StartLearnerHistory(platform);
    Start(quiz.quiz, "Zoé");
    AnswerRight();
    AnswerWrong();
    // Assignment keeps the same object, so a reference to it held since the history was started
    // stays valid.
    platform = FakePlatform();
    Start(quiz.quiz, "Léa");
    AnswerRight();
    ASSERT_EQ(AnswersOf("Zoé"), 2);
    ASSERT_EQ(AnswersOf("Léa"), 1);

    // Non deletes nothing.
    platform.events.clear();
    platform.questions.push_back(false);
    EXPECT_TRUE(MainMenu->Trigger(ClearHistoryItemId));
    // The question is the only event: after a refusal no result message follows.
    ASSERT_EQ(platform.events.size(), 1u);
    EXPECT_EQ(platform.events[0].kind, "question");
    EXPECT_EQ(platform.events[0].text,
              "Effacer tout l'historique de Léa ? Cela ne peut pas être défait.");
    EXPECT_EQ(AnswersOf("Léa"), 1);

    platform.questions.push_back(true);
    EXPECT_TRUE(MainMenu->Trigger(ClearHistoryItemId));
    // One answer takes the singular; the later clearing of Zoé's two checks the plural.
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{"1 réponse effacée."});
    EXPECT_EQ(AnswersOf("Léa"), 0);
    EXPECT_EQ(AnswersOf("Zoé"), 2);

    // The history stays open: the next answer is recorded.
    AnswerRight();
    EXPECT_EQ(AnswersOf("Léa"), 1);

    platform = FakePlatform();
    Start(quiz.quiz, "Zoé");
    platform.questions.push_back(true);
    EXPECT_TRUE(MainMenu->Trigger(ClearHistoryItemId));
    EXPECT_EQ(platform.MessageTexts().back(), "2 réponses effacées.");
    EXPECT_EQ(AnswersOf("Zoé"), 0);
    // The answer Léa gave after her own clearing survives that of Zoé.
    EXPECT_EQ(AnswersOf("Léa"), 1);
}

TEST_F(HistoryMenuTest, WithoutAHistoryClearingSaysThereIsNone) {
    const auto quiz = WriteTestQuiz(Dir(), "QUIZ", BasicQuiz());
    StartOn(quiz);
    EXPECT_TRUE(MainMenu->Trigger(ClearHistoryItemId));
    // With no history started there is nothing to confirm, so a single message appears and no
    // question.
    ASSERT_EQ(platform.events.size(), 1u) << ::testing::PrintToString(platform.Trace());
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"Aucun historique n'est enregistré."});
    // Asking to clear must not create the database as a side effect.
    EXPECT_FALSE(fs::exists(LearnerHistoryFile()));
}

}  // namespace
}  // namespace ardevo::testing
