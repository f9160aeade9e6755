#pragma once

#include <string>
#include <vector>

#include "authoring/quiz_source.h"
#include "authoring/source_writer.h"
#include "editor/quiz_document.h"

namespace ardevo::testing {

// A small quiz of two fields over three levels, its rows out of level order.
inline QuizSource SmallQuiz() {
    QuizSource s = NewQuizSource({2026, 12, 25});
    s.title = "Animaux";
    s.dataName = "ANIMAUX";
    s.items.clear();
    const std::vector<std::pair<int, std::vector<std::string>>> rows = {
        {1, {"le chat", "cat"}}, {2, {"le cheval", "horse"}}, {1, {"le chien", "dog"}},
        {3, {"l'élan", "elk"}},  {2, {"la vache", "cow"}},    {1, {"l'oiseau", "bird"}},
    };
    for (const auto& [level, fields] : rows) {
        SourceItem item;
        item.level = static_cast<std::int16_t>(level);
        item.fields = fields;
        s.items.push_back(item);
    }
    return s;
}

// The source as its files would hold it, for comparing two states of a document.
inline std::string SourceText(const QuizSource& s) {
    return WriteSourceToml(s) + "----\n" + WriteSourceItems(s);
}

inline std::vector<std::string> Column(const QuizSource& s, std::size_t field) {
    std::vector<std::string> texts;
    for (const auto& item : s.items)
        texts.push_back(field < item.fields.size() ? item.fields[field] : "");
    return texts;
}

inline std::vector<int> Levels(const QuizSource& s) {
    std::vector<int> levels;
    for (const auto& item : s.items)
        levels.push_back(item.level);
    return levels;
}

}  // namespace ardevo::testing
