#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/platform_services.h"
#include "replay/journal.h"
#include "replay/script_steps.h"

namespace ardevo {

// The platform as a replay script answers it: each modal request of the program takes the next
// step of the script (a message box needs none), and everything a person would have seen goes
// to the journal. A step that does not answer the request ends the run (ScriptSteps::Fail).
class ScriptedPlatformServices : public PlatformServices {
public:
    ScriptedPlatformServices(ScriptSteps& steps, Journal& journal);

    void MessageBox(const std::string& text, const std::string& caption, MessageIcon icon) override;
    bool Question(const std::string& text, const std::string& caption) override;
    std::optional<std::filesystem::path> FileDialog(const FileDialogRequest& request) override;
    std::optional<LogFont> FontDialog(const std::string& caption, const LogFont& initial) override;
    std::optional<std::string> InputDialog(const std::string& caption, const std::string& prompt,
                                           const std::string& initial, int bufferSize) override;
    void Beep() override;
    CalendarDate Today() override;
    std::uint32_t ClockSeed() override;
    SystemVersion Version() override;
    void QuestionShown(const std::string& prompt) override;

private:
    ScriptSteps& steps_;
    Journal& journal_;
};

}  // namespace ardevo
