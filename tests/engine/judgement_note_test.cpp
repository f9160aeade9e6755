/*
 * Pins the exact French wording of the note for three kinds of mistake, the right answer quoted
 * unchanged between guillemets.
 */
#include "engine/judgement_note.h"

#include <gtest/gtest.h>

namespace ardevo {
namespace {

TEST(JudgementNoteTest, NamesTheMistakeAndQuotesTheRightAnswer) {
    EXPECT_EQ(ToleratedNote(MistakeKind::Accents, "été"),
              "Juste, mais attention aux accents : « été »");
    EXPECT_EQ(ToleratedNote(MistakeKind::Capitals, "l'acqua"),
              "Juste, mais attention aux majuscules : « l'acqua »");
    EXPECT_EQ(ToleratedNote(MistakeKind::OneSlip, "maison"),
              "Juste, mais attention à la faute de frappe : « maison »");
    // With no mistake the answer passed in is ignored and the note is empty.
    EXPECT_EQ(ToleratedNote(MistakeKind::None, "maison"), "");
}

}  // namespace
}  // namespace ardevo
