#include "engine/answer_judgement.h"

#include <string>
#include <vector>

#include "files/letter_forms.h"
#include "files/text_units.h"

namespace ardevo {

namespace {

// Whether `a` becomes `b` by one edit: a unit changed, dropped or added, or two neighbours
// swapped.
bool OneSlipApart(std::u32string_view a, std::u32string_view b) {
    if (a.size() > b.size())
        std::swap(a, b);
    if (b.size() - a.size() > 1)
        return false;
    std::size_t start = 0;
    while (start < a.size() && a[start] == b[start])
        ++start;
    if (start == a.size())
        return a.size() != b.size();  // one added at the end, or no difference at all
    if (a.size() != b.size())
        return a.substr(start) == b.substr(start + 1);
    if (a.substr(start + 1) == b.substr(start + 1))
        return true;  // one changed
    return start + 1 < a.size() && a[start] == b[start + 1] && a[start + 1] == b[start] &&
           a.substr(start + 2) == b.substr(start + 2);
}

}  // namespace

std::string_view WithoutTrailingBlanks(std::string_view typed) {
    while (!typed.empty() && typed.back() == ' ')
        typed.remove_suffix(1);
    return typed;
}

Judgement JudgeAnswer(std::string_view typed, std::string_view expected,
                      const JudgingOptions& options) {
    const std::u32string answer = Composed(DecodeTextUnits(WithoutTrailingBlanks(typed)));
    const std::u32string right = Composed(DecodeTextUnits(expected));
    if (answer == right)
        return {Verdict::Right, MistakeKind::None};

    if (options.capitals && Lowercased(answer) == Lowercased(right))
        return {Verdict::Tolerated, MistakeKind::Capitals};
    if (options.accents) {
        const std::u32string answerLetters = WithoutAccents(answer);
        const std::u32string rightLetters = WithoutAccents(right);
        if (answerLetters == rightLetters)
            return {Verdict::Tolerated, MistakeKind::Accents};
        // Both tolerances on and both kinds of mistake made: the learner chose to let both
        // pass, so it passes, named after the accents, the mistake that changes a letter.
        if (options.capitals && Lowercased(answerLetters) == Lowercased(rightLetters))
            return {Verdict::Tolerated, MistakeKind::Accents};
    }
    // A slip is counted on the text as typed: it is not added to a mistake of capitals or
    // accents, since together they change more than one letter.
    if (options.oneSlip && right.size() >= kShortestSlipTolerated && OneSlipApart(answer, right))
        return {Verdict::Tolerated, MistakeKind::OneSlip};
    return {Verdict::Wrong, MistakeKind::None};
}

}  // namespace ardevo
