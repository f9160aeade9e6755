#pragma once

#include <string>
#include <vector>

namespace ardevo {

// The items a sheet is chosen from, as the quiz asks them. Texts are UTF-8.
struct SheetSource {
    std::string title;
    // The question's column first, then each answer's, named as the quiz labels them.
    std::vector<std::string> columnNames;
    struct Item {
        int level = 1;
        std::vector<std::string> texts;  // one a column, in the order of columnNames
    };
    std::vector<Item> items;  // in the quiz's order
};

}  // namespace ardevo
