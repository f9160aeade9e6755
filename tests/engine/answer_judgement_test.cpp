/*
 * Checks which verdict and mistake kind JudgeAnswer gives for a typed answer under a given set of
 * options. The named options and judgements below are combined in one table, so a row reads as
 * input, tolerance and outcome. A second test leaves the options argument out and expects the same
 * strictness as with none switched on.
 */
#include "engine/answer_judgement.h"

#include <gtest/gtest.h>

#include <string>

namespace ardevo::testing {
namespace {

// Leaves each option at its default, which the exact rows expect to forgive nothing.
constexpr JudgingOptions kExact{};
constexpr JudgingOptions kCapitals{.capitals = true};
constexpr JudgingOptions kAccents{.accents = true};
constexpr JudgingOptions kCapitalsAndAccents{.capitals = true, .accents = true};
constexpr JudgingOptions kSlip{.oneSlip = true};
// Used to check which kind wins when several could apply, and that the kinds do not add up to
// excuse a worse answer.
constexpr JudgingOptions kAll{.capitals = true, .accents = true, .oneSlip = true};

// A kind is named only beside Tolerated. Right and Wrong both carry None, so a wrong answer does
// not say which option would have excused it.
constexpr Judgement kRight{Verdict::Right, MistakeKind::None};
constexpr Judgement kWrong{Verdict::Wrong, MistakeKind::None};
constexpr Judgement kCapitalsPass{Verdict::Tolerated, MistakeKind::Capitals};
constexpr Judgement kAccentsPass{Verdict::Tolerated, MistakeKind::Accents};
constexpr Judgement kSlipPass{Verdict::Tolerated, MistakeKind::OneSlip};

struct Case {
    const char* name;
    std::string typed;
    std::string expected;
    JudgingOptions options;
    Judgement judgement;
};

TEST(AnswerJudgementTest, JudgesEachKindOfMistakeByTheLearnersOptions) {
    // Only the typed side loses its trailing blanks: "Paris " against an expected "Paris " is cut
    // to "Paris" and is wrong. The slip limit counts characters, not bytes, so the five letters of
    // chien pass while the four of chat do not. A swap of neighbours is one slip here, although
    // DiffAnswer shows it as two changes. Maison for maison would also fit one slip, but Capitals
    // is the kind named; Maisin has a capital and a wrong letter, and even kAll refuses it.
    const Case cases[] = {
        // Exact judging: trailing blanks go, everything else counts.
        {"exact", "Paris", "Paris", kExact, kRight},
        {"trailing blanks", "Paris   ", "Paris", kExact, kRight},
        {"leading blank", " Paris", "Paris", kExact, kWrong},
        {"trailing tab", "Paris\t", "Paris", kExact, kWrong},
        {"small letter", "paris", "Paris", kExact, kWrong},
        {"capitals", "PARIS", "Paris", kExact, kWrong},
        {"empty for empty", "", "", kExact, kRight},
        {"blanks for empty", "   ", "", kExact, kRight},
        {"empty for a word", "", "Paris", kAll, kWrong},
        {"blanks for a word", "   ", "Paris", kAll, kWrong},
        {"expected ends in a blank", "Paris ", "Paris ", kExact, kWrong},
        // Composition: a decomposed letter is the precomposed one.
        {"decomposed e acute", "e\xCC\x81t\xC3\xA9", "\xC3\xA9t\xC3\xA9", kExact, kRight},
        {"marks in either order", "\xE1\xBB\x87", "e\xCC\xA3\xCC\x82", kExact, kRight},
        {"marks typed reversed", "e\xCC\x82\xCC\xA3", "\xE1\xBB\x87", kExact, kRight},
        {"Cyrillic short i", "\xD0\x98\xCC\x86", "\xD0\x99", kExact, kRight},
        {"Greek oxia is tonos", "\xE1\xBD\xB1", "\xCE\xAC", kExact, kRight},
        {"other mark stays wrong", "e\xCC\x80", "\xC3\xA9", kExact, kWrong},
        // Capitals only.
        {"capital tolerated", "L'Acqua", "l'acqua", kCapitals, kCapitalsPass},
        {"capital accented letter", "\xC3\x89T\xC3\x89", "\xC3\xA9t\xC3\xA9", kCapitals,
         kCapitalsPass},
        {"Greek capitals", "\xCE\x9F\xCE\x94\xCE\x9F\xCE\xA3", "\xCE\xBF\xCE\xB4\xCE\xBF\xCF\x82",
         kCapitals, kCapitalsPass},
        {"Cyrillic capitals", "\xD0\x9C\xD0\x98\xD0\xA0", "\xD0\xBC\xD0\xB8\xD1\x80", kCapitals,
         kCapitalsPass},
        {"capital off", "L'Acqua", "l'acqua", kAccents, kWrong},
        // Accents only.
        {"missing accents", "ete", "\xC3\xA9t\xC3\xA9", kAccents, kAccentsPass},
        {"wrong accent", "\xC3\xA8t\xC3\xA9", "\xC3\xA9t\xC3\xA9", kAccents, kAccentsPass},
        {"stroke left off", "lodz",
         "\xC5\x82\xC3\xB3"
         "d\xC5\xBA",
         kAccents, kAccentsPass},
        {"Russian yo", "\xD0\xB5\xD0\xB6", "\xD1\x91\xD0\xB6", kAccents, kAccentsPass},
        {"accents off", "ete", "\xC3\xA9t\xC3\xA9", kCapitals, kWrong},
        {"accent and letter", "eta", "\xC3\xA9t\xC3\xA9", kAccents, kWrong},
        // Capitals and accents together: tolerated when both are chosen, named accents.
        {"both mistakes, both options", "Ete", "\xC3\xA9t\xC3\xA9", kCapitalsAndAccents,
         kAccentsPass},
        {"both mistakes, accents only", "Ete", "\xC3\xA9t\xC3\xA9", kAccents, kWrong},
        {"both mistakes, capitals only", "Ete", "\xC3\xA9t\xC3\xA9", kCapitals, kWrong},
        // One slip, for answers of five characters or more.
        {"letter wrong", "maisin", "maison", kSlip, kSlipPass},
        {"letter missing", "maisn", "maison", kSlip, kSlipPass},
        {"letter extra", "maisson", "maison", kSlip, kSlipPass},
        {"neighbours swapped", "maiosn", "maison", kSlip, kSlipPass},
        {"extra at the end", "maisons", "maison", kSlip, kSlipPass},
        {"missing at the start", "aison", "maison", kSlip, kSlipPass},
        {"leading blank is a slip", " maison", "maison", kSlip, kSlipPass},
        {"two slips", "maisun!", "maison", kSlip, kWrong},
        {"two letters wrong", "meisun", "maison", kSlip, kWrong},
        {"swap apart", "oaismn", "maison", kSlip, kWrong},
        {"five characters", "chien", "chie\xC3\xB1", kSlip, kSlipPass},
        {"too short to tolerate", "chat", "chas", kSlip, kWrong},
        {"too short, missing letter", "cha", "chat", kSlip, kWrong},
        {"slip off", "maisin", "maison", kCapitalsAndAccents, kWrong},
        {"slip and capital", "Maisin", "maison", kAll, kWrong},
        // With every option on, the mildest kind that explains the mistake is named.
        {"capital, all options", "Maison", "maison", kAll, kCapitalsPass},
        {"accent, all options", "etes", "\xC3\xA9t\xC3\xA9s", kAll, kAccentsPass},
        // Any bytes: stray bytes compare as themselves.
        {"Windows-1252 bytes", "Bogot\xE1", "Bogot\xE1", kExact, kRight},
        {"Windows-1252 byte differs", "Bogota", "Bogot\xE1", kExact, kWrong},
        {"stray byte slip", "Bogot\xE9", "Bogot\xE1", kSlip, kSlipPass},
        {"cut sequence", "caf\xC3", "caf\xC3\xA9", kAll, kWrong},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Judgement j = JudgeAnswer(c.typed, c.expected, c.options);
        // The verdict and the kind are compared apart, so a failure tells which of the two went
        // astray.
        EXPECT_EQ(j.verdict, c.judgement.verdict);
        EXPECT_EQ(j.kind, c.judgement.kind);
    }
}

TEST(AnswerJudgementTest, WithoutOptionsNothingIsTolerated) {
    // Every mistake the options could forgive is simply wrong by default.
    for (const char* typed : {"PARIS", "Pari", "Parsi", "Pàris"}) {
        SCOPED_TRACE(typed);
        EXPECT_EQ(JudgeAnswer(typed, "Paris"), kWrong);
    }
}

}  // namespace
}  // namespace ardevo::testing
