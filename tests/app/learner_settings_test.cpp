// The learner's settings between runs: where the file is, the last name offered at the next
// start, the tolerance items of the properties menu kept; without a file the defaults.
#include "app/learner_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "engine/main_menu_items.h"
#include "engine/program_state.h"
#include "files/file_access.h"
#include "resources/main_menu.h"
#include "tests/support/program_fixture.h"
#include "tests/support/temporary_folder.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the length of a test.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, std::optional<std::string> value) : name_(name) {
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
    std::optional<std::string> old_;
};

TEST(LearnerSettingsPathTest, IsInTheDesktopsConfigurationFolder) {
    TemporaryFolder home;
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
        ScopedEnvironment configHome("XDG_CONFIG_HOME", c.configHome);
        EXPECT_EQ(LearnerSettingsPath(), c.path);
    }
}

class LearnerSettingsTest : public ProgramTest {
protected:
    void SetUp() override {
        configHome_.emplace("XDG_CONFIG_HOME", (Dir() / "config").string());
        LearnerSettingsFile = LearnerSettingsPath();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        LearnerSettingsFile.clear();
        configHome_.reset();
    }
    std::optional<ScopedEnvironment> configHome_;
};

TEST_F(LearnerSettingsTest, TheLastNameIsOfferedAtTheNextStart) {
    const auto quiz = WriteTestQuiz(Dir(), "QUIZ", BasicQuiz());
    Start(quiz.quiz, "Zoé");
    EXPECT_EQ(platform.inputInitials, std::vector<std::string>{""});
    ASSERT_TRUE(fs::exists(Dir() / "config" / "ardevo" / "ardevo.conf"));

    // The next run still asks, offering the name; the name command offers it too.
    platform = FakePlatform();
    Start(quiz.quiz, "Léa");
    EXPECT_EQ(platform.inputInitials, std::vector<std::string>{"Zoé"});
    platform.inputs.push_back("Ana");
    MainDialog->Command(111);
    EXPECT_EQ(platform.inputInitials.back(), "Léa");

    // A cancelled name dialog changes nothing that is kept.
    platform = FakePlatform();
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
    EXPECT_EQ(Tolerance, (JudgingOptions{.capitals = true, .accents = true}));

    platform = FakePlatform();
    StartOn(quiz);
    EXPECT_TRUE(MainMenu->IsChecked(TolerateLettersItemId));
    EXPECT_FALSE(MainMenu->IsChecked(TolerateSlipItemId));
    EXPECT_EQ(Tolerance, (JudgingOptions{.capitals = true, .accents = true}));
    EXPECT_TRUE(MainMenu->Trigger(TolerateSlipItemId));
    EXPECT_TRUE(MainMenu->Trigger(TolerateLettersItemId));
    EXPECT_EQ(Tolerance, (JudgingOptions{.oneSlip = true}));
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
    EXPECT_TRUE(MainMenu->Trigger(TolerateSlipItemId));
    platform = FakePlatform();
    Start(quiz.quiz, "Léa");
    EXPECT_EQ(platform.inputInitials, std::vector<std::string>{""});
    EXPECT_EQ(Tolerance, JudgingOptions{});
    EXPECT_FALSE(fs::exists(Dir() / "config"));
}

}  // namespace
}  // namespace ardevo::testing
