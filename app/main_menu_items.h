#pragma once

#include <string>

namespace ardevo {

// The menu bar as the program's logic sees it: items found by command id. Texts are
// Windows-1252 with '&' before the underlined letter and '\t' before the key hint.
class MainMenuItems {
public:
    virtual ~MainMenuItems() = default;
    // Gives the item with command id `id` a new id and text; no such item: nothing.
    virtual void ChangeItem(int id, int newId, const std::string& text) = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    virtual bool IsChecked(int id) const = 0;
};

}  // namespace ardevo
