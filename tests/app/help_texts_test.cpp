/*
 * Checks the program's built-in texts, which are stored scrambled and in the OEM code page.
 * Clear() undoes the scrambling and Shown() converts its result to UTF-8, so that the wording can
 * be compared with the literals here. The first test works on the raw bytes, the other two on the
 * readable text.
 */
#include "app/help_texts.h"

#include <gtest/gtest.h>

#include "files/code_page.h"
#include "files/scrambling.h"

namespace ardevo {
namespace {

std::string Clear(ProgramText text) {
    // ScrambleText works in place, so it needs a copy of the stored text; the same call that
    // scrambles also unscrambles.
    std::string clear(ScrambledProgramText(text));
    ScrambleText(clear);
    return clear;
}

std::string Shown(ProgramText text) {
    return OemToUtf8(Clear(text));
}

TEST(HelpTexts, HaveTheirLengthsAndAreOemOnceUnscrambled) {
    const std::pair<ProgramText, std::size_t> cases[] = {
        {ProgramText::AboutPiece1, 16},     {ProgramText::AboutPiece2, 26},
        {ProgramText::AboutPiece3, 19},     {ProgramText::AboutPiece4, 8},
        {ProgramText::ClosingText, 78},     {ProgramText::InstrumentsText, 87},
        {ProgramText::ConditionsText, 1387}};
    for (const auto& [text, length] : cases) {
        SCOPED_TRACE(static_cast<int>(text));
        const std::string_view scrambled = ScrambledProgramText(text);
        EXPECT_EQ(scrambled.size(), length);
        // No scrambled byte may be zero, which would end the text early wherever it is read as a C
        // string.
        EXPECT_EQ(scrambled.find('\0'), std::string_view::npos);
        const std::string clear = Clear(text);
        EXPECT_NE(clear, scrambled);
        for (const char c : clear) {
            EXPECT_TRUE(OemHasAnsi(c)) << int(static_cast<unsigned char>(c));
        }
    }
}

TEST(HelpTexts, AboutNamesTheProgramItsVersionAndItsAuthors) {
    const std::string about = Shown(ProgramText::AboutPiece1) + Shown(ProgramText::AboutPiece2) +
                              Shown(ProgramText::AboutPiece3) + Shown(ProgramText::AboutPiece4);
    // Searching backwards from position 0 can match only at the start, so the joined pieces must
    // begin with the name.
    EXPECT_EQ(about.rfind("Ardevo", 0), 0u);
    EXPECT_NE(about.find(ARDEVO_VERSION), std::string::npos) << about;
    EXPECT_NE(about.find("l'équipe Ardevo"), std::string::npos) << about;
}

TEST(HelpTexts, InstrumentsAreOneSentenceAndConditionsTheLicence) {
    const std::string instruments = Shown(ProgramText::InstrumentsText);
    // The first full stop must also be the last character, which rules out a second sentence.
    EXPECT_EQ(instruments.find('.'), instruments.size() - 1) << instruments;
    const std::string conditions = Shown(ProgramText::ConditionsText);
    for (const char* part :
         {"MIT", "l'équipe Ardevo", "gratuitement", "SANS GARANTIE", "LICENSE"}) {
        EXPECT_NE(conditions.find(part), std::string::npos) << part;
    }
}

}  // namespace
}  // namespace ardevo
