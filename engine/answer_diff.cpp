/*
 * Compares a typed answer with the expected one and yields marked segments, which can then be
 * written out as bracketed text. Both texts are decoded to composed code points, and their common
 * beginning and end are cut off first, so the quadratic alignment runs on the differing middles
 * alone. The alignment gives one step per character, and a shared helper encodes these back to
 * UTF-8 and merges neighbours of equal mark. Middles whose table would be too large skip the
 * alignment and are paired position by position.
 */
#include "engine/answer_diff.h"

#include <algorithm>
#include <cstdint>

#include "engine/answer_judgement.h"
#include "files/letter_forms.h"
#include "files/text_units.h"

namespace ardevo {

namespace {

// The alignment table has (typed + 1) × (expected + 1) cells: an answer box and a stored
// answer hold a few hundred characters, far below this.
constexpr std::size_t kLargestTable = 1u << 22;

// One step of the alignment, from its start.
enum class Step : std::uint8_t { Keep, Change, Drop, Add };

// Segments must be appended in text order, since a stretch is merged only with the last one in the
// list. An empty pair adds nothing, so callers can pass an empty beginning, end or remainder
// unchecked.
void Append(std::vector<DiffSegment>& out, DiffMark mark, std::u32string_view typed,
            std::u32string_view expected) {
    if (typed.empty() && expected.empty())
        return;
    if (out.empty() || out.back().mark != mark)
        out.push_back({mark, {}, {}});
    out.back().typed += EncodeTextUnits(typed);
    out.back().expected += EncodeTextUnits(expected);
}

// The cheapest edit steps that turn `typed` into `expected`. The table is filled from the
// ends, so the walk from the start can take, among equal costs, a kept or changed character
// before a missing one and a missing one before an extra one: a missing or extra character
// is put as late as it can stand.
std::vector<Step> Align(std::u32string_view typed, std::u32string_view expected) {
    const std::size_t rows = typed.size() + 1;
    const std::size_t cols = expected.size() + 1;
    // cost[i][j]: edits from typed[i..] and expected[j..] to the end.
    std::vector<std::uint32_t> cost(rows * cols);
    const auto at = [cols](std::size_t i, std::size_t j) { return i * cols + j; };
    // Both indices run downwards because each cell reads its neighbours below, to the right and
    // diagonally, which must be filled already.
    for (std::size_t i = rows; i-- > 0;) {
        for (std::size_t j = cols; j-- > 0;) {
            std::uint32_t best = UINT32_MAX;
            if (i + 1 < rows && j + 1 < cols)
                best = cost[at(i + 1, j + 1)] + (typed[i] == expected[j] ? 0 : 1);
            if (j + 1 < cols)
                best = std::min(best, cost[at(i, j + 1)] + 1);
            if (i + 1 < rows)
                best = std::min(best, cost[at(i + 1, j)] + 1);
            // Only the last corner, where both texts are used up, has no move to take; it costs 0
            // and every other cell builds on it.
            cost[at(i, j)] = best == UINT32_MAX ? 0 : best;
        }
    }
    std::vector<Step> steps;
    std::size_t i = 0;
    std::size_t j = 0;
    while (i + 1 < rows || j + 1 < cols) {
        const std::uint32_t here = cost[at(i, j)];
        if (i + 1 < rows && j + 1 < cols) {
            const bool same = typed[i] == expected[j];
            // The diagonal is tested first, which settles ties: "a" against "bc" costs 2 either
            // way and gives Change, then Add.
            if (here == cost[at(i + 1, j + 1)] + (same ? 0 : 1)) {
                steps.push_back(same ? Step::Keep : Step::Change);
                ++i;
                ++j;
                continue;
            }
        }
        if (j + 1 < cols && here == cost[at(i, j + 1)] + 1) {
            steps.push_back(Step::Add);
            ++j;
        } else {
            // Here the cell's cost can only have come from dropping a typed character, so one is
            // still left and i stays in range.
            steps.push_back(Step::Drop);
            ++i;
        }
    }
    return steps;
}

}  // namespace

std::vector<DiffSegment> DiffAnswer(std::string_view typed, std::string_view expected) {
    const std::u32string a = Composed(DecodeTextUnits(WithoutTrailingBlanks(typed)));
    const std::u32string b = Composed(DecodeTextUnits(expected));
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    std::size_t tail = 0;
    // The end may not reach into the counted beginning: "aa" against "aaa" has head 2 and tail 0,
    // leaving "a" missing. Otherwise the middle's length would wrap below zero.
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    const std::u32string_view typedMiddle =
        std::u32string_view(a).substr(head, a.size() - head - tail);
    const std::u32string_view rightMiddle =
        std::u32string_view(b).substr(head, b.size() - head - tail);

    std::vector<DiffSegment> out;
    Append(out, DiffMark::Same, std::u32string_view(a).substr(0, head),
           std::u32string_view(b).substr(0, head));
    // Two middles of 2047 characters need 2048 × 2048 cells, exactly the limit, and are still
    // aligned. Beyond it, the shared length is marked Wrong without comparing characters, and the
    // longer text's remainder becomes Missing or Extra.
    if ((typedMiddle.size() + 1) * (rightMiddle.size() + 1) > kLargestTable) {
        const std::size_t common = std::min(typedMiddle.size(), rightMiddle.size());
        Append(out, DiffMark::Wrong, typedMiddle.substr(0, common), rightMiddle.substr(0, common));
        Append(out, DiffMark::Missing, {}, rightMiddle.substr(common));
        Append(out, DiffMark::Extra, typedMiddle.substr(common), {});
    } else {
        std::size_t i = 0;
        std::size_t j = 0;
        for (const Step step : Align(typedMiddle, rightMiddle)) {
            switch (step) {
                case Step::Keep:
                    Append(out, DiffMark::Same, typedMiddle.substr(i++, 1),
                           rightMiddle.substr(j++, 1));
                    break;
                case Step::Change:
                    Append(out, DiffMark::Wrong, typedMiddle.substr(i++, 1),
                           rightMiddle.substr(j++, 1));
                    break;
                case Step::Add:
                    Append(out, DiffMark::Missing, {}, rightMiddle.substr(j++, 1));
                    break;
                case Step::Drop:
                    Append(out, DiffMark::Extra, typedMiddle.substr(i++, 1), {});
                    break;
            }
        }
    }
    Append(out, DiffMark::Same, std::u32string_view(a).substr(a.size() - tail),
           std::u32string_view(b).substr(b.size() - tail));
    return out;
}

// For "chet" against "chats" the segments are Same "ch", Wrong "e"/"a", Same "t" and Missing "s",
// giving "ch[e→a]t[+s]".
std::string DescribeDiff(const std::vector<DiffSegment>& segments) {
    std::string text;
    for (const DiffSegment& s : segments) {
        switch (s.mark) {
            case DiffMark::Same:
                text += s.typed;
                break;
            case DiffMark::Wrong:
                text += "[" + s.typed + "\u2192" + s.expected + "]";
                break;
            case DiffMark::Missing:
                text += "[+" + s.expected + "]";
                break;
            case DiffMark::Extra:
                text += "[-" + s.typed + "]";
                break;
        }
    }
    return text;
}

}  // namespace ardevo
