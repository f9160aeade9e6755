#pragma once

// Stands in for the settings form, the settings' copy and the word-list import dialog until
// they join this layer; the editor is written against their interfaces.

#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <map>
#include <optional>
#include <string>

#include "authoring/quiz_source.h"

namespace ardevo {

QuizSource SettingsOf(const QuizSource& source);
void ApplySettings(const QuizSource& settings, QuizSource& to);

class QuizSettingsForm : public QWidget {
    Q_OBJECT
public:
    explicit QuizSettingsForm(QWidget* parent = nullptr);
    void ShowSettings(const QuizSource& source);
    void MarkSetting(const std::string& key, const QString& message);
    void ClearMarks();

signals:
    void SettingsEdited(const ardevo::QuizSource& settings, const QString& what);

private:
    QuizSource shown_;
    QLineEdit* title_ = nullptr;
    std::map<std::string, QString> marks_;
};

std::optional<QuizSource> ImportWordListInteractively(QWidget* parent);

}  // namespace ardevo
