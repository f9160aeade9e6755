/*
 * Shows a quiz's settings in grouped fields and turns each finished edit into a new set of
 * settings. Everything rests on settings_: ShowSettings fills the widgets from it with showing_
 * raised, and the widgets' handlers change it through Edit, which stays silent while showing_ is
 * up and otherwise emits SettingsEdited. The columns, labels and ranking depend on each other, so
 * their handlers redraw those parts after an edit. The checks' faults come in by key: FieldOf
 * finds the widget for a key, MarkSetting marks it, and ClearMarks puts back the look and texts it
 * had before.
 */
#include "editor/quiz_settings_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <charconv>
#include <optional>
#include <tuple>
#include <utility>

#include "dialogs/qt_text.h"
#include "editor/quiz_settings.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "files/code_page.h"
#include "files/configuration_block.h"
#include "files/dimension_limits.h"
#include "files/index_file.h"
#include "files/quiz_format.h"

namespace ardevo {

// A text field with its limit shown beside it: the characters typed and the most the file that
// keeps the text holds.
class SettingTextLine : public QWidget {
public:
    SettingTextLine(const QString& key, int maxChars, QWidget* parent)
        : QWidget(parent), max_(maxChars) {
        auto* row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        edit = new QLineEdit(this);
        edit->setObjectName(key);
        count_ = new QLabel(this);
        count_->setObjectName(key + QStringLiteral(".count"));
        row->addWidget(edit, 1);
        row->addWidget(count_);
        connect(edit, &QLineEdit::textChanged, this, [this] { ShowCount(); });
        // Its row's label and shortcut lead to the text itself.
        setFocusProxy(edit);
        ShowText({});
    }

    // The name a screen reader says: its row's label without the shortcut mark and colon.
    void Name(const QString& label) {
        edit->setAccessibleName(
            QString(label).remove(QLatin1Char('&')).remove(QLatin1Char(':')).trimmed());
    }

    // Shows the present text again so that the field's maximum length and its count both follow
    // the new limit.
    void SetLimit(int maxChars) {
        max_ = maxChars;
        ShowText(edit->text());
    }
    // A text past the limit is shown whole, so that what the check marks is what is seen.
    void ShowText(const QString& text) {
        // The length is set before the text because a QLineEdit cuts a text longer than its
        // maximum. With a limit of 20 and a text of 25, the maximum becomes 25 and the text stays
        // whole; with a text of 5 it is 20.
        edit->setMaxLength(std::max<int>(max_, static_cast<int>(text.size())));
        edit->setText(text);
        // setText signals a change only when the text differs, so a new limit on the same text
        // would otherwise leave the old count shown.
        ShowCount();
    }

    QLineEdit* edit = nullptr;

private:
    void ShowCount() {
        // Counted in code points, so a character that takes two UTF-16 units counts as one.
        const auto length = edit->text().toUcs4().size();
        count_->setText(QStringLiteral("%1/%2").arg(length).arg(max_));
        count_->setToolTip(QStringLiteral("%1 caractères au plus").arg(max_));
    }

    QLabel* count_ = nullptr;
    int max_ = 0;
};

namespace {

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

std::string Utf8(const QString& text) {
    return text.toStdString();
}

QSpinBox* SpinBox(const QString& key, int min, int max, QWidget* parent) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(key);
    box->setRange(min, max);
    // One finished edit a value: typed digits count once Enter or the focus leaves.
    box->setKeyboardTracking(false);
    box->setToolTip(QStringLiteral("De %1 à %2").arg(min).arg(max));
    return box;
}

// The whole text must be a number: "12" gives 12, while "", "-1", "2x" and a value too large for
// size_t all give nothing. FieldOf and RankingCellOf rely on this to tell a numbered key from a
// named one.
std::optional<std::size_t> Number(std::string_view text) {
    std::size_t n = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return n;
}

// "ranking.entries.2.name" -> row 2, column 0 (name, level, score); a row alone is its name.
struct RankingCell {
    int row = 0, column = 0;
};
// For "ranking.entries.2.score", removing the prefix leaves "2.score"; the dot is at 1, so the row
// is 2 and "score" gives column 2. A last part that is neither level nor score falls on the name's
// column.
std::optional<RankingCell> RankingCellOf(std::string_view key) {
    constexpr std::string_view prefix = "ranking.entries.";
    if (!key.starts_with(prefix))
        return std::nullopt;
    key.remove_prefix(prefix.size());
    const auto dot = key.find('.');
    const auto row = Number(key.substr(0, dot));
    // Checked before the cast to int, so a huge row number cannot wrap into a valid row. The row
    // may still lie past the table's end, which MarkSetting tests.
    if (!row || *row > static_cast<std::size_t>(RankingLengthMax))
        return std::nullopt;
    RankingCell cell{static_cast<int>(*row), 0};
    if (dot != std::string_view::npos) {
        const auto part = key.substr(dot + 1);
        cell.column = part == "level" ? 1 : part == "score" ? 2 : 0;
    }
    return cell;
}

// The ranking table's editors keep to what a ranking list holds: names of 20 characters,
// levels and scores of 16 bits.
class RankingCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The base class moves the values in and out of these editors through their user property: the
    // text of a line edit, the value of a spin box. That is why creating the editor is enough
    // here.
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        if (index.column() == 0) {
            auto* edit = new QLineEdit(parent);
            edit->setMaxLength(static_cast<int>(RankingNameMaxChars));
            return edit;
        }
        auto* box = new QSpinBox(parent);
        box->setRange(INT16_MIN, INT16_MAX);
        (void)option;
        return box;
    }
};

constexpr int RankingColumns = 3;

// Whether the value changes the setting, which then takes it.
template <typename T>
bool Assign(T& setting, T value) {
    // A false result makes Edit drop its copy and emit nothing. Both arguments must have the same
    // type T, which is why callers convert a spin box's int to the setting's own type before the
    // call.
    if (setting == value)
        return false;
    setting = std::move(value);
    return true;
}

