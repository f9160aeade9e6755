#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/main_menu_items.h"

namespace ardevo::testing {

// The menu as the session and the main dialog's commands use it: item texts by id and the
// check marks. Whether an item has a handler and what choosing it does come from the test
// (the Qt fixture points them at the main dialog); without them every item is greyed.
class FakeMenu : public MainMenuItems {
public:
    std::map<int, bool> checked{{112, true}};
    std::map<int, std::string> texts;
    std::function<bool(int)> hasHandler;
    std::function<bool(int)> command;

    void ChangeItem(int id, int newId, const std::string& text) override {
        texts.erase(id);
        texts[newId] = text;
        if (id != newId) {
            checked.erase(id);
        }
    }
    void SetChecked(int id, bool on) override { checked[id] = on; }
    bool IsChecked(int id) const override {
        const auto it = checked.find(id);
        return it != checked.end() && it->second;
    }
    std::vector<MenuItemState> Items() const override {
        std::vector<MenuItemState> items;
        for (const auto& [id, text] : texts) {
            items.push_back({id, text, hasHandler && hasHandler(id), IsChecked(id)});
        }
        return items;
    }
    bool Trigger(int id) override { return command && command(id); }
};

}  // namespace ardevo::testing
