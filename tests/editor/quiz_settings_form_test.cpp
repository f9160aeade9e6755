/*
 * Checks the settings form against a quiz source both ways: what the form shows for a source, and
 * what source it sends with its SettingsEdited signal when a widget is worked. Widgets are found
 * by object name, and two sources are compared as one text, which leaves out items and paths. A
 * table of edits, each with the signal expected of it, runs through a single parameterized test.
 * Further tests mark settings by key and take the marks off again, and the last one checks without
 * a form that applied settings leave a quiz its items and paths.
 */
#include "editor/quiz_settings_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <functional>
#include <sstream>

#include "editor/quiz_settings.h"
#include "engine/program_state.h"
#include "tests/support/fake_platform.h"
#include "tests/support/pictures.h"

// Failures show the text, not its code units.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace ardevo {
namespace {

using testing::FakePlatform;

// Every setting of a source in one text, so that a failure shows what differs.
std::string Describe(const QuizSource& s) {
    // Items and paths are not in the text, so tests that care about them check them apart.
    std::ostringstream out;
    out << "version " << static_cast<int>(s.version) << ", format " << static_cast<int>(s.format)
        << "\ntitle [" << s.title << "]\nmode " << int{s.displayMode} << "\ncolumns";
    // int{} prints a number even where a type is one byte wide and would be streamed as a
    // character.
    for (const auto c : s.columns)
        out << " " << int{c};
    out << "\nlabels";
    for (const auto& l : s.labels)
        out << " [" << l << "]";
    out << "\ninitial " << s.initialLevel << ", per cycle " << s.questionsPerCycle << ", right "
        << s.minRightAnswers << "\nprompt lines " << int{s.promptLines} << ", break "
        << (s.lineBreak ? std::string(1, *s.lineBreak) : "none") << "\ninfo";
    for (const auto& i : s.info)
        out << " [" << i << "]";
    out << " in quiz " << s.infoInQuiz << "\nprompt ";
    // A prompt of three empty parts gives [][][] and no prompt gives "none", so the two do not
    // pass for each other.
    if (s.prompt) {
        out << "[" << s.prompt->prefix1 << "][" << s.prompt->prefix2 << "][" << s.prompt->suffix
            << "]";
    } else {
        out << "none";
    }
    out << "\nranking " << s.rankingLength << " " << s.rankingDate.year << "-"
        << s.rankingDate.month << "-" << s.rankingDate.day;
    for (const auto& e : s.rankingEntries)
        out << " [" << e.name << " " << e.level << " " << e.score << "]";
    const LogFont& f = s.display.font;
    out << "\nfont [" << f.lfFaceName << "] " << f.lfHeight << " " << f.lfWeight << " "
        << int{f.lfItalic} << "\ndimensions " << s.display.horizontalDimension << " "
        << s.display.verticalDimension << ", sound " << s.display.soundOn;
    return out.str();
}

// A source in display mode 2 with the question in column 1 and answers in columns 2 and 3, hence
// two labels. Its single ranking entry out of five leaves rows to fill, and the three items stand
// at levels 1 to 3. The display settings are left at their defaults. The cases in kEdits state
// their results as changes to this source.
QuizSource Base() {
    QuizSource s;
    s.title = "Mots";
    s.displayMode = 2;
    s.columns = {1, 2, 3};
    s.labels = {"deutsch :", "español :"};
    s.questionsPerCycle = 10;
    s.minRightAnswers = 8;
    s.info = {"Mots", "", "", ""};
    s.prompt = SourcePrompt{"Traduis : ", "", ""};
    s.rankingLength = 5;
    s.rankingDate = {2026, 12, 25};
    s.rankingEntries = {{"Anne", 2, 30}};
    for (int i = 1; i <= 3; ++i) {
        SourceItem item;
        item.level = static_cast<std::int16_t>(i);
        item.fields = {"mot" + std::to_string(i), "Wort", "palabra"};
        s.items.push_back(item);
    }
    return s;
}

// Finds a widget by its object name and type. A wrong name is reported with the name, but EXPECT
// does not end the test, so null is returned to the caller.
template <typename W>
W* Field(QuizSettingsForm& form, const QString& name) {
    auto* widget = form.findChild<W*>(name);
    EXPECT_NE(widget, nullptr) << name.toStdString();
    return widget;
}

// As a person ends a text: typed over, then Enter.
void TypeLine(QuizSettingsForm& form, const QString& name, const QString& text) {
    auto* edit = Field<QLineEdit>(form, name);
    edit->setText(text);
    // setText() alone does not end an edit; Enter emits editingFinished.
    QTest::keyClick(edit, Qt::Key_Return);
}

void SetSpin(QuizSettingsForm& form, const QString& name, int value) {
    auto* box = Field<QSpinBox>(form, name);
    // setValue() emits valueChanged only for a new value, so the value given has to differ from
    // the one shown.
    box->setValue(value);
}

void RankingCell(QuizSettingsForm& form, int row, int column, const QVariant& value) {
    auto* table = Field<QTableWidget>(form, QStringLiteral("ranking.entries"));
    // Column 0 is the name, 1 the level and 2 the score. Setting the item's data makes the table
    // report a change, as typing into the cell does.
    table->item(row, column)->setData(Qt::EditRole, value);
}

// Points the global Platform at the fake for the length of a test. The forms are locals of the
// test bodies, so they are gone before TearDown() clears the pointer.
class QuizSettingsFormTest : public ::testing::Test {
protected:
    void SetUp() override { Platform = &platform; }
    void TearDown() override { Platform = nullptr; }

