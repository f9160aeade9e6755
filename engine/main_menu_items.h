#pragma once

#include <string>
#include <vector>

namespace ardevo {

// One item as the menu shows it when it drops down.
struct MenuItemState {
    int id = 0;
    std::string text;  // UTF-8, as stored
    bool enabled = false;
    bool checked = false;
};

// The menu bar as the program's logic sees it: items found by command id. Texts are
// UTF-8 with '&' before the underlined letter and '\t' before the key hint.
class MainMenuItems {
public:
    virtual ~MainMenuItems() = default;
    // Gives the item with command id `id` a new id and text; no such item: nothing.
    virtual void ChangeItem(int id, int newId, const std::string& text) = 0;
    virtual void SetChecked(int id, bool checked) = 0;
    virtual bool IsChecked(int id) const = 0;
    // Every item in menu order, separators left out, greyed or enabled as the menu computes
    // it when it drops down (from the main dialog's handlers).
    virtual std::vector<MenuItemState> Items() const = 0;
    // Chooses item `id` as a click would: the menu first computes its greyed items, and a
    // greyed item does nothing. False when the item is greyed or the menu holds no item `id`.
    virtual bool Trigger(int id) = 0;
};

}  // namespace ardevo
