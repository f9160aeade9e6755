#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialogs/dialog_runner.h"
#include "engine/platform_services.h"
#include "engine/truncated_text.h"
#include "tests/support/queued_answers.h"

namespace ardevo::testing {

// The desktop as a test scripts it: each input, file, font and own dialog takes the next
// queued answer, and everything the learner would have seen is kept in order in `events`, as
// UTF-8 for readable failures. A request with no answer queued fails the test. No Qt: the
// session and cycle tests use it without widgets; the Qt fixtures fill in `dialogTitle`.
class FakePlatform : public PlatformServices, public DialogRunner {
public:
    struct Event {
        std::string kind;  // message, beep, input, file, font, dialog, and the fake view's
        std::string text;
        std::string caption;
        MessageIcon icon = MessageIcon::None;
        bool operator==(const Event&) const = default;
    };
    // A message box as the program passed it.
    struct Message {
        std::string text;
        std::string caption;
        MessageIcon icon = MessageIcon::None;
    };
    using DialogAnswer = std::function<int(QDialog&)>;

    std::vector<Event> events;
    std::vector<Message> messages;
    std::deque<std::optional<std::string>> inputs;           // UTF-8; nullopt: Cancel
    std::deque<std::optional<std::filesystem::path>> files;  // nullopt: Cancel
    std::deque<std::optional<LogFont>> fonts;                // nullopt: Cancel
    std::deque<bool> questions;                              // true: Oui
    // Own dialogs: the next queued answer sees the open dialog and returns how it ends.
    // With none queued the dialog ends with `unqueuedDialogResult`, or fails the test and is
    // cancelled when that is empty.
    std::deque<DialogAnswer> dialogs;
    std::optional<int> unqueuedDialogResult;
    // The title of an own dialog, for the trace; set by the Qt fixtures.
    std::function<std::string(QDialog&)> dialogTitle;

    std::vector<FileDialogRequest> fileRequests;
    std::vector<std::pair<std::string, LogFont>> fontRequests;
    std::vector<int> inputSizes;
    std::vector<std::string> inputInitials;  // UTF-8
    CalendarDate today{5, 3, 1995};
    SystemVersion version{3, 10};
    std::uint32_t seed = 7;
    // Runs when an input dialog opens, before it is answered (what is on disk meanwhile).
    std::function<void()> whileInputOpen;

    void MessageBox(const std::string& text, const std::string& caption,
                    MessageIcon icon) override {
        events.push_back({"message", text, caption, icon});
        messages.push_back({text, caption, icon});
    }
    bool Question(const std::string& text, const std::string& caption) override {
        events.push_back({"question", text, caption});
        if (questions.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return false;
        }
        const bool yes = questions.front();
        questions.pop_front();
        return yes;
    }
    std::optional<std::filesystem::path> FileDialog(const FileDialogRequest& request) override {
        fileRequests.push_back(request);
        events.push_back({"file", "", request.caption});
        return NextAnswer(files, "file dialog: " + request.caption);
    }
    std::optional<LogFont> FontDialog(const std::string& caption, const LogFont& initial) override {
        fontRequests.emplace_back(caption, initial);
        events.push_back({"font", "", caption});
        return NextAnswer(fonts, "font dialog: " + caption);
    }
    std::optional<std::string> InputDialog(const std::string& caption, const std::string& prompt,
                                           const std::string& initial, int bufferSize) override {
        events.push_back({"input", prompt, caption});
        inputSizes.push_back(bufferSize);
        inputInitials.push_back(initial);
        if (whileInputOpen)
            whileInputOpen();
        auto answer = NextAnswer(inputs, "input dialog: " + prompt);
        if (!answer)
            return std::nullopt;
        return Truncated(*answer, static_cast<std::size_t>(bufferSize - 1));
    }
    int RunDialog(QDialog& dialog) override {
        const std::string title = dialogTitle ? dialogTitle(dialog) : std::string();
        events.push_back({"dialog", "", title});
        if (!dialogs.empty()) {
            auto answer = std::move(dialogs.front());
            dialogs.pop_front();
            return answer(dialog);
        }
        if (unqueuedDialogResult)
            return *unqueuedDialogResult;
        ADD_FAILURE() << "unexpected dialog: " << title;
        return 2;
    }
    void Beep() override { events.push_back({"beep", "", ""}); }
    CalendarDate Today() override { return today; }
    std::uint32_t ClockSeed() override { return seed; }
    SystemVersion Version() override { return version; }

    // The texts of the message boxes shown so far, UTF-8.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& e : events) {
            if (e.kind == "message")
                texts.push_back(e.text);
        }
        return texts;
    }
    // "kind:text" for every event: a compact trace of what the learner saw, in order.
    std::vector<std::string> Trace() const {
        std::vector<std::string> trace;
        for (const auto& e : events) {
            trace.push_back(e.kind + (e.text.empty() ? "" : ":" + e.text));
        }
        return trace;
    }
};

}  // namespace ardevo::testing
