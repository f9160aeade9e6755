/*
 * Keeps a quiz's settings apart from its items: one function copies a source without its items,
 * the other lays such a copy over a quiz that keeps its own items. The form holds a copy of that
 * kind and, when a field is edited, emits the whole changed copy with the name of the edit, so a
 * receiver gets the full settings and not just the new value.
 */
#include "editor/forms_stand_in.h"

#include <QFormLayout>

namespace ardevo {

QuizSource SettingsOf(const QuizSource& source) {
    QuizSource settings = source;
    settings.items.clear();
    return settings;
}

void ApplySettings(const QuizSource& settings, QuizSource& to) {
    // The items and both paths are set aside first, because the assignment of the whole struct
    // below overwrites them with those of `settings`.
    auto items = std::move(to.items);
    auto tomlPath = to.tomlPath;
    auto itemsPath = to.itemsPath;
    to = settings;
    to.items = std::move(items);
    to.tomlPath = std::move(tomlPath);
    to.itemsPath = std::move(itemsPath);
}

QuizSettingsForm::QuizSettingsForm(QWidget* parent) : QWidget(parent) {
    auto* layout = new QFormLayout(this);
    title_ = new QLineEdit(this);
    layout->addRow(QStringLiteral("Titre"), title_);
    connect(title_, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also comes when the field merely loses the focus, so an unchanged text
        // must not count as an edit.
        if (title_->text().toStdString() == shown_.title)
            return;
        shown_.title = title_->text().toStdString();
        emit SettingsEdited(shown_, QStringLiteral("Titre"));
    });
}

void QuizSettingsForm::ShowSettings(const QuizSource& source) {
    shown_ = SettingsOf(source);
    title_->setText(QString::fromStdString(shown_.title));
}

void QuizSettingsForm::MarkSetting(const std::string& key, const QString& message) {
    marks_[key] = message;
}

void QuizSettingsForm::ClearMarks() {
    marks_.clear();
}

std::optional<QuizSource> ImportWordListInteractively(QWidget*) {
    return std::nullopt;
}

}  // namespace ardevo