// A group of fields named after the key that marks it whole.
std::pair<QGroupBox*, QFormLayout*> Group(const QString& title, const QString& key,
                                          QWidget* parent) {
    auto* group = new QGroupBox(title, parent);
    group->setObjectName(key);
    return {group, new QFormLayout(group)};
}

// Used to tell a real edit of a ranking row from an unchanged one, and to recognize blank entries
// by comparing with a default one.
bool Same(const SourceRankingEntry& a, const SourceRankingEntry& b) {
    return a.name == b.name && a.level == b.level && a.score == b.score;
}

}  // namespace

QuizSettingsForm::QuizSettingsForm(QWidget* parent) : QWidget(parent) {
    // Only a marked field changes its look; the others keep the desktop's.
    // A list or a group is framed only: its marked cell, or its fields, must stand out in it.
    setStyleSheet(QStringLiteral(
        "*[settingMarked=\"true\"] { background-color: #ffe0e0; border: 2px solid #c00000; }"
        "QAbstractItemView[settingMarked=\"true\"] { background-color: palette(base); }"
        "QGroupBox[settingMarked=\"true\"] { background-color: transparent; }"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget(scroll);
    auto* groups = new QVBoxLayout(content);
    groups->addWidget(MakeQuizGroup());
    groups->addWidget(MakeColumnsGroup());
    groups->addWidget(MakePromptGroup());
    groups->addWidget(MakeInfoGroup());
    groups->addWidget(MakeRankingGroup());
    groups->addWidget(MakeDisplayGroup());
    groups->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    // Comes last because it writes to widgets of all six groups, which must exist by then. It
    // gives the form valid default settings before a quiz is shown.
    ShowSettings(QuizSource{});
}

// Runs `change` on a copy of the settings and keeps the copy only if it returns true. A refused
// change therefore leaves settings_ as it was even if the copy was partly altered. settings_ is
// replaced before the signal, so a receiver that calls back into the form finds the new values.
// `what` names the edit for the receiver.
template <typename Change>
void QuizSettingsForm::Edit(const QString& what, Change change) {
    // Filling a spin box fires valueChanged just as typing does; without this test, showing a quiz
    // would count as editing it.
    if (showing_)
        return;
    QuizSource next = settings_;
    if (!change(next))
        return;
    settings_ = std::move(next);
    emit SettingsEdited(settings_, what);
}

QWidget* QuizSettingsForm::MakeQuizGroup() {
    auto [group, form] = Group(QStringLiteral("Quiz"), QStringLiteral("quiz"), this);
    title_ = new SettingTextLine(QStringLiteral("title"), StoredTextMaxChars, group);
    form->addRow(QStringLiteral("&Titre :"), title_);
    title_->Name(QStringLiteral("Titre"));
    // editingFinished also comes when the focus leaves an untouched field; Assign then finds the
    // same title and nothing is emitted.
    connect(title_->edit, &QLineEdit::editingFinished, this, [this] {
        Edit(QStringLiteral("Titre"), [&](QuizSource& s) {
            const auto text = Utf8(title_->edit->text());
            return Assign(s.title, text);
        });
    });
    displayMode_ = new QComboBox(group);
    displayMode_->setObjectName(QStringLiteral("display_mode"));
    displayMode_->addItem(QStringLiteral("1 : une réponse à la fois"), 1);
    displayMode_->addItem(QStringLiteral("2 : une ligne par réponse, avec son libellé"), 2);
    form->addRow(QStringLiteral("&Mode d'affichage :"), displayMode_);
    // activated is sent for the user's choice and not for setCurrentIndex, so redrawing the list
    // does not come back here. The mode is read from the item's data, not from its position, which
    // is one less.
    connect(displayMode_, &QComboBox::activated, this,
            [this](int index) { DisplayModeChosen(displayMode_->itemData(index).toInt()); });

    // Builds a spin box bound to one 16-bit member of the source. The inner lambda copies `what`
    // and `member` because it runs long after this helper's arguments are gone.
    const auto number = [&](const QString& key, const QString& label, int min, int max,
                            const QString& what, std::int16_t QuizSource::*member) {
        auto* box = SpinBox(key, min, max, group);
        form->addRow(label, box);
        connect(box, &QSpinBox::valueChanged, this, [this, what, member](int value) {
            Edit(what, [&](QuizSource& s) {
                // The cast loses nothing: the three ranges made with this helper end at INT16_MAX.
                const auto v = static_cast<std::int16_t>(value);
                return Assign(s.*member, v);
            });
        });
        return box;
    };
    questionsPerCycle_ =
        number(QStringLiteral("questions_per_cycle"), QStringLiteral("&Questions par cycle :"), 0,
               INT16_MAX, QStringLiteral("Questions par cycle"), &QuizSource::questionsPerCycle);
    minRightAnswers_ = number(
        QStringLiteral("min_right_answers"), QStringLiteral("&Réponses justes pour passer :"), 0,
        INT16_MAX, QStringLiteral("Réponses justes pour passer"), &QuizSource::minRightAnswers);
    initialLevel_ =
        number(QStringLiteral("initial_level"), QStringLiteral("&Niveau de départ :"), 1, INT16_MAX,
               QStringLiteral("Niveau de départ"), &QuizSource::initialLevel);
    // This assignment replaces the whole map, while the other groups add their keys to it. The
    // quiz group must therefore be built first, or the keys already added would be lost.
    fields_ = {{"title", title_->edit},
               {"display_mode", displayMode_},
               {"questions_per_cycle", questionsPerCycle_},
               {"min_right_answers", minRightAnswers_},
               {"initial_level", initialLevel_}};
    return group;
}

// Lays out the question's list and the headings of the answers' grid. The answer rows themselves
// are made by ShowColumns, since their number depends on the quiz and can change later.
QWidget* QuizSettingsForm::MakeColumnsGroup() {
    columnsGroup_ = new QGroupBox(QStringLiteral("Colonnes demandées"), this);
    columnsGroup_->setObjectName(QStringLiteral("columns"));
    auto* layout = new QVBoxLayout(columnsGroup_);
    auto* form = new QFormLayout;
    question_ = new QComboBox(columnsGroup_);
    question_->setObjectName(QStringLiteral("columns.0"));
    form->addRow(QStringLiteral("Colonne de la &question :"), question_);
    layout->addLayout(form);
    connect(question_, &QComboBox::activated, this,
            [this](int index) { QuestionChosen(question_->itemData(index).toInt()); });
    answersGrid_ = new QGridLayout;
    answersGrid_->addWidget(new QLabel(QStringLiteral("Réponses"), columnsGroup_), 0, 0);
    answersGrid_->addWidget(new QLabel(QStringLiteral("Libellés (mode 2)"), columnsGroup_), 0, 1);
    layout->addLayout(answersGrid_);
    // Both keys lead to the whole group. FieldOf comes back to them when a numbered key such as
    // "columns.9" matches no row.
    fields_["columns"] = columnsGroup_;
    fields_["labels"] = columnsGroup_;
    return columnsGroup_;
}

QWidget* QuizSettingsForm::MakePromptGroup() {
    QFormLayout* form = nullptr;
    std::tie(promptGroup_, form) = Group(QStringLiteral("Invite"), QStringLiteral("prompt"), this);
    // Builds a text line bound to one member of the prompt. The key serves as the object's name
    // and as the entry in fields_, so a fault reported under it finds this line.
    const auto text = [&](const char* key, const QString& label, const QString& what,
                          std::string SourcePrompt::*member) {
        auto* line =
            new SettingTextLine(QString::fromLatin1(key), StoredTextMaxChars, promptGroup_);
        form->addRow(label, line);
        line->Name(what);
        connect(line->edit, &QLineEdit::editingFinished, this, [this, line, what, member] {
            Edit(what, [&](QuizSource& s) {
                // A quiz without a prompt is edited as one with three empty texts, so the first
                // text typed creates it.
                SourcePrompt prompt = s.prompt.value_or(SourcePrompt{});
                const auto typed = Utf8(line->edit->text());
                if (prompt.*member == typed)
                    return false;
                prompt.*member = typed;
                // Three empty texts are no prompt: the index file's empty ones are shown.
                const bool empty =
                    prompt.prefix1.empty() && prompt.prefix2.empty() && prompt.suffix.empty();
                // If the quiz has only prefix1, "Que", and it is erased, the three texts are empty
                // and the prompt becomes absent again, not a prompt of empty texts.
                s.prompt = empty ? std::nullopt : std::optional<SourcePrompt>(prompt);
                return true;
            });
        });
        fields_[key] = line->edit;
        return line;
    };
    prefix1_ = text("prompt.prefix1", QStringLiteral("&Début :"),
                    QStringLiteral("Début de l'invite"), &SourcePrompt::prefix1);
    prefix2_ = text("prompt.prefix2", QStringLiteral("&Suite :"),
                    QStringLiteral("Suite de l'invite"), &SourcePrompt::prefix2);
    suffix_ = text("prompt.suffix", QStringLiteral("&Fin (après la question) :"),
                   QStringLiteral("Fin de l'invite"), &SourcePrompt::suffix);
    promptLines_ = SpinBox(QStringLiteral("prompt_lines"), 1, 255, promptGroup_);
    form->addRow(QStringLiteral("&Lignes de l'invite :"), promptLines_);
    // The handler uses lineBreak_, which is created further down. It runs on a change of value,
    // and none happens before the group is complete.
    connect(promptLines_, &QSpinBox::valueChanged, this, [this](int value) {
        Edit(QStringLiteral("Lignes de l'invite"), [&](QuizSource& s) {
            const auto lines = static_cast<std::uint8_t>(value);
            if (s.promptLines == lines)
                return false;
            s.promptLines = lines;
            // A prompt of one line has no break to mark: the character would be refused.
            if (lines == 1)
                s.lineBreak.reset();
            return true;
        });
        // Done outside Edit so that it also runs while settings are being shown, and reads
        // settings_, which by then holds the accepted number of lines. Going from 3 lines to 1
        // empties and disables the field, because the edit has just dropped the mark.
        lineBreak_->setEnabled(settings_.promptLines > 1);
        lineBreak_->setText(settings_.lineBreak ? QString(QChar(*settings_.lineBreak)) : QString());
    });
    lineBreak_ = new QLineEdit(promptGroup_);
    lineBreak_->setObjectName(QStringLiteral("line_break"));
    lineBreak_->setMaxLength(1);
    // Accepts one character from '!' to '~', so a space or an accented letter cannot be typed. The
    // cast to char below relies on this range.
    lineBreak_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[!-~]")), lineBreak_));
    lineBreak_->setToolTip(
        QStringLiteral("Un caractère ASCII visible, qui marque la fin de chaque ligne"));
    form->addRow(QStringLiteral("Caractère de &saut de ligne :"), lineBreak_);
    connect(lineBreak_, &QLineEdit::editingFinished, this, [this] {
        Edit(QStringLiteral("Saut de ligne"), [&](QuizSource& s) {
            const QString typed = lineBreak_->text();
            if (typed.isEmpty())
                return s.lineBreak.has_value() && (s.lineBreak.reset(), true);
            const char mark = static_cast<char>(typed[0].unicode());
            if (s.lineBreak == mark)
                return false;
            s.lineBreak = mark;
            return true;
        });
    });
    fields_["prompt"] = promptGroup_;
    fields_["prompt_lines"] = promptLines_;
    fields_["line_break"] = lineBreak_;
    return promptGroup_;
}

QWidget* QuizSettingsForm::MakeInfoGroup() {
    QFormLayout* form = nullptr;
    std::tie(infoGroup_, form) =
        Group(QStringLiteral("Informations"), QStringLiteral("info"), this);
    // Keys count from 0 and labels from 1: "info.0" is the field labelled "Ligne 1". The handler
    // captures `i` by value, since the loop variable is gone when it runs.
    for (std::size_t i = 0; i < info_.size(); ++i) {
        const auto key = "info." + std::to_string(i);
        auto* line = new SettingTextLine(Text(key), StoredTextMaxChars, infoGroup_);
        info_[i] = line;
        form->addRow(QStringLiteral("Ligne &%1 :").arg(i + 1), line);
        line->Name(QStringLiteral("Information %1").arg(i + 1));
        connect(line->edit, &QLineEdit::editingFinished, this, [this, i, line] {
            Edit(QStringLiteral("Information %1").arg(i + 1), [&](QuizSource& s) {
                const auto text = Utf8(line->edit->text());
                return Assign(s.info[i], text);
            });
        });
        fields_[key] = line->edit;
    }
    fields_["info"] = infoGroup_;
    return infoGroup_;
}

QWidget* QuizSettingsForm::MakeRankingGroup() {
    QFormLayout* form = nullptr;
    std::tie(rankingGroup_, form) =
        Group(QStringLiteral("Classement"), QStringLiteral("ranking"), this);
    rankingLength_ = SpinBox(QStringLiteral("ranking.length"), 0, RankingLengthMax, rankingGroup_);
    form->addRow(QStringLiteral("&Longueur de la liste :"), rankingLength_);
    // Shortening the list from 5 to 3 with five entries drops the last two. Lengthening it adds no
    // entries: ShowRanking draws blank rows for the places without one.
    connect(rankingLength_, &QSpinBox::valueChanged, this, [this](int value) {
        Edit(QStringLiteral("Longueur du classement"), [&](QuizSource& s) {
            const auto length = static_cast<std::int16_t>(value);
            if (s.rankingLength == length)
                return false;
            s.rankingLength = length;
            // The entries past the end would be refused.
            if (s.rankingEntries.size() > static_cast<std::size_t>(length))
                s.rankingEntries.resize(static_cast<std::size_t>(length));
            return true;
        });
        // Outside Edit, so the table gets its number of rows even when the value came from
        // ShowSettings and Edit did nothing.
        ShowRanking();
    });
    rankingEntries_ = new QTableWidget(0, RankingColumns, rankingGroup_);
    rankingEntries_->setObjectName(QStringLiteral("ranking.entries"));
    rankingEntries_->setHorizontalHeaderLabels(
        {QStringLiteral("Nom"), QStringLiteral("Niveau"), QStringLiteral("Score")});
    rankingEntries_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    rankingEntries_->setItemDelegate(new RankingCellDelegate(rankingEntries_));
    rankingEntries_->setToolTip(
        QStringLiteral("Les noms de départ de la liste, %1 caractères au plus")
            .arg(RankingNameMaxChars));
    rankingEntries_->setMinimumHeight(160);
    form->addRow(QStringLiteral("Noms de &départ :"), rankingEntries_);
    // itemChanged is sent for a change of any of the cell's data, its color and tooltip included.
    // Code that fills or marks cells therefore blocks the table's signals.
    connect(rankingEntries_, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { RankingCellEdited(item->row(), item->column()); });
    fields_["ranking"] = rankingGroup_;
    fields_["ranking.length"] = rankingLength_;
    fields_["ranking.entries"] = rankingEntries_;
    return rankingGroup_;
}

QWidget* QuizSettingsForm::MakeDisplayGroup() {
    QFormLayout* form = nullptr;
    std::tie(displayGroup_, form) =
        Group(QStringLiteral("Affichage"), QStringLiteral("display"), this);
    fontFace_ = new QFontComboBox(displayGroup_);
    fontFace_->setObjectName(QStringLiteral("display.font.face"));
    fontFace_->setEditable(true);
    fontFace_->lineEdit()->setMaxLength(static_cast<int>(LogFontFaceMax));
    fontFace_->setToolTip(QStringLiteral("%1 caractères au plus").arg(LogFontFaceMax));
    // Shared by two signals: a name typed in the field and one picked from the list. When both
    // come for one choice, the second finds the same name and emits nothing.
    const auto faceEdited = [this] {
        Edit(QStringLiteral("Police"), [&](QuizSource& s) {
            const auto face = Utf8(fontFace_->currentText());
            return Assign(s.display.font.lfFaceName, face);
        });
    };
    connect(fontFace_->lineEdit(), &QLineEdit::editingFinished, this, faceEdited);
    connect(fontFace_, &QComboBox::activated, this, faceEdited);
    fontChoice_ = new QPushButton(QStringLiteral("&Choisir…"), displayGroup_);
    fontChoice_->setObjectName(QStringLiteral("display.font.choice"));
    connect(fontChoice_, &QPushButton::clicked, this, [this] { ChooseFont(); });
    auto* faceRow = new QHBoxLayout;
    faceRow->addWidget(fontFace_, 1);
    faceRow->addWidget(fontChoice_);
    // A form row whose field is a layout gets no buddy by itself, so the label is made by hand to
    // let its shortcut reach the list of fonts.
    auto* faceLabel = new QLabel(QStringLiteral("&Police :"), displayGroup_);
    faceLabel->setBuddy(fontFace_);
    form->addRow(faceLabel, faceRow);
    fontSize_ = SpinBox(QStringLiteral("display.font.height"), 0, 999, displayGroup_);
    // This text is shown in place of the number at the box's minimum, so a height of 0 reads as
    // the default.
    fontSize_->setSpecialValueText(QStringLiteral("Par défaut"));
    fontSize_->setSuffix(QStringLiteral(" pixels"));
    form->addRow(QStringLiteral("&Taille :"), fontSize_);
    connect(fontSize_, &QSpinBox::valueChanged, this, [this](int value) {
        Edit(QStringLiteral("Taille de la police"), [&](QuizSource& s) {
            // A negative height is the characters' own height in pixels, as a font dialog sets.
            const auto height = static_cast<std::int16_t>(-value);
            // Compares sizes without their sign, since the box shows no sign. A stored height of
            // 16 shown as 16 stays positive; choosing 18 then stores -18.
            const int shown = std::abs(static_cast<int>(s.display.font.lfHeight));
            return shown != value && (s.display.font.lfHeight = height, true);
        });
    });
    // Works as the spin box helper of the quiz group does, but on the members of the source's
    // display block.
    const auto dimension = [&](const QString& key, const QString& label, int min, int max,
                               const QString& what, std::int16_t ConfigurationBlock::*member) {
        auto* box = SpinBox(key, min, max, displayGroup_);
        box->setSuffix(QStringLiteral(" pixels"));
        form->addRow(label, box);
        connect(box, &QSpinBox::valueChanged, this, [this, what, member](int value) {
            Edit(what, [&](QuizSource& s) {
                const auto v = static_cast<std::int16_t>(value);
                return Assign(s.display.*member, v);
            });
        });
        return box;
    };
    horizontal_ = dimension(QStringLiteral("display.horizontal"),
                            QStringLiteral("Dimension &horizontale :"), HorizontalDimensionMin,
                            HorizontalDimensionMax, QStringLiteral("Dimension horizontale"),
                            &ConfigurationBlock::horizontalDimension);
    vertical_ =
        dimension(QStringLiteral("display.vertical"), QStringLiteral("Dimension &verticale :"),
                  VerticalDimensionMin, VerticalDimensionMax, QStringLiteral("Dimension verticale"),
                  &ConfigurationBlock::verticalDimension);
    sound_ = new QCheckBox(QStringLiteral("&Son"), displayGroup_);
    sound_->setObjectName(QStringLiteral("display.sound"));
    form->addRow(sound_);
    // clicked comes from the user and not from setChecked, so showing a quiz never gets here.
    connect(sound_, &QCheckBox::clicked, this, [this](bool on) {
        Edit(QStringLiteral("Son"), [&](QuizSource& s) {
            // Compared as on or off, so a nonzero value other than 1 is left as it is until the
            // box is really switched.
            if ((s.display.soundOn != 0) == on)
                return false;
            s.display.soundOn = on ? 1 : 0;
            return true;
        });
    });
    fields_["display"] = displayGroup_;
    // The font as a whole has no field of its own, so a fault on it, or on a part without a field
    // such as its weight, lands on the face.
    fields_["display.font"] = fontFace_;
    fields_["display.font.face"] = fontFace_;
    fields_["display.font.height"] = fontSize_;
    fields_["display.horizontal"] = horizontal_;
    fields_["display.vertical"] = vertical_;
    fields_["display.sound"] = sound_;
    return displayGroup_;
}

// Replaces what the form shows without emitting SettingsEdited. The former value of showing_ is
// put back at the end, not simply false, because the functions called here raise and restore the
// flag too.
void QuizSettingsForm::ShowSettings(const QuizSource& source) {
    const bool wasShowing = showing_;
    showing_ = true;
    // Set before any widget is touched: handlers fired by the calls below, such as those of the
    // prompt's lines and the ranking's length, read settings_.
    settings_ = SettingsOf(source);
    // Keeps the labels the quiz comes with, so that leaving display mode 2 and returning gives
    // them back.
    RememberLabels();
    const QuizSource& s = settings_;
    // The title's limit depends on infoInQuiz, so it is set before the text for the count beside
    // it to be right.
    title_->SetLimit(static_cast<int>(s.infoInQuiz ? StoredTextMaxChars : IndexTitleMax));
    title_->ShowText(Text(s.title));
    // findData gives -1 for a mode not in the list; the first one is then shown, while settings_
    // keeps the quiz's own value.
    displayMode_->setCurrentIndex(std::max(0, displayMode_->findData(int{s.displayMode})));
    questionsPerCycle_->setValue(s.questionsPerCycle);
    minRightAnswers_->setValue(s.minRightAnswers);
    initialLevel_->setValue(s.initialLevel);
    const SourcePrompt prompt = s.prompt.value_or(SourcePrompt{});
    prefix1_->ShowText(Text(prompt.prefix1));
    prefix2_->ShowText(Text(prompt.prefix2));
    suffix_->ShowText(Text(prompt.suffix));
    promptLines_->setValue(s.promptLines);
    lineBreak_->setText(s.lineBreak ? QString(QChar(*s.lineBreak)) : QString());
    // Must follow promptLines_->setValue, whose handler may have disabled the field. A mark
    // present with a one-line prompt keeps it enabled, so what is there can be edited.
    lineBreak_->setEnabled(s.promptLines > 1 || s.lineBreak);
    for (std::size_t i = 0; i < info_.size(); ++i)
        info_[i]->ShowText(Text(s.info[i]));
    rankingLength_->setValue(s.rankingLength);
    horizontal_->setValue(s.display.horizontalDimension);
    vertical_->setValue(s.display.verticalDimension);
    sound_->setChecked(s.display.soundOn != 0);
    ShowFont();
    ShowColumns();
    ShowRanking();
    showing_ = wasShowing;
}

// Takes the number of fields the items have. The number of rows can end up higher, since
// FieldCount adds the columns the settings name.
void QuizSettingsForm::SetFieldCount(int count) {
    fieldCount_ = count;
    ShowColumns();
}

// At least 2, for a question and an answer, and never below a column in use: with a count of 3 and
// columns {1, 5} it gives 5, so each asked column has its row.
int QuizSettingsForm::FieldCount() const {
    int count = std::max(fieldCount_, 2);
    for (const auto column : settings_.columns)
        count = std::max(count, static_cast<int>(column));
    return count;
}

void QuizSettingsForm::ShowFont() {
    const bool wasShowing = showing_;
    showing_ = true;
    const LogFont& font = settings_.display.font;
    fontFace_->setCurrentFont(QFont(Text(font.lfFaceName)));
    // The face as the quiz names it, installed here or not.
    fontFace_->setEditText(Text(font.lfFaceName));
    // The sign is dropped here; the box's handler compares in the same way, so showing a height
    // cannot change it.
    fontSize_->setValue(std::abs(static_cast<int>(font.lfHeight)));
    showing_ = wasShowing;
}

// The first column is the question and has no label, so labels[i] belongs to columns[i + 1]. With
// columns {2, 1, 3} and labels {"A", "B"}, field 1 remembers "A" and field 3 "B". The loop stops
// at the shorter list when the two do not match.
void QuizSettingsForm::RememberLabels() {
    const QuizSource& s = settings_;
    if (s.displayMode != 2)
        return;
    for (std::size_t i = 0; i < s.labels.size() && i + 1 < s.columns.size(); ++i)
        rememberedLabels_[s.columns[i + 1]] = s.labels[i];
}

// The remembered label of a field, or a made one: "Colonne 3 :" for field 3. ShowColumns shows it
// for columns not labelled now, and the edits use it when a column needs a label.
std::string QuizSettingsForm::LabelFor(int field) const {
    const auto found = rememberedLabels_.find(field);
    return found != rememberedLabels_.end() ? found->second
                                            : "Colonne " + std::to_string(field) + " :";
}

// Redraws the question's list and the answer rows from settings_. The handlers of these widgets
// call it after Edit even when the change was refused, which puts a widget Qt has already switched
// back in line with the settings.
void QuizSettingsForm::ShowColumns() {
    const bool wasShowing = showing_;
    showing_ = true;
    const QuizSource& s = settings_;
    // A column once offered stays offered, so that the one just unchecked can be checked again.
    fieldCount_ = FieldCount();
    const int count = fieldCount_;
    question_->clear();
    for (int field = 1; field <= count; ++field)
        question_->addItem(QStringLiteral("Colonne %1").arg(field), field);
    // 0 stands for no question, as fields count from 1. findData then gives -1 and the first entry
    // is shown.
    const int question = s.columns.empty() ? 0 : s.columns.front();
    question_->setCurrentIndex(std::max(0, question_->findData(question)));

    // Rows are rebuilt only when their number changes. This matters because AnswerToggled calls
    // this function from inside a check box's own signal: the count is the same then, so the box
    // still sending is not deleted.
    if (static_cast<int>(answerRows_.size()) != count) {
        for (auto& row : answerRows_) {
            delete row.asked;
            delete row.label;
        }
        answerRows_.clear();
        for (int field = 1; field <= count; ++field) {
            AnswerRow row;
            row.field = field;
            row.asked = new QCheckBox(QStringLiteral("Colonne %1").arg(field), columnsGroup_);
            row.asked->setObjectName(QStringLiteral("asked.%1").arg(field));
            row.label = new SettingTextLine(QStringLiteral("label.%1").arg(field),
                                            StoredTextMaxChars, columnsGroup_);
            row.label->Name(QStringLiteral("Libellé de la colonne %1").arg(field));
            // Row 0 of the grid holds the headings, so field 1 goes to row 1 with no shift.
            answersGrid_->addWidget(row.asked, field, 0);
            answersGrid_->addWidget(row.label, field, 1);
            connect(row.asked, &QCheckBox::clicked, this,
                    [this, field](bool on) { AnswerToggled(field, on); });
            // Captures the field and not `row`, a local that is copied into answerRows_. Field 1
            // is at index 0, and the row is looked up when the signal comes.
            connect(row.label->edit, &QLineEdit::editingFinished, this, [this, field] {
                LabelEdited(field,
                            answerRows_[static_cast<std::size_t>(field - 1)].label->edit->text());
            });
            answerRows_.push_back(row);
        }
    }
    const auto answers = s.columns.size() > 1 ? s.columns.size() - 1 : 0;
    for (auto& row : answerRows_) {
        // The search skips the question, so a column counts as asked only as an answer. On an
        // empty list it starts and ends at the same place and finds nothing.
        const auto at =
            std::find(s.columns.begin() + (s.columns.empty() ? 0 : 1), s.columns.end(), row.field);
        const bool asked = at != s.columns.end();
        // The place among the answers, which is also the label's index: in columns {2, 1, 3},
        // field 3 is at index 2, so its position is 1. It has a meaning only when `asked` is true,
        // which `labelled` tests first.
        const auto position = static_cast<std::size_t>(at - s.columns.begin()) - 1;
        const bool isQuestion = row.field == question;
        row.asked->setText(isQuestion ? QStringLiteral("Colonne %1 (la question)").arg(row.field)
                                      : QStringLiteral("Colonne %1").arg(row.field));
        row.asked->setChecked(asked);
        // The last answer column stays: a quiz asks one at least.
        row.asked->setEnabled(!isQuestion && !(asked && answers == 1));
        const bool labelled = asked && s.displayMode == 2 && position < s.labels.size();
        // An answer without a label in use still shows, greyed, the one LabelFor would give it.
        // The question's row is hidden and its text left empty.
        row.label->ShowText(labelled     ? Text(s.labels[position])
                            : isQuestion ? QString()
                                         : Text(LabelFor(row.field)));
        row.label->setEnabled(labelled);
        row.label->setVisible(!isQuestion);
    }
    showing_ = wasShowing;
}

// Adds or removes one answer column and keeps the labels in step. With columns {1, 2, 4}, checking
// 3 finds 4 as the first greater one, at position 1 among the answers: the columns become {1, 2,
// 3, 4} and the new label goes in at index 1.
void QuizSettingsForm::AnswerToggled(int field, bool asked) {
    Edit(QStringLiteral("Colonnes demandées"), [&](QuizSource& s) {
        if (s.columns.empty())
            return false;
        const auto first = s.columns.begin() + 1;
        const auto at = std::find(first, s.columns.end(), field);
        // Labels are moved only when there is exactly one for each answer. Otherwise a position
        // among the columns would not be a valid or matching index in the labels.
        const bool labelled = s.displayMode == 2 && s.labels.size() + 1 == s.columns.size();
        // Refuses a state the column already has, and the removal of the last answer: two columns
        // are the question and one answer.
        if (asked == (at != s.columns.end()) || (!asked && s.columns.size() <= 2))
            return false;
        if (asked) {
            // A column asked again takes its place in the fields' order.
            const auto before = std::find_if(
                first, s.columns.end(), [&](std::int8_t c) { return static_cast<int>(c) > field; });
            // Positions are worked out before the list changes, since inserting or erasing makes
            // the iterators invalid.
            const auto position = static_cast<std::size_t>(before - first);
            s.columns.insert(before, static_cast<std::int8_t>(field));
            if (labelled)
                s.labels.insert(s.labels.begin() + static_cast<std::ptrdiff_t>(position),
                                LabelFor(field));
        } else {
            const auto position = static_cast<std::size_t>(at - first);
            s.columns.erase(at);
            if (labelled) {
                // Saved before it is erased, so that checking the column again brings its own
                // label back.
                rememberedLabels_[field] = s.labels[position];
                s.labels.erase(s.labels.begin() + static_cast<std::ptrdiff_t>(position));
            }
        }
        return true;
    });
    ShowColumns();
}

// With columns {1, 2, 3}, choosing 3 gives {3, 2, 1}: the two trade places and the number of
// answers stays. With {1, 2}, choosing 3 gives {3, 2}, and column 1 is no longer asked.
void QuizSettingsForm::QuestionChosen(int field) {
    Edit(QStringLiteral("Colonne de la question"), [&](QuizSource& s) {
        if (s.columns.empty() || s.columns.front() == field)
            return false;
        // An answer column made the question gives its place to the old question.
        const auto at = std::find(s.columns.begin() + 1, s.columns.end(), field);
        if (at != s.columns.end())
            *at = s.columns.front();
        s.columns.front() = static_cast<std::int8_t>(field);
        return true;
    });
    ShowColumns();
}

// Called when a row's label is finished. Unlike the other column edits it redraws nothing, since
// the field already shows the text.
void QuizSettingsForm::LabelEdited(int field, const QString& text) {
    Edit(QStringLiteral("Libellé de la colonne %1").arg(field), [&](QuizSource& s) {
        const auto at =
            std::find(s.columns.begin() + (s.columns.empty() ? 0 : 1), s.columns.end(), field);
        const auto position = static_cast<std::size_t>(at - s.columns.begin()) - 1;
        const auto label = Utf8(text);
        // The order of the tests matters: a field not found is refused before `position` is used,
        // and the index is checked before the label is read.
        if (at == s.columns.end() || s.displayMode != 2 || position >= s.labels.size() ||
            s.labels[position] == label) {
            return false;
        }
        s.labels[position] = label;
        rememberedLabels_[field] = label;
        return true;
    });
}

void QuizSettingsForm::DisplayModeChosen(int mode) {
    Edit(QStringLiteral("Mode d'affichage"), [&](QuizSource& s) {
        if (s.displayMode == mode)
            return false;
        // Display mode 1 shows no labels and mode 2 needs one an answer column: they are put
        // away and given back with the mode.
        RememberLabels();
        s.displayMode = static_cast<std::int8_t>(mode);
        s.labels.clear();
        if (mode == 2) {
            // Starts at 1 to skip the question. With columns {1, 2, 3} and nothing remembered, the
            // labels become "Colonne 2 :" and "Colonne 3 :".
            for (std::size_t i = 1; i < s.columns.size(); ++i)
                s.labels.push_back(LabelFor(s.columns[i]));
        }
        return true;
    });
    ShowColumns();
}

// Gives the table one row for each place in the list, whether the quiz has an entry for it or not;
// missing ones are drawn as default entries. A negative length gives no rows.
void QuizSettingsForm::ShowRanking() {
    const bool wasShowing = showing_;
    showing_ = true;
    // Setting a cell sends itemChanged. The blocker stops it at its source, and showing_ covers
    // the same case in RankingCellEdited.
    const QSignalBlocker blocker(rankingEntries_);
    const QuizSource& s = settings_;
    const int rows = std::max<int>(s.rankingLength, 0);
    rankingEntries_->setRowCount(rows);
    for (int r = 0; r < rows; ++r) {
        const auto n = static_cast<std::size_t>(r);
        const SourceRankingEntry entry =
            n < s.rankingEntries.size() ? s.rankingEntries[n] : SourceRankingEntry{};
        for (int c = 0; c < RankingColumns; ++c) {
            if (!rankingEntries_->item(r, c))
                rankingEntries_->setItem(r, c, new QTableWidgetItem);
        }
        rankingEntries_->item(r, 0)->setText(Text(entry.name));
        // Stored as an int in the edit role, so the delegate's spin box opens on it and
        // RankingCellEdited reads a number back.
        rankingEntries_->item(r, 1)->setData(Qt::EditRole, int{entry.level});
        rankingEntries_->item(r, 2)->setData(Qt::EditRole, int{entry.score});
    }
    showing_ = wasShowing;
}

// Brings one edited cell into the entries. Rows outside the list are ignored, and the table is not
// redrawn, as it already holds what was typed.
void QuizSettingsForm::RankingCellEdited(int row, int column) {
    if (showing_ || row < 0 || row >= settings_.rankingLength)
        return;
    const QTableWidgetItem* item = rankingEntries_->item(row, column);
    if (!item)
        return;
    Edit(QStringLiteral("Classement, ligne %1").arg(row + 1), [&](QuizSource& s) {
        const auto n = static_cast<std::size_t>(row);
        SourceRankingEntry entry =
            n < s.rankingEntries.size() ? s.rankingEntries[n] : SourceRankingEntry{};
        const SourceRankingEntry before = entry;
        if (column == 0) {
            entry.name = Utf8(item->text());
        } else {
            // Clamped before the cast, so a number out of range stops at the 16-bit limit instead
            // of wrapping: 40000 becomes 32767.
            const auto value = static_cast<std::int16_t>(
                std::clamp(item->data(Qt::EditRole).toInt(), INT16_MIN, INT16_MAX));
            (column == 1 ? entry.level : entry.score) = value;
        }
        if (Same(entry, before))
            return false;
        // Entries are kept without gaps: with one entry, filling the fourth row (n = 3) makes
        // four, the second and third blank. Emptying that row again trims the list back to one.
        if (n >= s.rankingEntries.size())
            s.rankingEntries.resize(n + 1);
        s.rankingEntries[n] = entry;
        // Empty entries at the end are the ones a list gets anyway.
        while (!s.rankingEntries.empty() && Same(s.rankingEntries.back(), SourceRankingEntry{}))
            s.rankingEntries.pop_back();
        return true;
    });
}

// Without platform services, or when the dialog returns no font, the settings stay as they are.
void QuizSettingsForm::ChooseFont() {
    if (!Platform)
        return;
    const LogFont shown = settings_.display.font;
    // The font dialog speaks Windows-1252, as every desktop service does.
    LogFont initial = shown;
    // settings_ keeps the face in UTF-8, so it is converted for the dialog and, if another is
    // chosen, converted back.
    initial.lfFaceName = FromQString(Text(shown.lfFaceName));
    auto chosen = Platform->FontDialog("Police", initial);
    if (!chosen)
        return;
    // The same face in the dialog's encoding means it was not changed, and the quiz's own name is
    // kept: a character Windows-1252 lacks would not survive the trip there and back.
    chosen->lfFaceName = chosen->lfFaceName == initial.lfFaceName ? shown.lfFaceName
                                                                  : AnsiToUtf8(chosen->lfFaceName);
    Edit(QStringLiteral("Police"), [&](QuizSource& s) { return Assign(s.display.font, *chosen); });
    // Brings the face and size fields up to date, as the choice did not go through them.
    ShowFont();
}

// Finds the widget for a key by trying it whole, then without its last part, until one fits.
// "info.9" has no field of its own, so the second turn looks up "info" and gives the group. A key
// whose last remaining part is unknown gives null.
QWidget* QuizSettingsForm::FieldOf(const std::string& key) const {
    std::string_view k = key;
    for (;;) {
        const auto numbered = [&](std::string_view prefix) -> std::optional<std::size_t> {
            return k.starts_with(prefix) ? Number(k.substr(prefix.size())) : std::nullopt;
        };
        // Goes from a place in the columns to the check box of the field there. With columns {1,
        // 2, 4}, place 2 is field 4, held in answerRows_[3]. A field with no row gives null.
        const auto rowOf = [&](std::size_t column) -> QWidget* {
            if (column >= settings_.columns.size())
                return nullptr;
            const auto field = static_cast<std::size_t>(settings_.columns[column]);
            return field >= 1 && field <= answerRows_.size() ? answerRows_[field - 1].asked
                                                             : nullptr;
        };
        if (const auto n = numbered("columns.")) {
            // Place 0 is the question, which has a list instead of a check box. When no widget is
            // found, the key goes on to fields_ and is then shortened to "columns".
            if (QWidget* widget = *n == 0 ? question_ : rowOf(*n))
                return widget;
        } else if (const auto l = numbered("labels.")) {
            // Labels begin after the question, so "labels.1" belongs to the column at place 2. The
            // row is recognized by its check box, and its text field is returned.
            if (const QWidget* asked = rowOf(*l + 1)) {
                for (const auto& row : answerRows_) {
                    if (row.asked == asked)
                        return row.label->edit;
                }
            }
        }
        if (const auto found = fields_.find(k); found != fields_.end())
            return found->second;
        const auto dot = k.rfind('.');
        if (dot == std::string_view::npos)
            return nullptr;
        k = k.substr(0, dot);
    }
}

// The first mark on a widget saves its tooltip and description for ClearMarks. A later one adds
// its message and saves nothing, or the earlier message would be restored as if it were the
// field's own.
void QuizSettingsForm::MarkWidget(QWidget* widget, const QString& message) {
    auto mark = std::find_if(marks_.begin(), marks_.end(),
                             [&](const Mark& m) { return m.widget == widget; });
    if (mark == marks_.end()) {
        marks_.push_back({widget, widget->toolTip(), widget->accessibleDescription()});
        widget->setToolTip(message);
        widget->setAccessibleDescription(message);
    } else {
        // Two checks on one field: both messages.
        widget->setToolTip(widget->toolTip() + QLatin1Char('\n') + message);
        widget->setAccessibleDescription(widget->toolTip());
    }
    // The style sheet selects on this property, but Qt does not look at it again when it changes;
    // unpolish and polish make the new look apply.
    widget->setProperty("settingMarked", true);
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

// A fault in a ranking entry is shown twice: on its cell, if the table has that row, and on the
// table, which FieldOf reaches by shortening "ranking.entries.2.name" to "ranking.entries". A key
// that leads to no widget marks nothing.
void QuizSettingsForm::MarkSetting(const std::string& key, const QString& message) {
    if (const auto cell = RankingCellOf(key); cell && cell->row < rankingEntries_->rowCount()) {
        if (QTableWidgetItem* item = rankingEntries_->item(cell->row, cell->column)) {
            // Coloring the cell would send itemChanged and be taken for an edit of the entry.
            const QSignalBlocker blocker(rankingEntries_);
            // Tested before the tooltip is replaced, so that the one saved is the cell's own and
            // further messages are added below the first.
            const bool marked = std::any_of(
                cellMarks_.begin(), cellMarks_.end(),
                [&](const CellMark& m) { return m.row == cell->row && m.column == cell->column; });
            if (!marked)
                cellMarks_.push_back({cell->row, cell->column, item->toolTip()});
            const QString text = marked ? item->toolTip() + QLatin1Char('\n') + message : message;
            item->setBackground(QColor(0xff, 0xe0, 0xe0));
            item->setToolTip(text);
            item->setData(Qt::AccessibleDescriptionRole, text);
        }
    }
    if (QWidget* widget = FieldOf(key))
        MarkWidget(widget, message);
}

// Undoes what MarkSetting did, on widgets and then on cells. Both lists are emptied, so the next
// mark on a field saves its texts afresh.
void QuizSettingsForm::ClearMarks() {
    for (const auto& mark : marks_) {
        QWidget* widget = mark.widget;
        if (!widget)
            continue;
        widget->setToolTip(mark.toolTip);
        widget->setAccessibleDescription(mark.description);
        widget->setProperty("settingMarked", false);
        widget->style()->unpolish(widget);
        widget->style()->polish(widget);
        widget->update();
    }
    marks_.clear();
    const QSignalBlocker blocker(rankingEntries_);
    for (const auto& cell : cellMarks_) {
        // A cell is found again by its row and column. If the list has been shortened since, there
        // is no item and nothing to restore.
        if (QTableWidgetItem* item = rankingEntries_->item(cell.row, cell.column)) {
            // An empty value removes the color, so the cell takes the table's usual background
            // again.
            item->setData(Qt::BackgroundRole, QVariant());
            item->setToolTip(cell.toolTip);
            item->setData(Qt::AccessibleDescriptionRole, QVariant());
        }
    }
    cellMarks_.clear();
}

}  // namespace ardevo
