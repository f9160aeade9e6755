#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "authoring/quiz_source.h"

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace ardevo {

class SettingTextLine;

// The quiz's settings beside the editor's grid, in French: title, display mode, asked columns
// and their labels, cycle numbers, prompt, information texts, ranking list, dimensions, font
// and sound. It holds the settings it last showed; each finished edit of one field gives the
// whole settings after it, so that the editor pushes one undo step and the form knows nothing
// of the undo list. Every field is named after its key in a source ("title", "labels.0",
// "prompt.prefix1", "ranking.entries", "display.font.face"...), the key a check names.
class QuizSettingsForm : public QWidget {
    Q_OBJECT

public:
    explicit QuizSettingsForm(QWidget* parent = nullptr);

    // Fills every field from the source's settings (its items are not looked at) and emits
    // nothing.
    void ShowSettings(const QuizSource& source);
    // How many fields the items have, so that a field not asked yet is offered as a column too.
    // Without it the form offers the fields up to the highest it has seen asked (one unchecked
    // stays offered); the columns a source asks are always offered.
    void SetFieldCount(int count);
    // The settings as shown, with the edits made since; no items.
    const QuizSource& Settings() const { return settings_; }

    // A check's message shown on the field of `key` (or of the nearest enclosing key that has
    // a field): a red frame and background, the message as tooltip and accessible
    // description. A ranking entry's key marks its cell.
    void MarkSetting(const std::string& key, const QString& message);
    void ClearMarks();
    // The field that shows `key`, or the nearest enclosing key's; null when none does (the
    // data name, the format...).
    QWidget* FieldOf(const std::string& key) const;

signals:
    // One finished edit: the whole settings after it (no items), and the setting's name for the
    // undo list ("Titre").
    void SettingsEdited(const ardevo::QuizSource& settings, const QString& what);

private:
    struct AnswerRow {
        int field = 0;  // 1-based
        QCheckBox* asked = nullptr;
        SettingTextLine* label = nullptr;
    };
    struct Mark {
        QPointer<QWidget> widget;
        QString toolTip, description;
    };
    struct CellMark {
        int row = 0, column = 0;
        QString toolTip;
    };

    QWidget* MakeQuizGroup();
    QWidget* MakeColumnsGroup();
    QWidget* MakePromptGroup();
    QWidget* MakeInfoGroup();
    QWidget* MakeRankingGroup();
    QWidget* MakeDisplayGroup();
    // Emits the settings once `change` has made them differ from those held.
    template <typename Change>
    void Edit(const QString& what, Change change);

    int FieldCount() const;
    void ShowColumns();
    void ShowRanking();
    void ShowFont();
    void RememberLabels();
    std::string LabelFor(int field) const;
    void AnswerToggled(int field, bool asked);
    void QuestionChosen(int field);
    void LabelEdited(int field, const QString& text);
    void DisplayModeChosen(int mode);
    void RankingCellEdited(int row, int column);
    void ChooseFont();
    void MarkWidget(QWidget* widget, const QString& message);

    QuizSource settings_;
    int fieldCount_ = 0;
    bool showing_ = false;
    // The labels typed for each field, kept while a column is not asked or the display mode
    // shows none, so that asking it again or going back to mode 2 gives them back.
    std::map<int, std::string> rememberedLabels_;

    SettingTextLine* title_ = nullptr;
    QSpinBox* initialLevel_ = nullptr;
    QComboBox* displayMode_ = nullptr;
    QSpinBox* questionsPerCycle_ = nullptr;
    QSpinBox* minRightAnswers_ = nullptr;
    QGroupBox* columnsGroup_ = nullptr;
    QComboBox* question_ = nullptr;
    QGridLayout* answersGrid_ = nullptr;
    std::vector<AnswerRow> answerRows_;
    QGroupBox* promptGroup_ = nullptr;
    SettingTextLine* prefix1_ = nullptr;
    SettingTextLine* prefix2_ = nullptr;
    SettingTextLine* suffix_ = nullptr;
    QSpinBox* promptLines_ = nullptr;
    QLineEdit* lineBreak_ = nullptr;
    QGroupBox* infoGroup_ = nullptr;
    std::array<SettingTextLine*, 4> info_{};
    QGroupBox* rankingGroup_ = nullptr;
    QSpinBox* rankingLength_ = nullptr;
    QTableWidget* rankingEntries_ = nullptr;
    QGroupBox* displayGroup_ = nullptr;
    QFontComboBox* fontFace_ = nullptr;
    QSpinBox* fontSize_ = nullptr;
    QPushButton* fontChoice_ = nullptr;
    QSpinBox* horizontal_ = nullptr;
    QSpinBox* vertical_ = nullptr;
    QCheckBox* sound_ = nullptr;
    std::map<std::string, QWidget*, std::less<>> fields_;

    std::vector<Mark> marks_;
    std::vector<CellMark> cellMarks_;
};

}  // namespace ardevo
