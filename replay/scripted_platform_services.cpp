/*
 * Answers the program's requests to the platform from the replay script and journals what a person
 * would have seen. Apart from the message box, a modal request takes one step through
 * TakeModalStep, which admits one kind that accepts and one that cancels; the answer is then
 * journaled and returned. A step whose content cannot serve ends the process in Fail, so the code
 * after such a check can rely on it.
 */
#include "replay/scripted_platform_services.h"

#include <QDate>
#include <ctime>

#include "engine/truncated_text.h"
#include "files/unicode_text.h"
#include "replay/replay_settings_steps.h"
#include "replay/screen_journal.h"

namespace ardevo {

ScriptedPlatformServices::ScriptedPlatformServices(ScriptSteps& steps, Journal& journal)
    : steps_(steps), journal_(journal) {}

void ScriptedPlatformServices::MessageBox(const std::string& text, const std::string& caption,
                                          MessageIcon icon) {
    journal_.Line(MessageJournalLine(journal_, text, caption, icon));
}

bool ScriptedPlatformServices::Question(const std::string& text, const std::string& caption) {
    // A question is answered as the program's own dialogs are: `dialog ok` is Oui.
    const auto& step = steps_.TakeModalStep("the question " + Quoted(caption), StepKind::DialogOk,
                                            StepKind::DialogCancel);
    // TakeModalStep lets only the two kinds through, so anything but DialogOk here is the cancel
    // step.
    const bool yes = step.kind == StepKind::DialogOk;
    journal_.Line(QuestionJournalLine(journal_, text, caption, yes));
    return yes;
}

std::optional<std::filesystem::path> ScriptedPlatformServices::FileDialog(
    const FileDialogRequest& request) {
    const auto& step = steps_.TakeModalStep("the file dialog " + Quoted(request.caption),
                                            StepKind::File, StepKind::FileCancel);
    if (step.kind == StepKind::FileCancel) {
        journal_.Line(FileJournalLine(journal_, request, std::nullopt));
        return std::nullopt;
    }
    std::filesystem::path path(step.text);
    // "@/NAME": the file NAME in the folder the dialog opened in, as a person picks it there.
    if (step.text.starts_with("@/")) {
        if (request.startFolder.empty()) {
            steps_.Fail(step.line, "the file dialog opened in no particular folder, so " +
                                       step.text + " names nothing");
        }
        // substr(2) drops the "@/": with the start folder /data, "@/a.txt" gives /data/a.txt.
        path = request.startFolder / step.text.substr(2);
    } else if (path.is_relative()) {
        path = journal_.BaseFolder() / path;
    }
    // Works on the text alone, without looking at the disk: /data/sub/../a.txt becomes
    // /data/a.txt.
    path = path.lexically_normal();
    // The dialog adds the default extension to a name typed without one.
    if (!path.has_extension() && !request.defaultExtension.empty()) {
        // Has to come before the existence check: "lesson" with the default extension "txt" is
        // looked up as "lesson.txt". A name like "a.b" already counts as having an extension and
        // stays as typed.
        path += "." + request.defaultExtension;
    }
    // With an error code these checks return false instead of throwing, so a path that cannot be
    // examined ends in Fail as well.
    std::error_code ec;
    if (request.mustExist && !std::filesystem::is_regular_file(path, ec)) {
        steps_.Fail(step.line,
                    "the file dialog takes only an existing file, and " + step.text + " is none");
    }
    // A file to be saved may be new, but its folder must already be there.
    if (!std::filesystem::is_directory(path.parent_path(), ec)) {
        steps_.Fail(step.line, "the file dialog takes only a path that exists, and " +
                                   path.parent_path().string() + " does not");
    }
    journal_.Line(FileJournalLine(journal_, request, path));
    return path;
}

std::optional<LogFont> ScriptedPlatformServices::FontDialog(const std::string& caption,
                                                            const LogFont& initial) {
    const auto& step = steps_.TakeModalStep("the font dialog " + Quoted(caption), StepKind::Font,
                                            StepKind::FontCancel);
    // Stays empty for a cancel step. An empty result from FontOfStep is a failure instead, so it
    // never reaches the caller as a cancel.
    std::optional<LogFont> chosen;
    if (step.kind == StepKind::Font) {
        std::string reason;
        chosen = FontOfStep(step.font, initial, reason);
        if (!chosen) {
            steps_.Fail(step.line, reason);
        }
    }
    journal_.Line(FontJournalLine(journal_, caption, initial, chosen));
    return chosen;
}

std::optional<std::string> ScriptedPlatformServices::InputDialog(const std::string& caption,
                                                                 const std::string& prompt,
                                                                 const std::string& initial,
                                                                 int bufferSize) {
    const auto& step = steps_.TakeModalStep("the input dialog " + Quoted(caption), StepKind::Input,
                                            StepKind::InputCancel);
    if (step.kind == StepKind::InputCancel) {
        journal_.Line(InputJournalLine(journal_, caption, prompt, initial, std::nullopt));
        return std::nullopt;
    }
    if (!Utf8Characters(step.text)) {
        steps_.Fail(step.line, "the text is not valid UTF-8");
    }
    std::optional<std::string> text = step.text;
    // A bufferSize of 20 passes a limit of 19. Zero or less leaves the text uncut; without this
    // test, 0 - 1 would turn into a huge size_t.
    if (bufferSize > 0) {
        // The field holds bufferSize − 1 characters, whatever their script.
        text = Truncated(*text, static_cast<std::size_t>(bufferSize - 1));
    }
    // Journals the text after the cut, which is what the program receives.
    journal_.Line(InputJournalLine(journal_, caption, prompt, initial, text));
    return text;
}

void ScriptedPlatformServices::Beep() {
    journal_.Line("beep");
}

CalendarDate ScriptedPlatformServices::Today() {
    // Without a date step the real date is used, so the answer then depends on the day of the run.
    if (const auto& date = steps_.Date()) {
        return *date;
    }
    const QDate today = QDate::currentDate();
    return CalendarDate{today.day(), today.month(), today.year()};
}

std::uint32_t ScriptedPlatformServices::ClockSeed() {
    // Reads the real clock even when a date step is in force. The mask keeps the low 16 bits, so
    // the seed lies between 0 and 65535.
    return static_cast<std::uint32_t>(std::time(nullptr)) & 0xFFFFu;
}

SystemVersion ScriptedPlatformServices::Version() {
    return steps_.Version();
}

void ScriptedPlatformServices::QuestionShown(const std::string& prompt) {
    journal_.Line("question " + journal_.Text(prompt));
}

}  // namespace ardevo
