/*
 * Passes platform requests on to another implementation and writes a journal line for those a
 * person would notice. Other functions build most of the lines, so their wording is changed there
 * and not here. A request that returns a person's answer is journaled once the answer is known,
 * because the line ends with it; the others are journaled before they are passed on. The two inner
 * objects and the journal are held by reference and must outlive this one.
 */
#include "replay/journaling_platform_services.h"

#include <QDialog>

#include "replay/replay_settings_steps.h"
#include "replay/screen_journal.h"

namespace ardevo {

JournalingPlatformServices::JournalingPlatformServices(PlatformServices& inner,
                                                       DialogRunner& innerDialogs, Journal& journal)
    : inner_(inner), innerDialogs_(innerDialogs), journal_(journal) {}

void JournalingPlatformServices::MessageBox(const std::string& text, const std::string& caption,
                                            MessageIcon icon) {
    // Journaled when it opens: a test reads the line while the box still waits for a key.
    journal_.Line(MessageJournalLine(journal_, text, caption, icon));
    inner_.MessageBox(text, caption, icon);
}

// The line appears only after the answer, so a run that ends while the box is open leaves no trace
// of this question.
bool JournalingPlatformServices::Question(const std::string& text, const std::string& caption) {
    const bool yes = inner_.Question(text, caption);
    journal_.Line(QuestionJournalLine(journal_, text, caption, yes));
    return yes;
}

std::optional<std::filesystem::path> JournalingPlatformServices::FileDialog(
    const FileDialogRequest& request) {
    auto chosen = inner_.FileDialog(request);
    journal_.Line(FileJournalLine(journal_, request, chosen));
    return chosen;
}

std::optional<LogFont> JournalingPlatformServices::FontDialog(const std::string& caption,
                                                              const LogFont& initial) {
    auto chosen = inner_.FontDialog(caption, initial);
    journal_.Line(FontJournalLine(journal_, caption, initial, chosen));
    return chosen;
}

std::optional<std::string> JournalingPlatformServices::InputDialog(const std::string& caption,
                                                                   const std::string& prompt,
                                                                   const std::string& initial,
                                                                   int bufferSize) {
    auto text = inner_.InputDialog(caption, prompt, initial, bufferSize);
    journal_.Line(InputJournalLine(journal_, caption, prompt, initial, text));
    return text;
}

// The dialog is journaled after it has run, so its fields show what the person left in them and
// not what it opened with.
int JournalingPlatformServices::RunDialog(QDialog& dialog) {
    const int result = innerDialogs_.RunDialog(dialog);
    JournalDialog(journal_, dialog);
    return result;
}

void JournalingPlatformServices::Beep() {
    journal_.Line("beep");
    inner_.Beep();
}

// The date, the clock seed and the version are passed through without a line, since nothing
// appears on the screen for them.
CalendarDate JournalingPlatformServices::Today() {
    return inner_.Today();
}

std::uint32_t JournalingPlatformServices::ClockSeed() {
    return inner_.ClockSeed();
}

SystemVersion JournalingPlatformServices::Version() {
    return inner_.Version();
}

// Shares the word "question" with the yes/no box, but this line has no " -> " and answer added at
// its end.
void JournalingPlatformServices::QuestionShown(const std::string& prompt) {
    journal_.Line("question " + journal_.Text(prompt));
    inner_.QuestionShown(prompt);
}

}  // namespace ardevo
