#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "files/configuration_block.h"

namespace ardevo {

// The message boxes and standard dialogs the program asks of the desktop, and what it reads
// from the system, so that a test or the replay mode can answer it from a script. Texts are
// UTF-8, as the program holds them. The program's own dialogs are widgets and are run
// above the engine.
enum class MessageIcon { None, Exclamation };

struct FileDialogRequest {
    std::string caption;
    std::string filter;  // "Description (*.ext)|*.ext|…|", pairs separated by '|'
    std::string defaultExtension;
    bool save = false;
    bool mustExist = true;
    std::filesystem::path startFolder;  // empty: wherever the last dialog was
};

struct CalendarDate {
    int day = 1;
    int month = 1;
    int year = 1980;
};

struct SystemVersion {
    int major = 3;
    int minor = 10;
};

class PlatformServices {
public:
    virtual ~PlatformServices() = default;

    virtual void MessageBox(const std::string& text, const std::string& caption,
                            MessageIcon icon) = 0;
    // A question answered Oui (true) or Non (false); Non is the default.
    virtual bool Question(const std::string& text, const std::string& caption) = 0;
    // An absolute path, or nothing when the dialog was cancelled.
    virtual std::optional<std::filesystem::path> FileDialog(const FileDialogRequest& request) = 0;
    virtual std::optional<LogFont> FontDialog(const std::string& caption,
                                              const LogFont& initial) = 0;
    // The typed text cut to bufferSize − 1 characters, or nothing on Cancel.
    virtual std::optional<std::string> InputDialog(const std::string& caption,
                                                   const std::string& prompt,
                                                   const std::string& initial, int bufferSize) = 0;
    virtual void Beep() = 0;
    virtual CalendarDate Today() = 0;
    virtual std::uint32_t ClockSeed() = 0;
    virtual SystemVersion Version() = 0;

    // A new question's prompt has just been put on display (the panel calls this each time
    // ShowQuestion sets the prompt); the scripted services journal it, the desktop ignores it.
    virtual void QuestionShown(const std::string& prompt) { (void)prompt; }
};

}  // namespace ardevo
