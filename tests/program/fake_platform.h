#pragma once

#include <gtest/gtest.h>

#include <QDialog>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/qt_text.h"
#include "engine/platform_services.h"
#include "files/code_page.h"
#include "tests/queued_answers.h"

namespace ardevo::testing {

// The desktop as a test scripts it: each input, file and own dialog takes the next queued
// answer, and everything the learner would have seen is kept in order in `events`, as UTF-8
// for readable failures. A request with no answer queued fails the test.
class FakePlatform : public PlatformServices {
public:
    struct Event {
        std::string kind;  // message, beep, input, file, dialog
        std::string text;
        std::string caption;
        MessageIcon icon = MessageIcon::None;
        bool operator==(const Event&) const = default;
    };

    std::vector<Event> events;
    std::deque<std::optional<std::string>> inputs;           // UTF-8; nullopt: Cancel
    std::deque<std::optional<std::filesystem::path>> files;  // nullopt: Cancel
    std::deque<int> dialogResults;                           // default 1
    std::vector<FileDialogRequest> fileRequests;
    std::vector<int> inputSizes;
    std::vector<std::string> inputInitials;  // UTF-8
    CalendarDate today{5, 3, 1995};
    SystemVersion version{3, 10};
    std::uint32_t seed = 7;
    // Runs when an input dialog opens, before it is answered (what is on disk meanwhile).
    std::function<void()> whileInputOpen;

    void MessageBox(const std::string& text, const std::string& caption,
                    MessageIcon icon) override {
        events.push_back({"message", AnsiToUtf8(text), AnsiToUtf8(caption), icon});
    }
    std::optional<std::filesystem::path> FileDialog(const FileDialogRequest& request) override {
        fileRequests.push_back(request);
        events.push_back({"file", "", AnsiToUtf8(request.caption)});
        return NextAnswer(files, "file dialog: " + request.caption);
    }
    std::optional<LogFont> FontDialog(const std::string& caption, const LogFont&) override {
        ADD_FAILURE() << "unexpected font dialog: " << caption;
        return std::nullopt;
    }
    std::optional<std::string> InputDialog(const std::string& caption, const std::string& prompt,
                                           const std::string& initial, int bufferSize) override {
        events.push_back({"input", AnsiToUtf8(prompt), AnsiToUtf8(caption)});
        inputSizes.push_back(bufferSize);
        inputInitials.push_back(AnsiToUtf8(initial));
        if (whileInputOpen)
            whileInputOpen();
        auto answer = NextAnswer(inputs, "input dialog: " + AnsiToUtf8(prompt));
        if (!answer)
            return std::nullopt;
        auto ansi = Utf8ToAnsi(*answer).value_or(*answer);
        if (ansi.size() > static_cast<std::size_t>(bufferSize - 1))
            ansi.resize(bufferSize - 1);
        return ansi;
    }
    int RunDialog(QDialog& dialog) override {
        events.push_back({"dialog", "", FromQString(dialog.windowTitle())});
        if (dialogResults.empty())
            return 1;
        const int result = dialogResults.front();
        dialogResults.pop_front();
        return result;
    }
    void Beep() override { events.push_back({"beep", "", ""}); }
    CalendarDate Today() override { return today; }
    std::uint32_t ClockSeed() override { return seed; }
    SystemVersion Version() override { return version; }

    // The texts of the message boxes shown so far.
    std::vector<std::string> Messages() const {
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