    FakePlatform platform;
};

TEST_F(QuizSettingsFormTest, ShowsEverySettingAndEmitsNothing) {
    QuizSettingsForm form;
    // Connected before the first ShowSettings(), so that a signal from merely showing a source
    // would be counted.
    QSignalSpy edited(&form, &QuizSettingsForm::SettingsEdited);
    QuizSource source = Base();
    source.promptLines = 2;
    source.lineBreak = '|';
    form.ShowSettings(source);
    EXPECT_EQ(edited.count(), 0);
    EXPECT_EQ(Describe(form.Settings()), Describe(source));
    // The form holds settings alone; the three items of the source shown are not in what it gives
    // back.
    EXPECT_TRUE(form.Settings().items.empty());

    EXPECT_EQ(Field<QLineEdit>(form, "title")->text(), "Mots");
    // The counter reads length/limit: the 4 characters of "Mots" out of 200.
    EXPECT_EQ(Field<QLabel>(form, "title.count")->text(), "4/200");
    EXPECT_EQ(Field<QComboBox>(form, "display_mode")->currentData().toInt(), 2);
    // columns.0 counts places in the column list, with 0 the question, while the asked and label
    // widgets go by the column number itself.
    EXPECT_EQ(Field<QComboBox>(form, "columns.0")->currentData().toInt(), 1);
    EXPECT_FALSE(Field<QCheckBox>(form, "asked.1")->isEnabled());  // the question
    EXPECT_TRUE(Field<QCheckBox>(form, "asked.2")->isChecked());
    EXPECT_TRUE(Field<QCheckBox>(form, "asked.3")->isChecked());
    EXPECT_EQ(Field<QLineEdit>(form, "label.2")->text(), "deutsch :");
    EXPECT_EQ(Field<QLineEdit>(form, "label.3")->text(), QStringLiteral("español :"));
    EXPECT_EQ(Field<QSpinBox>(form, "questions_per_cycle")->value(), 10);
    EXPECT_EQ(Field<QSpinBox>(form, "min_right_answers")->value(), 8);
    EXPECT_EQ(Field<QSpinBox>(form, "initial_level")->value(), 1);
    EXPECT_EQ(Field<QLineEdit>(form, "prompt.prefix1")->text(), "Traduis : ");
    EXPECT_EQ(Field<QSpinBox>(form, "prompt_lines")->value(), 2);
    EXPECT_EQ(Field<QLineEdit>(form, "line_break")->text(), "|");
    EXPECT_EQ(Field<QLineEdit>(form, "info.0")->text(), "Mots");
    EXPECT_EQ(Field<QSpinBox>(form, "ranking.length")->value(), 5);
    auto* table = Field<QTableWidget>(form, "ranking.entries");
    ASSERT_EQ(table->rowCount(), 5);
    EXPECT_EQ(table->item(0, 0)->text(), "Anne");
    EXPECT_EQ(table->item(0, 1)->data(Qt::EditRole).toInt(), 2);
    EXPECT_EQ(table->item(0, 2)->data(Qt::EditRole).toInt(), 30);
    EXPECT_EQ(table->item(1, 0)->text(), "");
    // Base() sets nothing of the display, so these are the defaults of QuizSource.
    EXPECT_EQ(Field<QFontComboBox>(form, "display.font.face")->currentText(), "DejaVu Sans");
    // Shown without its sign: a size of 20 entered here is stored as lfHeight -20.
    EXPECT_EQ(Field<QSpinBox>(form, "display.font.height")->value(), 13);
    EXPECT_EQ(Field<QSpinBox>(form, "display.horizontal")->value(), 8);
    EXPECT_EQ(Field<QSpinBox>(form, "display.vertical")->value(), 18);
    EXPECT_TRUE(Field<QCheckBox>(form, "display.sound")->isChecked());

    // The limits are the builder's: the index file's title is shorter than the quiz file's.
    source.infoInQuiz = false;
    form.ShowSettings(source);
    EXPECT_EQ(Field<QLineEdit>(form, "title")->maxLength(), 40);
    EXPECT_EQ(Field<QLabel>(form, "title.count")->text(), "4/40");
    EXPECT_EQ(Field<QLineEdit>(form, "prompt.prefix2")->maxLength(), 200);
    EXPECT_EQ(Field<QFontComboBox>(form, "display.font.face")->lineEdit()->maxLength(), 31);
    EXPECT_EQ(Field<QSpinBox>(form, "display.horizontal")->maximum(), 50);
    EXPECT_EQ(Field<QSpinBox>(form, "ranking.length")->maximum(), 400);
    // A text already past its limit is shown whole, for its mark to make sense.
    source.title = std::string(45, 'x');
    // QLineEdit cuts text to its maxLength, so with the limit of 40 left in force the last five
    // characters would be lost.
    form.ShowSettings(source);
    EXPECT_EQ(Field<QLineEdit>(form, "title")->text().size(), 45);
    EXPECT_EQ(Field<QLabel>(form, "title.count")->text(), "45/40");
    EXPECT_EQ(edited.count(), 0);
}

struct EditCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits or
    // underscores.
    const char* name;
    std::function<void(QuizSource&)> before;  // the source shown, from Base()
    // Works the form as a person would; an answer for a dialog is queued on the fake first.
    std::function<void(QuizSettingsForm&, FakePlatform&)> edit;
    QString what;
    std::function<void(QuizSource&)> expected;  // the settings after, from the source shown
};

