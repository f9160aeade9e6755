/*
 * Checks the learner's progress dialog, from the menu item that opens it to the files it saves.
 * The fixture starts the program on a small quiz, stores answers in a history database in the
 * test's folder, and hands the fake platform a callback to run on the dialog once the menu item
 * opens it. Answers to dialogs and file requests are queued on `platform` before the step that
 * uses them up, and what the program asked or said is read back from it afterwards. The last two
 * tests cover loading the dialog's module and the message shown when there is no module to use.
 */
#include "dialogs/progress_dialog.h"

#include <QImage>
#include <QTableWidget>

#include "app/learner_history.h"
#include "app/progress_module_loader.h"
#include "dialogs/progress_module.h"
#include "history/history_database.h"
#include "history/history_recorder.h"
#include "history/quiz_fingerprint.h"
#include "resources/main_menu.h"
#include "tests/history/history_rows.h"
#include "tests/support/program_fixture.h"

namespace ardevo::testing {
namespace {

using std::chrono::days;

// Must stay the same day as `platform.today` in SetUp: answers are dated back from this one, while
// the program takes its date from the platform.
constexpr std::chrono::sys_days kToday = std::chrono::sys_days(std::chrono::year(2026) / 12 / 25);

// Order matters within a test: StartOnQuiz, then ConnectHistory, then Add, because Add reads
// `Session` and dereferences `history_`.
class ProgressDialogTest : public ProgramTest {
protected:
    // The dialog made in the test's process, so that the test can look into it.
    void SetUp() override {
        platform.today = {25, 12, 2026};
        ProgressDialogMakerOverride = &ardevo_make_progress_dialog;
    }
    void TearDown() override {
        ProgressDialogMakerOverride = nullptr;
        history_.reset();
        // Both switches go back to the values tests start from; the menu test, for one, needs
        // OfferLearnerProgress false in its first half.
        OfferLearnerProgress = false;
        RecordLearnerHistory = true;
        ProgramTest::TearDown();
    }
    void StartOnQuiz() {
        // Set before StartOn so that the menu is made with the progress item, which OpenProgress
        // then triggers.
        OfferLearnerProgress = true;
        StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
        // Drops requests made while starting, so that a test can count the dialog's own from index
        // 0.
        platform.fileRequests.clear();
    }
    void ConnectHistory() { history_ = std::make_unique<LearnerHistory>(platform, Dir() / "h.db"); }
    // A wrong answer typed `typed`, or a right one when it is empty, `daysAgo` days ago.
    void Add(int daysAgo, int item, const std::string& typed = "", int level = 1) {
        AnsweredQuestion answer = SomeAnswer("Léa", item);
        // Nine in the morning of the chosen day: Add(1, 3, "caza") is a wrong answer to item 3 on
        // 24 December 2026 at 09:00.
        answer.when = kToday - days(daysAgo) + std::chrono::hours(9);
        answer.verdict = typed.empty() ? AnswerVerdict::Right : AnswerVerdict::Wrong;
        // A right answer is stored as typed exactly as expected, so verdict and text agree.
        answer.typed = typed.empty() ? answer.expected : typed;
        answer.level = level;
        // The hash ties the answer to the content of the quiz now open, so the session must
        // already be started.
        const std::string hash =
            QuizContentHash({Session->QuizFileName, Session->IndexFileName, Session->ItemFileName});
        std::string reason;
        ASSERT_TRUE(history_->Database()->AddAnswer(answer, hash, reason)) << reason;
    }
    // Opens the progress from the menu; `look` sees the dialog.
    void OpenProgress(std::function<void(ProgressDialog&)> look) {
        // Queued before the trigger, since the dialog runs and is answered inside the Trigger
        // call.
        platform.dialogs.push_back([look](QDialog& dialog) {
            auto* progress = dynamic_cast<ProgressDialog*>(&dialog);
            // EXPECT and a plain `if`, because ASSERT_TRUE returns without a value and this lambda
            // must return an int.
            EXPECT_TRUE(progress) << "not the progress dialog";
            if (progress)
                look(*progress);
            return 1;
        });
        ASSERT_TRUE(MainMenu->Trigger(ProgressItemId));
        // An empty queue shows that the callback was used, so a dialog really did open.
        EXPECT_TRUE(platform.dialogs.empty());
    }

