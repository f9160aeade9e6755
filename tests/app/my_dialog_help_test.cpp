/*
 * Runs the main dialog's help commands and reads the message boxes they leave in the platform's
 * record. The expected texts are unscrambled here from the program's own scrambled ones, so most
 * checks hold whatever their wording is. Once a box was shown, the shared WorkText and ScratchText
 * buffers are searched too, since a command has to wipe the clear text it put together. The
 * commands that need no quiz are also run without one, and a queued callback looks into the
 * special characters dialog.
 */
#include <gtest/gtest.h>

#include <QLabel>

#include "app/help_texts.h"
#include "dialogs/special_characters_dialog.h"
#include "files/code_page.h"
#include "files/scrambling.h"
#include "tests/support/pictures.h"
#include "tests/support/program_fixture.h"

namespace ardevo {
namespace {

using testing::QuizFixture;

// ScrambleText run over the scrambled text gives the clear one. The result stays in code page 850,
// so a comparison with a message, which is UTF-8, needs OemToUtf8 first.
std::string ClearOem(ProgramText text) {
    std::string clear(ScrambledProgramText(text));
    ScrambleText(clear);
    return clear;
}

// ExpectNoClearTextLeft searches for these texts alone: a new ProgramText goes unchecked until it
// is added.
constexpr ProgramText kAllTexts[] = {ProgramText::AboutPiece1,   ProgramText::AboutPiece2,
                                     ProgramText::AboutPiece3,   ProgramText::AboutPiece4,
                                     ProgramText::ClosingText,   ProgramText::InstrumentsText,
                                     ProgramText::ConditionsText};

class MyDialogHelpTest : public testing::ProgramTest {
protected:
    // After a help command neither buffer holds a program text in clear, in either code page.
    void ExpectNoClearTextLeft() {
        for (const ProgramText text : kAllTexts) {
            const std::string oem = ClearOem(text);
            // Both forms are looked for because a text with accents has different bytes before and
            // after the conversion to UTF-8.
            for (const std::string& clear : {oem, OemToUtf8(oem)}) {
                for (const std::string* buffer : {&WorkText, &ScratchText}) {
                    EXPECT_EQ(buffer->find(clear), std::string::npos) << OemToUtf8(oem);
                }
            }
        }
    }

    // The reference points into platform.messages and dies when that is cleared. With no message
    // the count fails and an empty static one is returned, so the caller's checks fail too instead
    // of reading past the end.
    const testing::FakePlatform::Message& OnlyMessage() {
        EXPECT_EQ(platform.messages.size(), 1u);
        static const testing::FakePlatform::Message none;
        return platform.messages.empty() ? none : platform.messages.back();
    }

    QuizFixture fixture;
};

TEST_F(MyDialogHelpTest, EachBoxShowsItsTextsInOrderUnderItsCaption) {
    struct Case {
        void (MyDialog::*command)();
        const char* caption;
        std::vector<ProgramText> pieces;
    };
    const Case cases[] = {
        {&MyDialog::CmAbout,
         "Informations sur Ardevo",
         {ProgramText::AboutPiece1, ProgramText::AboutPiece2, ProgramText::AboutPiece3,
          ProgramText::AboutPiece4, ProgramText::ClosingText}},
        {&MyDialog::CmInstruments, "Instruments", {ProgramText::InstrumentsText}},
        {&MyDialog::CmConditions, "Conditions d'usage", {ProgramText::ConditionsText}}};
    StartDialogOn(fixture);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // Emptied for each box, or OnlyMessage would count those of the earlier rounds.
        platform.messages.clear();
        ((*dialog).*c.command)();
        std::string expected;
        for (const ProgramText piece : c.pieces) {
            expected += OemToUtf8(ClearOem(piece));
        }
        const auto& message = OnlyMessage();
        EXPECT_EQ(message.text, expected);
        EXPECT_EQ(message.caption, c.caption);
        EXPECT_EQ(message.icon, MessageIcon::None);
        ExpectNoClearTextLeft();
    }
}

TEST_F(MyDialogHelpTest, AboutAndQuizInformationEndWithTheSameClosingText) {
    StartDialogOn(fixture);
    dialog->CmAbout();
    // A copy, because the clear on the next line would leave a reference dangling.
    const std::string about = OnlyMessage().text;
    platform.messages.clear();
    dialog->CmQuizInfo();
    const auto& info = OnlyMessage();
    EXPECT_EQ(info.caption, "Informations");
    const std::string closing = OemToUtf8(ClearOem(ProgramText::ClosingText));
    ASSERT_GE(about.size(), closing.size());
    EXPECT_EQ(about.substr(about.size() - closing.size()), closing);
    EXPECT_EQ(info.text, "Capitales - Europe - 2025 - l'équipe. " + closing);
    ExpectNoClearTextLeft();
    // The quiz's own information must be gone from the buffers as well, not just the program's
    // texts.
    EXPECT_EQ(WorkText.find("Capitales"), std::string::npos);
    EXPECT_EQ(ScratchText.find("Capitales"), std::string::npos);
}

TEST_F(MyDialogHelpTest, AccentedLettersShowAsTheyAreInCodePage850) {
    StartDialogOn(fixture);
    dialog->CmAbout();
    // "é" is 0x82 in the program's own texts.
    EXPECT_NE(OnlyMessage().text.find("l'équipe Ardevo"), std::string::npos);
}

TEST_F(MyDialogHelpTest, HelpWorksWithoutAQuiz) {
    StartDialog({});
    dialog->CmAbout();
    dialog->CmInstruments();
    dialog->CmConditions();
    EXPECT_EQ(platform.messages.size(), 3u);
    // Drops the three boxes above, so that the last check speaks of CmQuizInfo alone: without a
    // quiz it shows nothing.
    platform.messages.clear();
    dialog->CmQuizInfo();
    EXPECT_TRUE(platform.messages.empty());
}

TEST_F(MyDialogHelpTest, SpecialCharactersRunTheirDialog) {
    StartDialog({});
    // The checks in the callback run only if a dialog is shown; without this flag a command that
    // did nothing would pass.
    bool shown = false;
    platform.dialogs.push_back([&](QDialog& d) {
        shown = true;
        EXPECT_NE(dynamic_cast<SpecialCharactersDialog*>(&d), nullptr);
        EXPECT_EQ(d.windowTitle(), QString::fromUtf8("Caractères spéciaux"));
        return 1;
    });
    dialog->CmSpecialCharacters();
    EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace ardevo