void PrintTo(const EditCase& c, std::ostream* os) {
    *os << c.name;
}

class SettingEditTest : public QuizSettingsFormTest,
                        public ::testing::WithParamInterface<EditCase> {};

// Each case twice: alone, and with the form shown again inside the signal, as the editor does
// when it pushes the step onto its undo list.
TEST_P(SettingEditTest, GivesTheSourceValue) {
    const EditCase& c = GetParam();
    QuizSource source = Base();
    if (c.before)
        c.before(source);
    // Starts from the source shown without its items, since that is what the signal carries.
    QuizSource expected = SettingsOf(source);
    c.expected(expected);
    for (const bool showAgain : {false, true}) {
        SCOPED_TRACE(showAgain ? "shown again" : "alone");
        QuizSettingsForm form;
        form.ShowSettings(source);
        QSignalSpy edited(&form, &QuizSettingsForm::SettingsEdited);
        if (showAgain) {
            // The spy was connected first and so records the signal before the form is shown
            // again.
            QObject::connect(&form, &QuizSettingsForm::SettingsEdited, &form,
                             [&form](const QuizSource& s) { form.ShowSettings(s); });
        }
        c.edit(form, platform);
        // One and no more: showing the form again inside the signal must not send a second.
        ASSERT_EQ(edited.count(), 1);
        const auto emitted = edited.front()[0].value<QuizSource>();
        EXPECT_EQ(Describe(emitted), Describe(expected));
        EXPECT_TRUE(emitted.items.empty());
        EXPECT_EQ(edited.front()[1].toString(), c.what);
        EXPECT_EQ(Describe(form.Settings()), Describe(expected));
    }
}

