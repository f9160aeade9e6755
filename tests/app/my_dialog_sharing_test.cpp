// The open quiz printed and handed out from the file menu: the sheet's items read from the
// session, the sheet painted on the preview's printer, the bundle written through the save
// dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSpinBox>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/print_module_loader.h"
#include "app/session_sheet_source.h"
#include "dialogs/print_sheet_dialog.h"
#include "dialogs/sheet_preview_module.h"
#include "files/quiz_bundle.h"
#include "resources/main_menu.h"
#include "sheets/sheet.h"
#include "tests/support/program_fixture.h"

namespace ardevo {
namespace {

using testing::QuizFixture;
using testing::ReadBytes;

// SetUp installs the linked-in preview maker for each test; a test that wants CmPrint to look for
// the print module itself must clear the override before it prints.
class MyDialogSharingTest : public testing::ProgramTest {
protected:
    QuizFixture fixture;

    // The preview made in the test's process, so that the test can print from it.
    void SetUp() override { SheetPreviewMakerOverride = &ardevo_make_sheet_preview; }
    // The override is a global, so it is cleared here; left set, it would carry over to the next
    // test run in the same process.
    void TearDown() override {
        SheetPreviewMakerOverride = nullptr;
        ProgramTest::TearDown();
    }

    // Runs the print command with the sheet chosen by `choose`, the preview printing to a PDF
    // file; the file's text.
    std::string PrintedText(const std::function<void(PrintSheetDialog&)>& choose) {
        // Every call uses the same two file names, so a second call in one test replaces the first
        // sheet and its text.
        const auto pdf = folder.path() / "sheet.pdf";
        // Both handlers are queued before CmPrint, which runs the dialogs before it returns. They
        // are used in order: the print dialog takes this one, and its result 1 lets the command go
        // on to the preview.
        platform.dialogs.push_back([choose](QDialog& d) {
            choose(dynamic_cast<PrintSheetDialog&>(d));
            return 1;
        });
        platform.dialogs.push_back([pdf](QDialog& d) {
            // The cast to a reference throws when another kind of dialog opens, so the handler
            // cannot go on with the wrong one.
            auto& preview = dynamic_cast<QPrintPreviewDialog&>(d);
            QPrinter* printer = preview.printer();
            // Format and file name are set before the signal, because the slot that answers
            // paintRequested paints on this printer at once.
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(QString::fromStdString(pdf.string()));
            emit preview.paintRequested(printer);
            return 2;
        });
        dialog->CmPrint();
        EXPECT_TRUE(platform.dialogs.empty()) << "the print dialog or its preview did not open";
        const auto text = folder.path() / "sheet.txt";
        const std::string command = "pdftotext '" + pdf.string() + "' '" + text.string() + "'";
        // This check matters for tests that look for missing words: without a converted file the
        // text comes back empty, and every such search would succeed.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::ifstream in(text);
        std::stringstream read;
        read << in.rdbuf();
        return read.str();
    }
};

TEST_F(MyDialogSharingTest, TheSheetSourceHoldsEveryItemWithItsLevelAndTheAskedColumns) {
    fixture.rows = true;
    StartDialogOn(fixture);
    const SheetSource source = SheetSourceFromSession(*Session);
    EXPECT_EQ(source.title, "Capitales d'Europe");
    // Names are compared as UTF-8 bytes, C3 A9 for é and C3 A0 for à. The question's column comes
    // first, then the answer columns.
    EXPECT_EQ(source.columnNames, (std::vector<std::string>{"Quelle est la r\xC3\xA9ponse \xC3\xA0",
                                                            "Un :", "Deux :"}));
    // The count is asserted, not just expected, because the level checks below index into the
    // items.
    ASSERT_EQ(source.items.size(), static_cast<std::size_t>(fixture.ItemsUpTo(fixture.levels)));
    for (std::size_t i = 0; i < source.items.size(); ++i) {
        const auto n = std::to_string(i);
        EXPECT_EQ(source.items[i].texts,
                  (std::vector<std::string>{"question" + n, "reponse" + n, "autre" + n}));
    }
    // Each level's items in order: the level table's bounds, not the level on display.
    for (int level = 1; level <= fixture.levels; ++level) {
        // The number of items in the lower levels is also the zero-based index of this level's
        // first item. For level 2 that is 2, and with 3 items in the level the last index is 2 + 3
        // - 1 = 4.
        const auto first = static_cast<std::size_t>(fixture.ItemsUpTo(level - 1));
        EXPECT_EQ(source.items[first].level, level);
        EXPECT_EQ(source.items[first + QuizFixture::ItemsOfLevel(level) - 1].level, level);
    }
}

TEST_F(MyDialogSharingTest, ThePreviewPrintsTheChosenSheet) {
    StartDialogOn(fixture);
    // Level 2 holds items 2 to 4, level 3 items 5 to 8.
    const std::string exam = PrintedText([](PrintSheetDialog& d) {
        // The kind is found by its visible text and the level by its data, so the order of the
        // entries does not matter. A missing entry gives -1, which deselects the box.
        d.KindBox->setCurrentIndex(d.KindBox->findText(QStringLiteral("Interrogation")));
        d.LevelBox->setCurrentIndex(d.LevelBox->findData(2));
    });
    for (const char* question : {"question2", "question3", "question4"})
        EXPECT_NE(exam.find(question), std::string::npos) << question;
    // The first item of level 3, just past the end of the chosen level.
    EXPECT_EQ(exam.find("question5"), std::string::npos);
    EXPECT_EQ(exam.find("reponse2"), std::string::npos) << "an exam shows no answer";

    // With nothing chosen the dialog keeps its defaults, which must give questions with their
    // answers across the levels, here from item 0 to item 8.
    const std::string list = PrintedText([](PrintSheetDialog&) {});
    EXPECT_NE(list.find("Capitales d'Europe"), std::string::npos);
    for (const char* text : {"question0", "reponse0", "question8", "reponse8"})
        EXPECT_NE(list.find(text), std::string::npos) << text;
}

TEST_F(MyDialogSharingTest, CancellingThePrintDialogOpensNoPreview) {
    StartDialogOn(fixture);
    platform.dialogs.push_back([](QDialog& d) {
        EXPECT_NE(dynamic_cast<PrintSheetDialog*>(&d), nullptr);
        return 2;
    });
    dialog->CmPrint();
    EXPECT_TRUE(platform.dialogs.empty());
    // Cancelling is an ordinary outcome, so it is not reported to the learner either.
    EXPECT_TRUE(platform.messages.empty());
}

// The print module as built loads and makes the preview of a sheet; where it is missing the
// learner is told where it was looked for once the sheet is chosen, and no preview opens.
TEST_F(MyDialogSharingTest, ThePrintModuleLoadsAndWithoutItTheLearnerIsTold) {
    QString reason;
    // The folders are tried in turn: the first does not exist, and the search must go on to the
    // second.
    const SheetPreviewMaker make = LoadPrintModule(
        {QStringLiteral("/nonexistent"), QStringLiteral(ARDEVO_PRINT_MODULE_DIR)}, reason);
    ASSERT_TRUE(make) << reason.toStdString();
    Sheet sheet;
    sheet.title = "Examen";
    // Made without a parent, the dialog belongs to the test. It is declared after the sheet it
    // points to, so it is destroyed first.
    const std::unique_ptr<QDialog> preview(make(nullptr, &sheet));
    ASSERT_TRUE(preview);
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Aper\u00e7u avant impression"));
    // On failure the maker is empty and the reason names the folder that was searched.
    EXPECT_FALSE(LoadPrintModule({QStringLiteral("/nonexistent")}, reason));
    EXPECT_TRUE(reason.contains(QStringLiteral("introuvable"))) << reason.toStdString();
    EXPECT_TRUE(reason.contains(QStringLiteral("/nonexistent"))) << reason.toStdString();

    // Without the override CmPrint has to look for the module itself, and here it must end in the
    // message.
    SheetPreviewMakerOverride = nullptr;
    StartDialogOn(fixture);
    // The sheet is accepted first; the emptied queue below shows that the dialog ran before the
    // one message was given.
    platform.dialogs.push_back([](QDialog&) { return 1; });
    dialog->CmPrint();
    EXPECT_TRUE(platform.dialogs.empty());
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].caption, "Imprimer");
    EXPECT_NE(platform.messages[0].text.find("module d'impression"), std::string::npos)
        << platform.messages[0].text;
}

