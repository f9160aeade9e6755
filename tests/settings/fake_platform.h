/*
 * Stands in for the modal dialogs and the main menu, so that program code runs through without a
 * person at the screen. A test queues its answers first, because a request is served at once from
 * the front of the queue for its kind. The menu keeps texts and check marks by item id and turns
 * to the main dialog for handlers and commands, which needs its `dialog` pointer set.
 */
#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/my_dialog.h"
#include "engine/main_menu_items.h"
#include "engine/platform_services.h"
#include "tests/queued_answers.h"

namespace ardevo::testing {

// Answers every modal request from queues the test fills, and records what a person would
// have seen. A request the test did not prepare fails the test and is cancelled.
class FakePlatform : public PlatformServices {
public:
    struct Message {
        std::string text;
        std::string caption;
        MessageIcon icon = MessageIcon::None;
    };
    using DialogAnswer = std::function<int(QDialog&)>;

    // In these three queues an element without a value means that the person cancels.
    std::deque<std::optional<std::string>> inputs;
    std::deque<std::optional<std::filesystem::path>> files;
    std::deque<std::optional<LogFont>> fonts;
    // An answer here is a function: it gets the open dialog, can work its widgets, and returns the
    // dialog's result.
    std::deque<DialogAnswer> dialogs;

    std::vector<Message> messages;
    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::pair<std::string, LogFont>> fontRequests;
    int beeps = 0;
    SystemVersion version;

    void MessageBox(const std::string& text, const std::string& caption,
                    MessageIcon icon) override {
        messages.push_back({text, caption, icon});
    }
    std::optional<std::filesystem::path> FileDialog(const FileDialogRequest& request) override {
        // Recorded before an answer is taken, so a request that was not prepared is still in the
        // list.
        fileRequests.push_back(request);
        return NextAnswer(files, "file dialog: " + request.caption);
    }
    std::optional<LogFont> FontDialog(const std::string& caption, const LogFont& initial) override {
        fontRequests.emplace_back(caption, initial);
        return NextAnswer(fonts, "font dialog: " + caption);
    }
    std::optional<std::string> InputDialog(const std::string& caption, const std::string&,
                                           const std::string&, int bufferSize) override {
        auto answer = NextAnswer(inputs, "input dialog: " + caption);
        // Leaves room for a terminating null as a character buffer would: with a bufferSize of 21,
        // an answer of 25 bytes is cut to 20. The size must be at least 1.
        if (answer && answer->size() >= static_cast<std::size_t>(bufferSize)) {
            answer->resize(static_cast<std::size_t>(bufferSize - 1));
        }
        return answer;
    }
    int RunDialog(QDialog& dialog) override {
        if (dialogs.empty()) {
            ADD_FAILURE() << "unexpected dialog: " << dialog.windowTitle().toStdString();
            return 2;
        }
        // Taken off the queue before it runs, so a dialog opened from within the answer gets the
        // next one.
        auto answer = std::move(dialogs.front());
        dialogs.pop_front();
        return answer(dialog);
    }
    void Beep() override { ++beeps; }
    // Day, month, year. The fixed date and the fixed seed below keep test results repeatable.
    CalendarDate Today() override { return {22, 12, 2025}; }
    std::uint32_t ClockSeed() override { return 1; }
    SystemVersion Version() override { return version; }
};

// The menu as far as these commands use it: the check mark of the sound item.
class FakeMenu : public MainMenuItems {
public:
    std::map<int, bool> checked{{112, true}};
    std::map<int, std::string> texts;
    MyDialog* dialog = nullptr;

    // The old entry goes first, so an unchanged id just gets its new text and keeps its check
    // mark. A new id does not inherit the mark of the old one.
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
    // Lists the items that have a text, by rising id; a check mark alone, such as the initial one
    // of 112, adds no item. Without a dialog they are all disabled.
    std::vector<MenuItemState> Items() const override {
        std::vector<MenuItemState> items;
        for (const auto& [id, text] : texts) {
            items.push_back({id, text, dialog && dialog->HasHandler(id), IsChecked(id)});
        }
        return items;
    }
    bool Trigger(int id) override { return dialog && dialog->Command(id); }
};

}  // namespace ardevo::testing