    // Null until ConnectHistory. No test passes it to the dialog: having it alive is enough for
    // the progress to be found, and leaving it null gives the "not opened" case.
    std::unique_ptr<LearnerHistory> history_;
};

// The item ends the Jeu menu in a run that shows the progress; a replay's menu (and so every
// journal's menu lines) stays without it.
TEST_F(ProgressDialogTest, TheMenuItemIsThereOnlyWhereTheProgressIsShown) {
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    for (const auto& item : MainMenu->Items())
        EXPECT_NE(item.id, ProgressItemId);
    OfferLearnerProgress = true;
    StartOn(WriteTestQuiz(Dir(), "QUIZ", BasicQuiz()));
    const auto items = MainMenu->Items();
    const auto score = std::find_if(items.begin(), items.end(),
                                    [](const MenuItemState& item) { return item.id == 110; });
    ASSERT_NE(score + 1, items.end());
    EXPECT_EQ(score[1].id, ProgressItemId);
    EXPECT_EQ(score[1].text, "&Progrès");
    EXPECT_TRUE(score[1].enabled);
}

TEST_F(ProgressDialogTest, ShowsTheLearnersNumbersAndSavesTheChartAndTheTable) {
    StartOnQuiz();
    ConnectHistory();
    // These six answers give the numbers below: days 0 and 1 make a streak of 2, which the empty
    // day 2 ends; days 0, 1 and 3 make 3 days of exercise; 3 right out of 6 is 50 %. Only items 3
    // and 4 were missed, hence two table rows.
    Add(0, 1, "", 2);
    Add(0, 2, "", 2);
    Add(0, 3, "casa");
    Add(1, 1);
    Add(1, 3, "caza");
    Add(3, 4, "x");
    // Another learner's answers are not Léa's progress.
    AnsweredQuestion other = SomeAnswer("Marc", 4);
    other.when = kToday;
    other.verdict = AnswerVerdict::Wrong;
    std::string reason;
    ASSERT_TRUE(history_->Database()->AddAnswer(other, "x", reason));

    const auto png = Dir() / "progres.png";
    const auto csv = Dir() / "progres.csv";
    OpenProgress([&](ProgressDialog& dialog) {
        EXPECT_EQ(FromQString(dialog.windowTitle()), "Progrès");
        EXPECT_EQ(dialog.SummaryText().toStdString(),
                  "Jours d'affilée : 2\nJours d'exercice : 3 sur les 8 dernières semaines, "
                  "6 réponses, 50 % justes");
        ASSERT_EQ(dialog.Table()->rowCount(), 2);
        // Today's "casa" comes before yesterday's "caza".
        EXPECT_EQ(dialog.Table()->item(0, 3)->text().toStdString(), "« casa », « caza »");
        platform.files.push_back(png);
        EXPECT_TRUE(dialog.SaveChart());
        platform.files.push_back(csv);
        EXPECT_TRUE(dialog.SaveTable());
        // No path stands for a cancelled file dialog; the save must then report false.
        platform.files.push_back(std::nullopt);
        EXPECT_FALSE(dialog.SaveTable());
    });
    const QImage image(QString::fromStdString(png.string()));
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), ProgressDialog::kChartWidth);
    EXPECT_EQ(image.height(), ProgressDialog::kChartHeight);
    // The cancelled save counts too, as it also asked for a file.
    ASSERT_EQ(platform.fileRequests.size(), 3u);
    EXPECT_TRUE(platform.fileRequests[0].save);
    EXPECT_EQ(platform.fileRequests[0].defaultExtension, "png");
    EXPECT_EQ(platform.fileRequests[1].defaultExtension, "csv");
    const Bytes bytes = ReadBytes(csv);
    // Compared byte for byte: a UTF-8 byte order mark, CRLF line ends, and quotes around the one
    // field that holds a comma. Q3, missed twice, comes before Q4, missed once.
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
              "\xEF\xBB\xBFQuestion,Réponse juste,Fois manquée,Dernières réponses fausses\r\n"
              "Q3,A3,2,\"« casa », « caza »\"\r\n"
              "Q4,A4,1,« x »\r\n");
}

// Without a history to show, the dialog says so in words and saves nothing.
TEST_F(ProgressDialogTest, WithoutAHistoryTheDialogSaysSo) {
    struct Case {
        const char* name;
        bool connected;
        bool recording;
        const char* notice;
    };
    const Case cases[] = {
        {"switched off", true, false,
         "L'historique des réponses est désactivé : aucun progrès n'est enregistré."},
        {"empty", true, true,
         "Aucune réponse de Léa à ce questionnaire n'est enregistrée ces 8 dernières semaines."},
        {"not opened", false, true,
         "L'historique des réponses n'a pas pu être ouvert : aucun progrès n'est enregistré."},
    };
    StartOnQuiz();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Destroyed before the next one is made, as assigning a new history directly would have
        // both open on h.db for a moment.
        history_.reset();
        if (c.connected)
            ConnectHistory();
        // Set in each case, since the first one leaves it false.
        RecordLearnerHistory = c.recording;
        OpenProgress([&](ProgressDialog& dialog) {
            EXPECT_EQ(dialog.SummaryText().toStdString(), c.notice);
            EXPECT_EQ(dialog.Table(), nullptr);
            EXPECT_TRUE(dialog.ChartImage().isNull());
            EXPECT_FALSE(dialog.SaveChart());
        });
    }
    // The refused SaveChart must fail before asking for a file name, not after.
    EXPECT_TRUE(platform.fileRequests.empty());
}

// The module as built loads and makes the dialog; where it is missing the learner is told
// where it was looked for, and no dialog opens.
TEST(ProgressModuleLoaderTest, LoadsTheBuiltModuleAndSaysWhenItIsMissing) {
    QString reason;
    // The first folder has no module, so the search must go on to the second.
    const ProgressDialogMaker make = LoadProgressModule(
        {QStringLiteral("/nonexistent"), QStringLiteral(ARDEVO_PROGRESS_MODULE_DIR)}, reason);
    ASSERT_TRUE(make) << reason.toStdString();
    const std::unique_ptr<QDialog> dialog(
        make(nullptr, nullptr, QStringLiteral("L\u00e9a"), nullptr, QStringLiteral("Rien")));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Progr\u00e8s"));

    // `reason` is reused here; the checks below need the text of this failure, with the folder
    // that was searched.
    EXPECT_FALSE(LoadProgressModule({QStringLiteral("/nonexistent")}, reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("introuvable"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("/nonexistent"))) << reason.toStdString();
}

TEST_F(ProgressDialogTest, WithoutTheModuleTheLearnerIsToldAndNoDialogOpens) {
    // Undoes what SetUp set, so the program has to look for the module itself.
    ProgressDialogMakerOverride = nullptr;
    StartOnQuiz();
    platform.messages.clear();
    ASSERT_TRUE(MainMenu->Trigger(ProgressItemId));
    ASSERT_EQ(platform.messages.size(), 1u);
    // The searched text stops before the accented letter, so the match does not hang on its
    // encoding.
    EXPECT_NE(platform.messages[0].text.find("module des progr"), std::string::npos)
        << platform.messages[0].text;
}

}  // namespace
}  // namespace ardevo::testing
