#include "app/qt_platform_services.h"

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QFontInfo>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <ctime>

#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "dialogs/qt_text.h"
#include "dialogs/screen_fit.h"
#include "engine/program_state.h"
#include "engine/truncated_text.h"

namespace ardevo {

namespace {

QWidget* Owner() {
    return MainDialog;
}

// A file dialog whose chosen path must lie in a folder that exists. Qt's own dialog takes a
// new name in a folder that is not there, and the file could then not be written.
class PathMustExistFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

protected:
    void accept() override {
        const QStringList files = selectedFiles();
        if (!files.isEmpty()) {
            const QFileInfo chosen(files.front());
            if (!chosen.isDir() && !chosen.absoluteDir().exists()) {
                // The dialog's own words, as it says them for a folder it cannot find.
                QMessageBox::warning(this, windowTitle(),
                                     QFileDialog::tr("%1\nDirectory not found.\nPlease verify "
                                                     "the correct directory name was given.")
                                         .arg(chosen.absolutePath()));
                return;
            }
        }
        QFileDialog::accept();
    }
};

}  // namespace

QString QtFileFilter(const std::string& pairs) {
    QStringList parts = ToQString(pairs).split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QString patterns = parts[i + 1].trimmed();
        if (description.isEmpty() && patterns.isEmpty()) {
            continue;
        }
        patterns.replace(u';', u' ');
        // Qt reads the patterns from the parentheses of the description; most descriptions
        // already show them there.
        if (description.endsWith(u')') && description.contains(u'(')) {
            filters << description;
        } else {
            filters << description + QStringLiteral(" (") + patterns + u')';
        }
    }
    return filters.join(QStringLiteral(";;"));
}

QString OfferingBundles(const QString& qtFilters) {
    QStringList filters = qtFilters.split(QStringLiteral(";;"));
    for (qsizetype i = 0; i < filters.size(); ++i) {
        if (filters[i].contains(QStringLiteral("*.inw"), Qt::CaseInsensitive)) {
            // Both at first, so that a bundle in the folder shows without a change of filter.
            filters.insert(i + 1, QStringLiteral("Quiz à partager (*.ardevo)"));
            filters.insert(i, QStringLiteral("Fichiers INW et quiz à partager (*.inw *.ardevo)"));
            break;
        }
    }
    return filters.join(QStringLiteral(";;"));
}

LogFont FromQFont(const QFont& font, const LogFont& base) {
    LogFont result = base;
    int pixels = font.pixelSize();
    if (pixels <= 0) {
        pixels = QFontInfo(font).pixelSize();
    }
    result.lfHeight = static_cast<std::int16_t>(-std::clamp(pixels, 1, 32767));
    result.lfWidth = 0;
    // Qt's weights are on the same 100 to 900 scale as the font description's.
    result.lfWeight = static_cast<std::int16_t>(font.weight());
    result.lfItalic = font.italic() ? 1 : 0;
    result.lfUnderline = font.underline() ? 1 : 0;
    result.lfStrikeOut = font.strikeOut() ? 1 : 0;
    result.lfFaceName = Truncated(FromQString(font.family()), LogFontFaceMax);
    return result;
}

QFont WithMatchingStyle(QFont font) {
    // The style the desktop really draws the font in; its slant alone is not enough, since a
    // face may report "Oblique" as upright.
    const QString style = QFontInfo(font).styleName();
    if (!style.isEmpty()) {
        font.setStyleName(style);
    }
    return font;
}

QtPlatformServices::QtPlatformServices(std::filesystem::path firstFolder)
    : lastFolder_(std::move(firstFolder)) {}

void QtPlatformServices::MessageBox(const std::string& text, const std::string& caption,
                                    MessageIcon icon) {
    QMessageBox box(Owner());
    // Qt shows the program's name in place of an empty title; a blank keeps the caption empty,
    // as the answer rows' warning wants it.
    box.setWindowTitle(caption.empty() ? QStringLiteral(" ") : ToQString(caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(text));
    box.setIcon(icon == MessageIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

bool QtPlatformServices::Question(const std::string& text, const std::string& caption) {
    QMessageBox box(Owner());
    box.setWindowTitle(ToQString(caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(text));
    box.setIcon(QMessageBox::Question);
    QPushButton* yes = box.addButton(QStringLiteral("Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("Non"), QMessageBox::NoRole);
    // What cannot be undone is not done by a stray Enter or by closing the box.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

std::optional<std::filesystem::path> QtPlatformServices::FileDialog(
    const FileDialogRequest& request) {
    const auto folder = request.startFolder.empty() ? lastFolder_ : request.startFolder;
    PathMustExistFileDialog dialog(Owner(), ToQString(request.caption),
                                   QString::fromStdString(folder.string()),
                                   request.save ? QtFileFilter(request.filter)
                                                : OfferingBundles(QtFileFilter(request.filter)));
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(ToQString(request.defaultExtension));
    FitToScreen(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    std::filesystem::path chosen(dialog.selectedFiles().front().toStdString());
    chosen = std::filesystem::absolute(chosen).lexically_normal();
    lastFolder_ = chosen.parent_path();
    return chosen;
}

std::optional<LogFont> QtPlatformServices::FontDialog(const std::string& caption,
                                                      const LogFont& initial) {
    QFontDialog dialog(WithMatchingStyle(MakeFont(initial)), Owner());
    dialog.setWindowTitle(ToQString(caption));
    // What the dialog shows before anyone touches it (its size list may round the size).
    const QFont untouched = dialog.currentFont();
    FitToScreen(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    // OK on an untouched dialog changes nothing, to the byte.
    if (dialog.selectedFont() == untouched) {
        return initial;
    }
    return FromQFont(dialog.selectedFont(), initial);
}

std::optional<std::string> QtPlatformServices::InputDialog(const std::string& caption,
                                                           const std::string& prompt,
                                                           const std::string& initial,
                                                           int bufferSize) {
    QInputDialog dialog(Owner());
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(ToQString(caption));
    dialog.setLabelText(ToQString(prompt));
    dialog.setTextValue(ToQString(initial));
    if (auto* edit = dialog.findChild<QLineEdit*>(); edit && bufferSize > 0) {
        edit->setMaxLength(bufferSize - 1);
    }
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    std::string text = FromQString(dialog.textValue());
    if (bufferSize > 0)
        text = Truncated(std::move(text), static_cast<std::size_t>(bufferSize - 1));
    return text;
}

int QtPlatformServices::RunDialog(QDialog& dialog) {
    FitToScreen(dialog);
    return dialog.exec() == QDialog::Accepted ? 1 : 2;
}

void QtPlatformServices::Beep() {
    QApplication::beep();
}

CalendarDate QtPlatformServices::Today() {
    const QDate today = QDate::currentDate();
    return CalendarDate{today.day(), today.month(), today.year()};
}

std::uint32_t QtPlatformServices::ClockSeed() {
    // The seconds of the clock, as a 16-bit run-time library's seeding keeps them.
    return static_cast<std::uint32_t>(std::time(nullptr)) & 0xFFFFu;
}

SystemVersion QtPlatformServices::Version() {
    // A Linux desktop has no newer shell than the one the program knows as 3.10.
    return SystemVersion{3, 10};
}

}  // namespace ardevo
