// The quiz editor opened from the file menu: on a quiz from nothing, on the open quiz (which is
// opened again once the editor saved it), and asked about before the program quits.
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "editor/editor_save.h"
#include "editor/quiz_document.h"
#include "editor/quiz_editor_window.h"
#include "engine/gestore_file.h"
#include "resources/main_menu.h"
#include "tests/support/program_fixture.h"

namespace ardevo {
namespace {

class MyDialogEditorTest : public testing::ProgramTest {
protected:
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

}  // namespace
}  // namespace ardevo
