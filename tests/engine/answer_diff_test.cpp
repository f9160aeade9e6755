/*
 * Compares typed answers with expected ones and pins down both the segments DiffAnswer returns and
 * the text DescribeDiff makes of them. The first test walks a table and feeds the computed
 * segments, not the tabled ones, on to DescribeDiff. The second joins the segments of each pair
 * back together, which catches text that was dropped, doubled or put on the wrong side.
 */
#include "engine/answer_diff.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ardevo::testing {
namespace {

using enum DiffMark;

// In described, plain text is Same, [+u] is a Missing letter, [-x] an Extra one, and the arrow
// form puts the typed text before the expected one.
struct Case {
    const char* name;
    std::string typed;
    std::string expected;
    std::vector<DiffSegment> segments;
    std::string described;
};

TEST(AnswerDiffTest, MarksWhatIsWrongMissingAndExtra) {
    // Neighbouring characters with the same mark share one segment: for maiosn the o and s are
    // both Wrong and come out as a single os/so.
    const Case cases[] = {
        {"right", "acqua", "acqua", {{Same, "acqua", "acqua"}}, "acqua"},
        {"both empty", "", "", {}, ""},
        {"nothing typed", "", "mer", {{Missing, "", "mer"}}, "[+mer]"},
        {"capitals",
         "L'Acqua",
         "l'acqua",
         {{Wrong, "L", "l"}, {Same, "'", "'"}, {Wrong, "A", "a"}, {Same, "cqua", "cqua"}},
         "[L\u2192l]'[A\u2192a]cqua"},
        {"letter missing",
         "acqa",
         "acqua",
         {{Same, "acq", "acq"}, {Missing, "", "u"}, {Same, "a", "a"}},
         "acq[+u]a"},
        {"letter extra", "eaux", "eau", {{Same, "eau", "eau"}, {Extra, "x", ""}}, "eau[-x]"},
        {"accent wrong",
         "\xC3\xA8t\xC3\xA9",
         "\xC3\xA9t\xC3\xA9",
         {{Wrong, "\xC3\xA8", "\xC3\xA9"}, {Same, "t\xC3\xA9", "t\xC3\xA9"}},
         "[\xC3\xA8\u2192\xC3\xA9]t\xC3\xA9"},
        {"decomposed letter is the same",
         "e\xCC\x81t\xC3\xA9",
         "\xC3\xA9t\xC3\xA9",
         {{Same, "\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"}},
         "\xC3\xA9t\xC3\xA9"},
        {"trailing blanks do not count", "mer   ", "mer", {{Same, "mer", "mer"}}, "mer"},
        {"leading blank is extra",
         " mer",
         "mer",
         {{Extra, " ", ""}, {Same, "mer", "mer"}},
         "[- ]mer"},
        {"swap is two changes",
         "maiosn",
         "maison",
         {{Same, "mai", "mai"}, {Wrong, "os", "so"}, {Same, "n", "n"}},
         "mai[os\u2192so]n"},
        {"wholly other word",
         "chat",
         "dog",
         {{Wrong, "cha", "dog"}, {Extra, "t", ""}},
         "[cha\u2192dog][-t]"},
        // Equal costs: a change is taken before a missing letter, a missing letter before an
        // extra one, and a missing or extra letter as late as it can stand.
        {"change before missing",
         "ab",
         "xyb",
         {{Wrong, "a", "x"}, {Missing, "", "y"}, {Same, "b", "b"}},
         "[a\u2192x][+y]b"},
        {"doubled letter: the later one is extra",
         "baab",
         "bab",
         {{Same, "ba", "ba"}, {Extra, "a", ""}, {Same, "b", "b"}},
         "ba[-a]b"},
        {"stray bytes",
         "Bogot\xE9",
         "Bogot\xE1",
         {{Same, "Bogot", "Bogot"}, {Wrong, "\xE9", "\xE1"}},
         "Bogot[\xE9\u2192\xE1]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto segments = DiffAnswer(c.typed, c.expected);
        EXPECT_EQ(segments, c.segments);
        EXPECT_EQ(DescribeDiff(segments), c.described);
    }
}

// However the texts differ, the segments give back both of them, and the number of changed
// characters is the edit distance (within what one row of the table can show).
TEST(AnswerDiffTest, SegmentsSpellBothTexts) {
    // No pair here has trailing blanks or decomposed letters: DiffAnswer drops the former and
    // composes the latter, so the typed text would not come back byte for byte. The last pair
    // would need about 6,000,000 cells in a full table.
    const std::pair<std::string, std::string> pairs[] = {
        {"kitten", "sitting"},
        {"", "abc"},
        {"abc", ""},
        {"intention", "execution"},
        {"\xFF\xFE", "\xC3\xA9"},
        {std::string(3000, 'a'), std::string(2000, 'b')},
    };
    for (const auto& [typed, expected] : pairs) {
        std::string t;
        std::string e;
        for (const DiffSegment& s : DiffAnswer(typed, expected)) {
            // Both sides can be appended whatever the mark, because Extra has an empty expected
            // side and Missing an empty typed side.
            t += s.typed;
            e += s.expected;
        }
        EXPECT_EQ(t, typed);
        EXPECT_EQ(e, expected);
    }
    // kitten -> sitting: k->s, e->i, +g.
    EXPECT_EQ(DescribeDiff(DiffAnswer("kitten", "sitting")), "[k\u2192s]itt[e\u2192i]n[+g]");
}

}  // namespace
}  // namespace ardevo::testing
