// What a flash-card program writes into a field beside the words, and what a learner is left to
// see and type of it.
#include "authoring/anki_markup.h"

#include <gtest/gtest.h>

namespace ardevo {
namespace {

// One field, how it is to be read, and what must come out. `answer` matters for square brackets,
// which are taken off answers but kept in questions.
struct MarkupCase {
    std::string field;
    bool html;
    bool answer;
    std::string text;
    MarkupCounts counts;
};

// Counts are listed as sounds, images, clozes, brackets. A removed sound or image leaves no
// doubled space ("a [sound:x.mp3] b" gives "a b"), while a space at the end stays unless `html` is
// set. Unfinished or misspelt markers stay as text and count nothing. Of nested brackets only the
// inner pair goes, and a cloze loses its hint: "{{c2::Berlin::Stadt}}" gives "Berlin".
TEST(AnkiMarkupTest, RemovesAndCountsEachKind) {
    const MarkupCase cases[] = {
        {"die Schule [sound:schule.mp3]", false, true, "die Schule ", {1, 0, 0, 0}},
        {"a [sound:x.mp3] b[sound:y.ogg][sound:z.mp3]", false, false, "a b", {3, 0, 0, 0}},
        {"[sound:ohne Ende", false, true, "[sound:ohne Ende", {}},
        {"l'école <img src=\"ecole.jpg\">", true, true, "l'école", {0, 1, 0, 0}},
        {"<IMG SRC=a.png/> Haus <img>", false, false, "Haus ", {0, 2, 0, 0}},
        {"<image> <imgx>", false, false, "<image> <imgx>", {}},  // other tags than an image
        {"Ich lese {{c1::die Zeitung}}.", false, false, "Ich lese die Zeitung.", {0, 0, 1, 0}},
        {"{{c2::Berlin::Stadt}} und {{c10::Paris}}", false, true, "Berlin und Paris", {0, 0, 2, 0}},
        {"{{c1::<b>die</b> Zeitung}}", true, true, "die Zeitung", {0, 0, 1, 0}},
        {"{{c::x}} {{c1:x}} {{c1::offen", false, false, "{{c::x}} {{c1:x}} {{c1::offen", {}},
        {"[die Zeitung]", false, true, "die Zeitung", {0, 0, 0, 1}},
        {"ich lese [die] [Zeitung]", false, true, "ich lese die Zeitung", {0, 0, 0, 2}},
        {"lire [journal]", false, false, "lire [journal]", {}},  // a question keeps its brackets
        {"[] [offen [ja] zu]", false, true, "[] [offen ja zu]", {0, 0, 0, 1}},
        {"[sound:a.mp3][die Zeitung]", false, true, "die Zeitung", {1, 0, 0, 1}},
        {"la <b>maison</b>&nbsp;", true, false, "la maison", {}},
        {"", true, true, "", {}},
    };
    for (const auto& c : cases) {
        // Fresh for each case, so no count carries over from the one before.
        MarkupCounts counts;
        // This call fills `counts`, so it must come before the checks below.
        EXPECT_EQ(WithoutMarkup(c.field, c.html, c.answer, counts), c.text) << c.field;
        EXPECT_EQ(counts.sounds, c.counts.sounds) << c.field;
        EXPECT_EQ(counts.images, c.counts.images) << c.field;
        EXPECT_EQ(counts.clozes, c.counts.clozes) << c.field;
        EXPECT_EQ(counts.brackets, c.counts.brackets) << c.field;
    }
}

TEST(AnkiMarkupTest, NoticesOneLineAKindInItsNumber) {
    // Nothing removed gives no lines at all, rather than lines with a zero.
    EXPECT_EQ(MarkupNotices({}), std::vector<std::string>{});
    EXPECT_EQ(MarkupNotices({1, 1, 1, 1}),
              (std::vector<std::string>{"1 sound removed", "1 image removed",
                                        "1 cloze deletion replaced by its answer",
                                        "1 answer taken out of its fill-in-the-blank brackets"}));
    // The kind with a count of 0 is left out and the others keep their order. The plural reaches
    // the rest of the sentence too: "its answer" becomes "their answers".
    EXPECT_EQ(
        MarkupNotices({3, 0, 2, 4}),
        (std::vector<std::string>{"3 sounds removed", "2 cloze deletions replaced by their answers",
                                  "4 answers taken out of their fill-in-the-blank brackets"}));
}

}  // namespace
}  // namespace ardevo
