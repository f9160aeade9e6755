// The quiz editor opened from the file menu: on a quiz from nothing, on the open quiz (which is
// opened again once the editor saved it), and asked about before the program quits.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/editor_module_loader.h"
#include "app/module_loader.h"
#include "editor/editor_save.h"
#include "editor/quiz_document.h"
#include "editor/quiz_editor_module.h"
#include "editor/quiz_editor_window.h"
#include "engine/gestore_file.h"
#include "resources/main_menu.h"
#include "tests/support/program_fixture.h"

namespace ardevo {
namespace {

class MyDialogEditorTest : public testing::ProgramTest {
protected:
    // The editor made in the test's own process, so that its windows can be looked into.
    void SetUp() override {
        testing::ProgramTest::SetUp();
        QuizEditorMakerOverride = &ardevo_make_quiz_editor;
    }
    void TearDown() override {
        QuizEditorMakerOverride = nullptr;
        testing::ProgramTest::TearDown();
    }

    // A quiz the tools built, which the editor can open.
    std::filesystem::path WriteQuiz() {
        QuizSource source = NewQuizSource({2025, 12, 22});
        source.title = "Couleurs";
        source.dataName = "COULEURS";
        source.items = {{0, 1, {"rouge", "red"}, {}}, {0, 1, {"vert", "green"}, {}}};
        const auto path = folder.path() / "COULEURS.INW";
        const QuizCheck check = CheckQuiz(source, "COULEURS", folder.path());
        EXPECT_TRUE(check.ok());
        EXPECT_TRUE(SaveCheckedQuiz(check, path, false).ok());
        return path;
    }
    std::vector<QuizEditorWindow*> Editors() {
        const auto found = dialog->window()->findChildren<QuizEditorWindow*>();
        return {found.begin(), found.end()};
    }
};

TEST_F(MyDialogEditorTest, NewQuizOpensAnEditorOnAQuizFromNothing) {
    StartDialog({});
    EXPECT_TRUE(dialog->HasHandler(NewQuizItemId));
    EXPECT_FALSE(dialog->HasHandler(EditQuizItemId));
    ASSERT_TRUE(dialog->Command(NewQuizItemId));
    ASSERT_EQ(Editors().size(), 1u);
    QuizEditorWindow& editor = *Editors().front();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.Document().Source().columns, (std::vector<std::int8_t>{1, 2}));
    EXPECT_TRUE(editor.Document().QuizPath().empty());
}

TEST_F(MyDialogEditorTest, SavingTheOpenQuizInTheEditorOpensItAgain) {
    const auto quiz = WriteQuiz();
    StartDialog(quiz);
    ASSERT_EQ(Session->Loaded, 1);
    EXPECT_EQ(Session->Title, "Couleurs");
    ASSERT_TRUE(dialog->Command(EditQuizItemId));
    ASSERT_EQ(Editors().size(), 1u);
    QuizEditorWindow& editor = *Editors().front();
    EXPECT_EQ(editor.Document().QuizPath(), quiz);
    // A second "Modifier le quiz" shows the same window.
    dialog->Command(EditQuizItemId);
    EXPECT_EQ(Editors().size(), 1u);

    QuizSource settings = editor.Document().Source();
    settings.title = "Les couleurs";
    editor.Document().ChangeSettings(settings, "Titre");
    ASSERT_TRUE(editor.Save());
    EXPECT_TRUE(platform.messages.empty()) << platform.messages.front().text;
    EXPECT_EQ(Session->Loaded, 1);
    EXPECT_EQ(Session->Title, "Les couleurs");
}

TEST_F(MyDialogEditorTest, AQuizNoSourceCanRebuildIsRefusedWithItsReason) {
    testing::QuizFixture fixture;  // its index gives a prompt prefix 1, which no source places
    StartDialogOn(fixture);
    ASSERT_TRUE(dialog->Command(EditQuizItemId));
    EXPECT_TRUE(Editors().empty());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("ne peut pas être modifié"), std::string::npos)
        << platform.messages[0].text;
}

TEST_F(MyDialogEditorTest, QuitAsksAboutTheChangesOfAnOpenEditor) {
    StartDialog({});
    dialog->Command(NewQuizItemId);
    ASSERT_EQ(Editors().size(), 1u);
    Editors().front()->Document().Paste(0, 1, {{"un", "one"}});
    QSignalSpy quit(dialog.get(), &MyDialog::quitRequested);
    platform.questions = {false};
    dialog->CmQuit();
    EXPECT_EQ(quit.count(), 0);
    EXPECT_EQ(Editors().size(), 1u);
    platform.questions = {true};
    dialog->CmQuit();
    EXPECT_EQ(quit.count(), 1);
}

// The editor module as built loads and makes an editor's window on the open quiz, which it names
// as its file; where the module is missing the teacher is told, and no window opens.
TEST_F(MyDialogEditorTest, TheEditorModuleLoadsAndWithoutItTheTeacherIsTold) {
    QString reason;
    const QuizEditorMaker make = LoadEditorModule(
        {QStringLiteral("/nonexistent"), QStringLiteral(ARDEVO_EDITOR_MODULE_DIR)}, reason);
    ASSERT_TRUE(make) << reason.toStdString();
    EXPECT_NE(make, &ardevo_make_quiz_editor);
    const auto quiz = WriteQuiz();
    int saved = 0;
    QuizEditorContext context{&platform, &platform, folder.path(),
                              [&](const std::filesystem::path&) { ++saved; }};
    const std::unique_ptr<QWidget> editor(make(&context, nullptr, quiz.c_str()));
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->windowFilePath().toStdString(), quiz.string());
    EXPECT_TRUE(editor->windowTitle().contains(QStringLiteral("COULEURS")))
        << editor->windowTitle().toStdString();
    EXPECT_FALSE(make(&context, nullptr, (folder.path() / "absent.INW").c_str()));
    EXPECT_EQ(platform.messages.size(), 1u);

    QuizEditorMakerOverride = nullptr;
    platform.messages.clear();
    StartDialog(quiz);
    // The module as the program looks for it, beside the test's executable, is not there.
    ASSERT_FALSE(LoadEditorModule(ModuleFolders(), reason));
    EXPECT_FALSE(dialog->Command(EditQuizItemId) && !Editors().empty());
    EXPECT_TRUE(Editors().empty());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_NE(platform.messages[0].text.find("module de l'éditeur de quiz"), std::string::npos)
        << platform.messages[0].text;
}

}  // namespace
}  // namespace ardevo