// In order: the name, a change to Base() before it is shown or nullptr, the edit, the text sent
// with the signal, and the change expected. The edits have to bring a new value, since the form
// sends nothing for an unchanged one.
const EditCase kEdits[] = {
    {"Title", nullptr, [](auto& f, auto&) { TypeLine(f, "title", QStringLiteral("Mes mots été")); },
     "Titre", [](QuizSource& s) { s.title = "Mes mots été"; }},
    {"DisplayModeOneDropsTheLabels", nullptr,
     [](auto& f, auto&) { QTest::keyClick(Field<QComboBox>(f, "display_mode"), Qt::Key_Up); },
     "Mode d'affichage",
     [](QuizSource& s) {
         s.displayMode = 1;
         s.labels.clear();
     }},
    {"DisplayModeTwoGivesEachAnswerALabel",
     [](QuizSource& s) {
         s.displayMode = 1;
         s.labels.clear();
     },
     [](auto& f, auto&) { QTest::keyClick(Field<QComboBox>(f, "display_mode"), Qt::Key_Down); },
     "Mode d'affichage",
     [](QuizSource& s) {
         s.displayMode = 2;
         // The form has no labels put away here, so they are made from the column numbers: 2 and
         // 3, not the answers' places 1 and 2.
         s.labels = {"Colonne 2 :", "Colonne 3 :"};
     }},
    {"QuestionsPerCycle", nullptr, [](auto& f, auto&) { SetSpin(f, "questions_per_cycle", 12); },
     "Questions par cycle", [](QuizSource& s) { s.questionsPerCycle = 12; }},
    {"RightAnswers", nullptr, [](auto& f, auto&) { SetSpin(f, "min_right_answers", 9); },
     "Réponses justes pour passer", [](QuizSource& s) { s.minRightAnswers = 9; }},
    {"InitialLevel", nullptr, [](auto& f, auto&) { SetSpin(f, "initial_level", 2); },
     "Niveau de départ", [](QuizSource& s) { s.initialLevel = 2; }},
    {"UncheckedAnswerColumnTakesItsLabel", nullptr,
     [](auto& f, auto&) { Field<QCheckBox>(f, "asked.2")->click(); }, "Colonnes demandées",
     [](QuizSource& s) {
         // Column 2 takes its label "deutsch :" along, and the label of column 3 moves up to the
         // first place.
         s.columns = {1, 3};
         s.labels = {"español :"};
     }},
    {"CheckedColumnComesInFieldOrder",
     [](QuizSource& s) {
         s.columns = {1, 3};
         s.labels = {"es :"};
     },
     [](auto& f, auto&) { Field<QCheckBox>(f, "asked.2")->click(); }, "Colonnes demandées",
     [](QuizSource& s) {
         // Column 2 is put between 1 and 3, not at the end, and its new label comes in at the
         // matching place before "es :".
         s.columns = {1, 2, 3};
         s.labels = {"Colonne 2 :", "es :"};
     }},
    {"NewFieldAsked", nullptr,
     [](auto& f, auto&) {
         // Offers a fourth column without sending a signal, as the one signal allowed is that of
         // the click.
         f.SetFieldCount(4);
         Field<QCheckBox>(f, "asked.4")->click();
     },
     "Colonnes demandées",
     [](QuizSource& s) {
         s.columns = {1, 2, 3, 4};
         s.labels.push_back("Colonne 4 :");
     }},
    {"AnswerMadeTheQuestionSwaps", nullptr,
     [](auto& f, auto&) { QTest::keyClick(Field<QComboBox>(f, "columns.0"), Qt::Key_Down); },
     "Colonne de la question",
     [](QuizSource& s) {
         // Key_Down picks column 2 as the question. Column 1 takes the place it left, so {1, 2, 3}
         // becomes {2, 1, 3}, and the labels stay in their places.
         s.columns = {2, 1, 3};
     }},
    {"Label", nullptr, [](auto& f, auto&) { TypeLine(f, "label.3", "Spanisch :"); },
     "Libellé de la colonne 3", [](QuizSource& s) { s.labels[1] = "Spanisch :"; }},
    {"PromptPrefix1", nullptr, [](auto& f, auto&) { TypeLine(f, "prompt.prefix1", "Traduisez "); },
     "Début de l'invite", [](QuizSource& s) { s.prompt->prefix1 = "Traduisez "; }},
    {"PromptSuffixWithoutAPrompt", [](QuizSource& s) { s.prompt.reset(); },
     [](auto& f, auto&) { TypeLine(f, "prompt.suffix", " ?"); }, "Fin de l'invite",
     [](QuizSource& s) {
         // A text typed where there was no prompt makes one, with the other parts empty.
         s.prompt = SourcePrompt{"", "", " ?"};
     }},
    {"PromptEmptiedIsNone", nullptr, [](auto& f, auto&) { TypeLine(f, "prompt.prefix1", ""); },
     "Début de l'invite", [](QuizSource& s) { s.prompt.reset(); }},
    {"PromptLines", nullptr, [](auto& f, auto&) { SetSpin(f, "prompt_lines", 2); },
     "Lignes de l'invite", [](QuizSource& s) { s.promptLines = 2; }},
    {"OnePromptLineHasNoBreak",
     [](QuizSource& s) {
         s.promptLines = 3;
         s.lineBreak = '|';
     },
     [](auto& f, auto&) { SetSpin(f, "prompt_lines", 1); }, "Lignes de l'invite",
     [](QuizSource& s) {
         s.promptLines = 1;
         s.lineBreak.reset();
     }},
    {"LineBreak", [](QuizSource& s) { s.promptLines = 2; },
     [](auto& f, auto&) { TypeLine(f, "line_break", "#"); }, "Saut de ligne",
     [](QuizSource& s) { s.lineBreak = '#'; }},
    {"InfoText", nullptr,
     [](auto& f, auto&) { TypeLine(f, "info.2", QStringLiteral("Géographie")); }, "Information 3",
     [](QuizSource& s) { s.info[2] = "Géographie"; }},
    {"RankingLength", nullptr, [](auto& f, auto&) { SetSpin(f, "ranking.length", 3); },
     "Longueur du classement", [](QuizSource& s) { s.rankingLength = 3; }},
    {"RankingLengthCutsTheEntries", nullptr,
     [](auto& f, auto&) { SetSpin(f, "ranking.length", 0); }, "Longueur du classement",
     [](QuizSource& s) {
         s.rankingLength = 0;
         s.rankingEntries.clear();
     }},
    {"RankingName", nullptr, [](auto& f, auto&) { RankingCell(f, 2, 0, QStringLiteral("Loïc")); },
     "Classement, ligne 3",
     [](QuizSource& s) {
         // Row 3 is filled while row 2 is blank: an empty entry is put between so that the
         // position is kept.
         s.rankingEntries = {{"Anne", 2, 30}, {}, {"Loïc", 0, 0}};
     }},
    {"RankingLevel", nullptr, [](auto& f, auto&) { RankingCell(f, 0, 1, 4); },
     "Classement, ligne 1", [](QuizSource& s) { s.rankingEntries[0].level = 4; }},
    {"FontFace", nullptr,
     [](auto& f, auto&) {
         auto* face = Field<QFontComboBox>(f, "display.font.face");
         face->lineEdit()->setText("DejaVu Serif");
         QTest::keyClick(face->lineEdit(), Qt::Key_Return);
     },
     "Police", [](QuizSource& s) { s.display.font.lfFaceName = "DejaVu Serif"; }},
    {"FontSize", nullptr, [](auto& f, auto&) { SetSpin(f, "display.font.height", 20); },
     "Taille de la police", [](QuizSource& s) { s.display.font.lfHeight = -20; }},
    {"FontDialog", nullptr,
     [](auto& f, FakePlatform& platform) {
         LogFont chosen;
         // The space ends the hex escape; a hex digit there would be read as part of it.
         chosen.lfFaceName = "Caf\xE9 Sans";  // Windows-1252, as the dialog answers
         chosen.lfHeight = -17;
         chosen.lfWeight = 700;
         chosen.lfItalic = 1;
         // Queued before the click, which opens the dialog and takes this answer.
         platform.fonts.push_back(chosen);
         Field<QPushButton>(f, "display.font.choice")->click();
         ASSERT_FALSE(platform.fontRequests.empty());
         EXPECT_EQ(platform.fontRequests.back().second.lfFaceName, "DejaVu Sans");
     },
     "Police",
     [](QuizSource& s) {
         s.display.font = LogFont{};
         // The face is converted on its way into the source: the single byte \xE9 of the dialog's
         // answer has become é in UTF-8.
         s.display.font.lfFaceName = "Café Sans";
         s.display.font.lfHeight = -17;
         s.display.font.lfWeight = 700;
         s.display.font.lfItalic = 1;
     }},
    {"HorizontalDimension", nullptr, [](auto& f, auto&) { SetSpin(f, "display.horizontal", 12); },
     "Dimension horizontale", [](QuizSource& s) { s.display.horizontalDimension = 12; }},
    {"VerticalDimension", nullptr, [](auto& f, auto&) { SetSpin(f, "display.vertical", 30); },
     "Dimension verticale", [](QuizSource& s) { s.display.verticalDimension = 30; }},
    {"Sound", nullptr, [](auto& f, auto&) { Field<QCheckBox>(f, "display.sound")->click(); }, "Son",
     [](QuizSource& s) { s.display.soundOn = 0; }},
};

