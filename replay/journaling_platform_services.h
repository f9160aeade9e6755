#pragma once

#include "dialogs/dialog_runner.h"
#include "engine/platform_services.h"
#include "replay/journal.h"

namespace ardevo {

// The desktop's platform with a journal beside it: every request goes to `inner`, every own
// dialog to `innerDialogs` (a person answers them), and each is journaled as the replay mode
// journals it. `ardevo --journal FILE` uses it so that a test driving the real program with
// real key events can read what happened.
class JournalingPlatformServices : public PlatformServices, public DialogRunner {
public:
    JournalingPlatformServices(PlatformServices& inner, DialogRunner& innerDialogs,
                               Journal& journal);

    void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
    bool Question(const std::string& text, const std::string& caption) override;
    std::optional<std::filesystem::path> FileDialog(const FileDialogRequest& request) override;
    std::optional<LogFont> FontDialog(const std::string& caption, const LogFont& initial) override;
    std::optional<std::string> InputDialog(const std::string& caption, const std::string& prompt,
                                           const std::string& initial, int bufferSize) override;
    int RunDialog(QDialog& dialog) override;
    void Beep() override;
    CalendarDate Today() override;
    std::uint32_t ClockSeed() override;
    SystemVersion Version() override;
    void QuestionShown(const std::string& prompt) override;

private:
    PlatformServices& inner_;
    DialogRunner& innerDialogs_;
    Journal& journal_;
};

}  // namespace ardevo
