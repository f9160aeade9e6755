#pragma once

#include <QFont>
#include <filesystem>

#include "dialogs/dialog_runner.h"
#include "engine/platform_services.h"

namespace ardevo {

// The platform on a desktop: Qt's own dialogs, run modally with the main dialog as owner, and
// the program's own dialogs run as they are.
class QtPlatformServices : public PlatformServices, public DialogRunner {
public:
    // `firstFolder` is where a file dialog opens until one has been used.
    explicit QtPlatformServices(std::filesystem::path firstFolder);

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

private:
    std::filesystem::path lastFolder_;
};

// "Desc|*.ext|…|" as Qt writes a filter: "Desc (*.ext);;…".
QString QtFileFilter(const std::string& pairs);
// The Qt filters of a dialog that opens a quiz file, with quiz bundles offered with the quiz
// files (the first filter) and alone: a quiz a teacher sent as one file opens wherever a quiz file
// does. The session's request (and so its journal line) names only the quiz files.
QString OfferingBundles(const QString& qtFilters);

// The font description of a font the user chose, the other fields kept from `base`: the
// height as a negative character height in pixels, as the font description stores it.
LogFont FromQFont(const QFont& font, const LogFont& base);
// `font` naming the style its family is drawn in: the font dialog chooses its style by name,
// and without one settles on "Oblique" for the DejaVu face whose upright style is "Book".
QFont WithMatchingStyle(QFont font);

}  // namespace ardevo
