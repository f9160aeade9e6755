#include "files/letter_forms.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "files/letter_tables.h"

namespace ardevo {

namespace {

int CombiningClassOf(char32_t u) {
    const auto table = CombiningClasses();
    const auto it = std::ranges::lower_bound(table, u, {}, &CombiningClass::mark);
    return it != table.end() && it->mark == u ? it->combiningClass : 0;
}

const Decomposition* DecompositionOf(char32_t u) {
    const auto table = Decompositions();
    const auto it = std::ranges::lower_bound(table, u, {}, &Decomposition::composed);
    return it != table.end() && it->composed == u ? &*it : nullptr;
}

std::optional<char32_t> Compose(char32_t first, char32_t second) {
    const auto table = Compositions();
    const auto it =
        std::ranges::lower_bound(table, std::pair{first, second}, {}, [](const Composition& c) {
            return std::pair{c.first, c.second};
        });
    if (it != table.end() && it->first == first && it->second == second)
        return it->composed;
    return std::nullopt;
}

// The table's decompositions nest (ǖ is ü and a macron, ü is u and a diaeresis) a few
// levels deep at most.
void AppendDecomposed(std::u32string& out, char32_t u) {
    const Decomposition* d = DecompositionOf(u);
    if (!d) {
        out += u;
        return;
    }
    AppendDecomposed(out, d->first);
    if (d->second != 0)
        AppendDecomposed(out, d->second);
}

// Full canonical decomposition with the marks after each letter in canonical order, so that
// a dot below typed before or after a circumflex gives the same text.
std::u32string Decomposed(std::u32string_view units) {
    std::u32string out;
    out.reserve(units.size() + units.size() / 2);
    for (const char32_t u : units)
        AppendDecomposed(out, u);
    for (std::size_t i = 0; i < out.size();) {
        if (CombiningClassOf(out[i]) == 0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < out.size() && CombiningClassOf(out[end]) != 0)
            ++end;
        std::stable_sort(
            out.begin() + static_cast<std::ptrdiff_t>(i),
            out.begin() + static_cast<std::ptrdiff_t>(end),
            [](char32_t a, char32_t b) { return CombiningClassOf(a) < CombiningClassOf(b); });
        i = end;
    }
    return out;
}

}  // namespace

std::u32string Composed(std::u32string_view units) {
    const std::u32string decomposed = Decomposed(units);
    std::u32string out;
    out.reserve(decomposed.size());
    std::size_t starter = std::u32string::npos;
    // The class of the last character kept since the starter; -1 when none was.
    int lastClass = -1;
    for (const char32_t u : decomposed) {
        const int cls = CombiningClassOf(u);
        // A mark reaches its starter unless a mark of the same or a higher class stands
        // between them; a starter composes only with the one right before it.
        if (starter != std::u32string::npos && (lastClass == -1 || (cls != 0 && lastClass < cls))) {
            if (const auto composed = Compose(out[starter], u)) {
                out[starter] = *composed;
                continue;
            }
        }
        if (cls == 0) {
            starter = out.size();
            lastClass = -1;
        } else {
            lastClass = cls;
        }
        out += u;
    }
    return out;
}

std::u32string WithoutAccents(std::u32string_view units) {
    std::u32string out;
    out.reserve(units.size());
    const auto strokes = StrokeLetters();
    for (const char32_t u : Decomposed(units)) {
        if (CombiningClassOf(u) != 0)
            continue;
        const auto it = std::ranges::lower_bound(strokes, u, {}, &StrokeLetter::letter);
        out += it != strokes.end() && it->letter == u ? it->base : u;
    }
    return out;
}

std::u32string Lowercased(std::u32string_view units) {
    std::u32string out(units);
    const auto runs = LowercaseRuns();
    for (char32_t& u : out) {
        // The run that starts at or before u.
        const auto it = std::ranges::upper_bound(runs, u, {}, &LowercaseRun::first);
        if (it == runs.begin())
            continue;
        const LowercaseRun& run = *std::prev(it);
        if (u <= run.last && (u - run.first) % static_cast<char32_t>(run.step) == 0)
            u = static_cast<char32_t>(static_cast<int>(u) + run.offset);
    }
    return out;
}

}  // namespace ardevo