TEST_F(MyDialogSharingTest, ShareWritesABundleOfTheQuizAsItLies) {
    StartDialogOn(fixture);
    // The ranking file has to exist beforehand, or its absence from the bundle would prove
    // nothing.
    ASSERT_TRUE(std::filesystem::exists(folder.path() / "TEST.SCO"));
    const auto bundlePath = folder.path() / "out" / "Capitales.ardevo";
    std::filesystem::create_directory(folder.path() / "out");
    platform.files.push_back(bundlePath);
    dialog->CmShare();
    ASSERT_TRUE(platform.messages.empty()) << platform.messages.front().text;
    const QuizBundleRead read = ReadQuizBundle(ReadBytes(bundlePath));
    ASSERT_TRUE(read.error.empty()) << read.error;
    EXPECT_EQ(read.bundle.quizName, "TEST");
    // The ranking list stays the learner's.
    const std::vector<QuizBundleMember> expected = {
        {"TEST.INW", ReadBytes(folder.path() / "TEST.INW")},
        {"TEST.INT", ReadBytes(folder.path() / "TEST.INT")},
        {"TEST.DIC", ReadBytes(folder.path() / "TEST.DIC")}};
    // The vectors are compared whole, so the order of the members, their names and every byte
    // count, and an extra member fails the test.
    EXPECT_EQ(read.bundle.members, expected);

    // Cancelled, nothing is written.
    std::filesystem::remove(bundlePath);
    // An empty path stands for a cancelled save dialog. The first bundle is already removed, so a
    // file found afterwards could only come from this second command.
    platform.files.push_back(std::nullopt);
    dialog->CmShare();
    EXPECT_FALSE(std::filesystem::exists(bundlePath));
}

TEST_F(MyDialogSharingTest, TheItemsAreGreyedWithoutAQuiz) {
    StartDialog({});
    EXPECT_FALSE(dialog->HasHandler(PrintItemId));
    EXPECT_FALSE(dialog->HasHandler(ShareItemId));
    // A second start within the test replaces the dialog, so the handlers are asked of the new
    // one.
    StartDialogOn(fixture);
    EXPECT_TRUE(dialog->HasHandler(PrintItemId));
    EXPECT_TRUE(dialog->HasHandler(ShareItemId));
}

}  // namespace
}  // namespace ardevo