INSTANTIATE_TEST_SUITE_P(Settings, SettingEditTest, ::testing::ValuesIn(kEdits),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(QuizSettingsFormTest, AnEntryEmptiedLeavesTheList) {
    QuizSettingsForm form;
    form.ShowSettings(Base());
    QSignalSpy edited(&form, &QuizSettingsForm::SettingsEdited);
    auto* table = Field<QTableWidget>(form, "ranking.entries");
    // Level and score go to 0 and then the name to nothing; each is an edit of its own, hence
    // three signals. With all three blank the entry is dropped, not kept as a blank one.
    table->item(0, 1)->setData(Qt::EditRole, 0);
    table->item(0, 2)->setData(Qt::EditRole, 0);
    table->item(0, 0)->setText("");
    EXPECT_EQ(edited.count(), 3);
    EXPECT_TRUE(form.Settings().rankingEntries.empty());
}

TEST_F(QuizSettingsFormTest, NothingChangedEmitsNothing) {
    QuizSettingsForm form;
    form.ShowSettings(Base());
    QSignalSpy edited(&form, &QuizSettingsForm::SettingsEdited);
    TypeLine(form, "title", "Mots");
    QTest::keyClick(Field<QLineEdit>(form, "info.1"), Qt::Key_Return);
    // The only answer column left stays asked.
    Field<QCheckBox>(form, "asked.3")->click();
    // The one signal is that of unchecking column 3, a real edit; the two Enters before it sent
    // none.
    EXPECT_EQ(edited.count(), 1);
    EXPECT_FALSE(Field<QCheckBox>(form, "asked.2")->isEnabled());
    platform.fonts.push_back(std::nullopt);
    Field<QPushButton>(form, "display.font.choice")->click();
    EXPECT_EQ(edited.count(), 1);
}

// Mode 1 puts the labels away and mode 2 gives them back; a column unchecked and checked again
// gets its own label back too.
TEST_F(QuizSettingsFormTest, LabelsComeBackWithTheirColumns) {
    QuizSettingsForm form;
    const QuizSource source = Base();
    form.ShowSettings(source);
    auto* mode = Field<QComboBox>(form, "display_mode");
    QTest::keyClick(mode, Qt::Key_Up);
    // This source has no labels, so the form must keep those put away through ShowSettings() for
    // mode 2 to find them.
    form.ShowSettings(form.Settings());  // as the editor shows each step again
    QTest::keyClick(mode, Qt::Key_Down);
    EXPECT_EQ(form.Settings().labels, source.labels);
    Field<QCheckBox>(form, "asked.3")->click();
    Field<QCheckBox>(form, "asked.3")->click();
    EXPECT_EQ(Describe(form.Settings()), Describe(SettingsOf(source)));
}

struct MarkCase {
    // A setting's key as MarkSetting() and FieldOf() take it, with places in lists counted from 0.
    std::string key;
    QString field;  // the object marked
};

TEST_F(QuizSettingsFormTest, MarksTheFieldOfEachKeyAndClearsThem) {
    QuizSettingsForm form;
    form.ShowSettings(Base());
    // Places in the keys become column numbers in the widgets: columns.2 is the third column, so
    // asked.3, and labels.1 belongs to the second answer, so label.3. A key with no widget of its
    // own goes to a related one, as the font's weight to its face and the ranking's date to the
    // whole ranking.
    const std::vector<MarkCase> cases = {
        {"title", "title"},
        {"display_mode", "display_mode"},
        {"columns", "columns"},
        {"columns.0", "columns.0"},
        {"columns.2", "asked.3"},
        {"labels.1", "label.3"},
        {"prompt", "prompt"},
        {"prompt.prefix1", "prompt.prefix1"},
        {"prompt_lines", "prompt_lines"},
        {"line_break", "line_break"},
        {"info.3", "info.3"},
        {"initial_level", "initial_level"},
        {"ranking.date", "ranking"},
        {"ranking.length", "ranking.length"},
        {"ranking.entries", "ranking.entries"},
        {"display.font.face", "display.font.face"},
        {"display.font.weight", "display.font.face"},
        {"display.font.height", "display.font.height"},
        {"display.vertical", "display.vertical"},
        {"display.sound", "display.sound"},
    };
    form.resize(520, 1500);
    form.MarkSetting("title", "title: ends in a blank");
    form.MarkSetting("prompt", "prompt: wrong");
    // The key counts entries from 0, the message from 1.
    form.MarkSetting("ranking.entries.1.name", "ranking entry 2 name: 25 characters");
    EXPECT_TRUE(testing::SavePicture(form, "quiz_settings_form_marked"));
    // Takes off the marks made for the picture, so the loop reads the tool tips of unmarked
    // fields.
    form.ClearMarks();
    for (const auto& c : cases) {
        QWidget* widget = form.findChild<QWidget*>(c.field);
        ASSERT_NE(widget, nullptr) << c.key;
        EXPECT_EQ(form.FieldOf(c.key), widget) << c.key;
        // Clearing has to bring back the field's own tool tip, not just empty it.
        const QString before = widget->toolTip();
        const QString message = QString::fromStdString(c.key + ": wrong");
        form.MarkSetting(c.key, message);
        EXPECT_TRUE(widget->property("settingMarked").toBool()) << c.key;
        EXPECT_EQ(widget->toolTip(), message) << c.key;
        EXPECT_EQ(widget->accessibleDescription(), message) << c.key;
        form.ClearMarks();
        EXPECT_FALSE(widget->property("settingMarked").toBool()) << c.key;
        EXPECT_EQ(widget->toolTip(), before) << c.key;
        EXPECT_EQ(widget->accessibleDescription(), "") << c.key;
    }
    // What the form does not show is marked nowhere.
    EXPECT_EQ(form.FieldOf("data"), nullptr);
    EXPECT_EQ(form.FieldOf("format"), nullptr);
}

TEST_F(QuizSettingsFormTest, MarksARankingCell) {
    QuizSettingsForm form;
    form.ShowSettings(Base());
    auto* table = Field<QTableWidget>(form, "ranking.entries");
    form.MarkSetting("ranking.entries.2.name", "ranking entry 3 name: too long");
    form.MarkSetting("ranking.entries.2.name", "second");
    QTableWidgetItem* cell = table->item(2, 0);
    // A second mark on the same cell is added on a new line and does not replace the first.
    EXPECT_EQ(cell->toolTip(), "ranking entry 3 name: too long\nsecond");
    EXPECT_EQ(cell->data(Qt::AccessibleDescriptionRole).toString(), cell->toolTip());
    EXPECT_TRUE(cell->data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(table->property("settingMarked").toBool());
    EXPECT_EQ(table->toolTip(), "ranking entry 3 name: too long\nsecond");
    // Clearing changes the item's data, which the table reports like an edit, so the form must not
    // pass it on.
    QSignalSpy edited(&form, &QuizSettingsForm::SettingsEdited);
    form.ClearMarks();
    EXPECT_FALSE(cell->data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(cell->toolTip(), "");
    EXPECT_FALSE(table->property("settingMarked").toBool());
    EXPECT_EQ(edited.count(), 0);
}

TEST(QuizSettingsTest, ApplyKeepsTheItemsAndPaths) {
    QuizSource quiz = Base();
    quiz.tomlPath = "/quiz/mots.toml";
    quiz.itemsPath = "/quiz/mots.tsv";
    quiz.dataName = "mots";
    quiz.itemsFile = "mots.tsv";
    const QuizSource settings = SettingsOf(quiz);
    EXPECT_TRUE(settings.items.empty());
    EXPECT_EQ(Describe(settings), Describe(quiz));

    // Differs from quiz in settings, items and paths alike, so what is taken over and what is kept
    // can be told apart.
    QuizSource other = Base();
    other.title = "Autre";
    other.displayMode = 1;
    other.labels.clear();
    other.columns = {2, 3};
    other.rankingEntries.clear();
    other.display.soundOn = 0;
    // Were the items copied, the quiz would end with none.
    other.items.clear();
    other.dataName = "autre";
    other.tomlPath = "/ailleurs/autre.toml";
    // The settings of the first argument are written into the second.
    ApplySettings(other, quiz);
    EXPECT_EQ(Describe(quiz), Describe(other));
    ASSERT_EQ(quiz.items.size(), 3u);
    EXPECT_EQ(quiz.items[2].fields[0], "mot3");
    EXPECT_EQ(quiz.tomlPath, "/quiz/mots.toml");
    EXPECT_EQ(quiz.itemsPath, "/quiz/mots.tsv");
    EXPECT_EQ(quiz.dataName, "mots");
    EXPECT_EQ(quiz.itemsFile, "mots.tsv");
}

}  // namespace
}  // namespace ardevo
