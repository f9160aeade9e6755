// What each sheet holds: the draw of an exam for a seed, its key, the levels and counts asked,
// the flashcards' pages for both sides, the locale's paper.
#include <gtest/gtest.h>

#include <set>

#include "sheets/card_pages.h"
#include "sheets/paper_size.h"
#include "sheets/sheet.h"

namespace ardevo {
namespace {

// Levels of 12, 15 and 3 items: the first two larger than an exam's draw, the last smaller.
SheetSource ThreeLevels() {
    // The first column is the question and the other two are its answers. The items are filled in
    // below.
    SheetSource source{"Vocabulaire", {"Mot", "Traduction", "Genre"}, {}};
    const std::pair<int, int> levels[] = {{1, 12}, {2, 15}, {3, 3}};
    for (const auto& [level, count] : levels) {
        for (int i = 0; i < count; ++i) {
            // The name carries the level and the place in it: the fifth item of level 2 is "q2-4"
            // with the answers "a2-4" and "g2-4". The tests cut these strings at fixed positions,
            // so levels must keep to one digit.
            const std::string name = std::to_string(level) + "-" + std::to_string(i);
            source.items.push_back({level, {"q" + name, "a" + name, "g" + name}});
        }
    }
    return source;
}

// A refusal fails the test but does not stop it: the caller gets an empty sheet, so sizes must be
// checked before a row or section is indexed.
Sheet Make(const SheetRequest& request) {
    auto result = MakeSheet(ThreeLevels(), request);
    EXPECT_TRUE(result.sheet) << result.error;
    return result.sheet ? *result.sheet : Sheet{};
}

std::vector<std::string> Questions(const Sheet& sheet) {
    std::vector<std::string> questions;
    for (const auto& row : sheet.Rows())
        questions.push_back(row.question);
    return questions;
}

// One size per section, in the sheet's order, which shows how many items each level gave.
std::vector<std::size_t> SectionSizes(const Sheet& sheet) {
    std::vector<std::size_t> sizes;
    for (const auto& section : sheet.sections)
        sizes.push_back(section.rows.size());
    return sizes;
}

TEST(ExamTest, SameSeedGivesTheSameExamAndAnotherSeedAnotherOfTheSameLevels) {
    // The fields are kind, level, count and seed. An empty level takes all levels; an empty count
    // leaves an exam at its own limit of 10 per level, so 12, 15 and 3 items give 10, 10 and 3.
    const Sheet first = Make({SheetKind::Exam, {}, {}, 7});
    EXPECT_EQ(Questions(Make({SheetKind::Exam, {}, {}, 7})), Questions(first));
    const Sheet other = Make({SheetKind::Exam, {}, {}, 8});
    EXPECT_NE(Questions(other), Questions(first));
    EXPECT_EQ(SectionSizes(first), (std::vector<std::size_t>{10, 10, 3}));
    EXPECT_EQ(SectionSizes(other), SectionSizes(first));
    // The draws differ in which items they take, not only in their order.
    const auto set = [](const Sheet& s) {
        // A set forgets the order, so two sets differ only if the items do. Level 3 is used whole
        // in both exams, so the difference has to come from levels 1 and 2.
        const auto q = Questions(s);
        return std::set<std::string>(q.begin(), q.end());
    };
    EXPECT_NE(set(other), set(first));

    // Each item drawn once, from its own level, numbered through the sheet; no answer shown.
    EXPECT_EQ(set(first).size(), first.Rows().size());
    // Numbering does not restart with a section: the second begins at 11 and the third at 21.
    int number = 0;
    for (const auto& section : first.sections) {
        for (const auto& row : section.rows) {
            EXPECT_EQ(row.number, ++number);
            // The character after the "q" is the level the item was made for.
            EXPECT_EQ(row.question.substr(1, 1), std::to_string(section.level));
            // The blanks stay in place, one for each answer column.
            EXPECT_EQ(row.answers, (std::vector<std::string>{"", ""}));
        }
    }
    // A point for each answer: 10 + 10 + 3 rows with two answers make 46.
    EXPECT_EQ(first.Points(), 23u * 2);
}

TEST(ExamTest, KeyOfASeedHoldsItsExamsQuestionsWithTheirAnswers) {
    const Sheet exam = Make({SheetKind::Exam, {}, {}, 3});
    const Sheet key = Make({SheetKind::Key, {}, {}, 3});
    // Only the seed ties a key to its exam, so both must draw the same items in the same order.
    ASSERT_EQ(Questions(key), Questions(exam));
    for (const auto& row : key.Rows()) {
        // Dropping the "q" leaves the name that the answers share: "q2-4" must come with "a2-4"
        // and "g2-4".
        const std::string name = row.question.substr(1);
        EXPECT_EQ(row.answers, (std::vector<std::string>{"a" + name, "g" + name}));
    }
}

TEST(SheetTest, LevelAndCountChooseTheItems) {
    struct Case {
        const char* what;
        SheetRequest request;
        std::vector<std::size_t> sizes;
        bool quizOrder;  // the rows keep the quiz's order
    };
    // A count is a limit for each level, not for the whole sheet: 5 gives 5, 5 and 3, and 20 on
    // level 2 gives the 15 it has. Lists and cards without a count are not held to the exam's 10.
    const Case cases[] = {
        {"a list holds every item", {SheetKind::List, {}, {}, 1}, {12, 15, 3}, true},
        {"a list's sample stays in order", {SheetKind::List, {}, 5, 1}, {5, 5, 3}, true},
        {"cards hold every item", {SheetKind::Cards, {}, {}, 1}, {12, 15, 3}, true},
        {"one level", {SheetKind::Exam, 2, {}, 1}, {10}, false},
        {"more than a level holds", {SheetKind::Key, 2, 20, 1}, {15}, false},
        {"a count", {SheetKind::Exam, {}, 2, 1}, {2, 2, 2}, false},
    };
    for (const auto& c : cases) {
        const Sheet sheet = Make(c.request);
        EXPECT_EQ(SectionSizes(sheet), c.sizes) << c.what;
        if (c.request.level) {
            // Stops the test here if the section is missing, since the next line indexes it.
            ASSERT_EQ(sheet.sections.size(), 1u);
            EXPECT_EQ(sheet.sections[0].level, *c.request.level) << c.what;
        }
        if (c.quizOrder) {
            for (const auto& section : sheet.sections) {
                std::vector<std::string> q;
                for (const auto& row : section.rows)
                    q.push_back(row.question);
                // Compares the number after "q1-", because as plain text "q1-10" would sort before
                // "q1-2".
                EXPECT_TRUE(std::is_sorted(q.begin(), q.end(), [](const auto& a, const auto& b) {
                    return std::stoi(a.substr(3)) < std::stoi(b.substr(3));
                })) << c.what;
            }
        }
    }
}

TEST(SheetTest, RefusesWhatItCannotPrint) {
    EXPECT_EQ(MakeSheet(ThreeLevels(), {SheetKind::Exam, 4, {}, 1}).error,
              "the quiz has no item at level 4");
    // A count of 0 is refused, unlike an empty one, which means that no count was asked for.
    EXPECT_EQ(MakeSheet(ThreeLevels(), {SheetKind::List, {}, 0, 1}).error,
              "--count must be at least 1");
    EXPECT_EQ(MakeSheet(SheetSource{"Vide", {"Mot", "Traduction"}, {}}, {}).error,
              "the quiz has no item to print");
    // An item with fewer texts than columns prints empty cells rather than reading past them.
    const auto shorter = MakeSheet(SheetSource{"Court", {"Mot", "Traduction"}, {{1, {"seul"}}}},
                                   {SheetKind::Key, {}, {}, 1});
    ASSERT_TRUE(shorter.sheet);
    // The missing second text still yields one empty answer, so the row keeps its cell.
    EXPECT_EQ(shorter.sheet->Rows()[0].answers, std::vector<std::string>{""});
}

TEST(CardPagesTest, EachBackPageMirrorsItsFrontsRows) {
    using Places = std::vector<std::optional<std::size_t>>;
    const auto none = std::nullopt;
    // 13 cards on 3 columns of 2 rows: three sheets, the last one half empty.
    const auto pages = ArrangeCards(13, 3, 2);
    // Six cards fit on a page, so 13 need three sheets, each with a front at an even index and its
    // back right after it.
    ASSERT_EQ(pages.size(), 6u);
    EXPECT_FALSE(pages[0].back);
    EXPECT_EQ(pages[0].places, (Places{0, 1, 2, 3, 4, 5}));
    EXPECT_TRUE(pages[1].back);
    // Each row is reversed on its own, so that a sheet turned over sideways has every card's back
    // behind its front.
    EXPECT_EQ(pages[1].places, (Places{2, 1, 0, 5, 4, 3}));
    EXPECT_EQ(pages[4].places, (Places{12, none, none, none, none, none}));
    // Card 12 is at the left on the front and so at the right on the back; the empty places before
    // it must be kept to hold it there.
    EXPECT_EQ(pages[5].places, (Places{none, none, 12, none, none, none}));
    EXPECT_TRUE(ArrangeCards(0, 3, 2).empty());

    // The cards of a sheet are its rows, every one on a front and on a back once.
    const Sheet cards = Make({SheetKind::Cards, {}, {}, 1});
    // Multisets keep duplicates. With 12 + 15 + 3 = 30 entries and 30 different ones, no card is
    // missing or placed twice.
    std::multiset<std::size_t> fronts, backs;
    for (const auto& page : cards.cardPages) {
        for (const auto& place : page.places) {
            if (place)
                (page.back ? backs : fronts).insert(*place);
        }
    }
    EXPECT_EQ(fronts.size(), 30u);
    EXPECT_EQ(std::set<std::size_t>(fronts.begin(), fronts.end()).size(), 30u);
    EXPECT_EQ(backs, fronts);
}

// The country decides, not the language: fr_FR gives A4 and fr_CA Letter. An encoding or a
// modifier after it changes nothing, and a name without a country gives A4.
TEST(PaperTest, LetterOnlyWhereTheLocalePrintsOnIt) {
    const std::pair<const char*, Paper> cases[] = {
        {"fr_FR.UTF-8", Paper::A4},       {"de_DE@euro", Paper::A4}, {"en_GB.UTF-8", Paper::A4},
        {"en_US.UTF-8", Paper::Letter},   {"en_CA", Paper::Letter},  {"fr_CA.UTF-8", Paper::Letter},
        {"es_MX.UTF-8@x", Paper::Letter}, {"C", Paper::A4},          {"", Paper::A4},
        {"C.UTF-8", Paper::A4},
    };
    for (const auto& [name, paper] : cases)
        EXPECT_EQ(PaperForLocale(name), paper) << name;
}

}  // namespace
}  // namespace ardevo
