/*
 * Builds and drives the panel's child widgets from a computed layout: statics that come and go
 * with a quiz, and frames and two answer boxes that last as long as the object. Display mode 2
 * lays the answer columns out as rows and moves one box over them; other modes use the single box.
 * ReadAnswer takes the typed text and files it in TypedAnswers for a later RestorePanelTexts,
 * while UpdateAnswerRows fills the answered row from LastAnswer. Statics have to be created before
 * they can be shown, filled or given a font; missing ones are skipped.
 */
#include "panel/my_controls.h"

#include <QColor>
#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "dialogs/my_edit.h"
#include "dialogs/qt_text.h"
#include "dialogs/shell_look.h"
#include "engine/gestore_file.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "engine/review_series.h"
#include "panel/panel_layout.h"

namespace ardevo {

namespace {

using namespace panel_id;

constexpr std::array<std::string_view, kStatusLineCount> kStatusLabelTexts = {
    "Niveau Initial :",          "Niveau Actuel  :",           "Niveau Maximum :",
    "Articles du Niveau     :",  "Articles jusqu'au Niveau :", "Questions par cycle :",
    "Minimum Réponses Justes :", "Questions posées :",         "Réponses Justes:",
    "Réponses Fausses :",        "Questions Restantes :",
};

// The edits hold 100 characters: the original's text length counts the terminating zero.
constexpr int kAnswerTextLength = 101;

QString ControlName(int id) {
    return QStringLiteral("control-%1").arg(id);
}

// A null label is skipped, so the update methods can run while no quiz statics exist.
void SetText(QLabel* label, std::string_view text) {
    if (label)
        label->setText(ToQString(text));
}

void SetShown(QWidget* widget, bool shown) {
    if (widget)
        widget->setVisible(shown);
}

void Place(QWidget* widget, const PanelRect& r) {
    if (widget)
        widget->setGeometry(r.x, r.y, r.w, r.h);
}

// A static is made without being shown: its window appears with CreatePanelWindows.
QLabel* MakeStatic(QWidget* dialog, int id, std::string_view text, const PanelRect& rect) {
    auto* label = new QLabel(dialog);
    label->setObjectName(ControlName(id));
    // Quiz text is shown letter for letter; with Qt's automatic detection, a title containing tags
    // could be taken for rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setText(ToQString(text));
    Place(label, rect);
    label->hide();
    return label;
}

QLabel* MakeFrame(QWidget* dialog, int id) {
    auto* frame = new QLabel(dialog);
    frame->setObjectName(ControlName(id));
    // The newer shell draws its frames sunken and etched; otherwise a thin black line.
    frame->setFrameStyle(ShellLook.ExtraFrameStyle != 0 ? (QFrame::Box | QFrame::Sunken)
                                                        : (QFrame::Box | QFrame::Plain));
    frame->setLineWidth(1);
    // A frame is a widget covering a whole area, so mouse events must pass through it to whatever
    // lies beneath.
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A placeholder only: PlaceFixedControls gives the frame its real rectangle from the layout.
    frame->setGeometry(1, 1, 1, 1);
    frame->hide();
    return frame;
}

MyEdit* MakeAnswerEdit(PanelHost& host, int id) {
    auto* edit = new MyEdit(&host.PanelWidget(), id, kAnswerTextLength);
    edit->setGeometry(0, 0, 0, 0);
    // The lambda holds a reference to the host, so the host must outlive the box.
    QObject::connect(edit, &MyEdit::answerEntered, [&host] { host.AnswerEntered(); });
    edit->hide();
    return edit;
}

// The member that holds static `id` (not a row), or none.
QLabel** StaticSlot(MyControls& panel, int id) {
    // The result is the address of the member, not the label, so one lookup serves creating,
    // deleting, resetting and showing. Callers have two cases to check: no slot for this id, and a
    // slot that holds no label at present.
    switch (id) {
        case kPromptText:
            return &panel.PromptText;
        case kTitleText:
            return &panel.TitleText;
        case kNameText:
            return &panel.NameText;
        case kScoreText:
            return &panel.ScoreText;
        default:
            break;
    }
    if (id >= kFirstStatusLabel && id < kFirstStatusLabel + kStatusLineCount) {
        const auto index = static_cast<std::size_t>(id - kFirstStatusLabel);
        // The status vectors are empty before CreatePanelControls and after DestroyPanelControls;
        // the size test then yields no slot instead of an address outside the vector.
        return index < panel.StatusLabels.size() ? &panel.StatusLabels[index] : nullptr;
    }
    if (id >= kFirstStatusValue && id < kFirstStatusValue + kStatusLineCount) {
        const auto index = static_cast<std::size_t>(id - kFirstStatusValue);
        return index < panel.StatusValues.size() ? &panel.StatusValues[index] : nullptr;
    }
    return nullptr;
}

QLabel* RowCell(const std::vector<QLabel*>& cells, int row) {
    // A row outside the list gives null, which SetText and SetShown accept, so callers may ask for
    // the cell before or after the current one without testing the range themselves.
    if (row < 0 || static_cast<std::size_t>(row) >= cells.size())
        return nullptr;
    return cells[static_cast<std::size_t>(row)];
}

// The order in which the original creates, shows and gives the font to the fixed statics.
constexpr std::array<int, 26> kStaticWindowOrder = {
    5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 1, 2, 3, 4, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};

// Entry `index` of a per-column list that may be shorter than the rows; empty past its end.
std::string_view EntryOrEmpty(const std::vector<std::string>& entries, std::size_t index) {
    return index < entries.size() ? std::string_view(entries[index]) : std::string_view();
}

// The status values from line `first` on, one number each. A screen reader says each with
// its label, "Niveau Actuel : 3" rather than a bare "3", the label's padding blanks (there to
// line the values up) said once.
void ShowStatusValues(MyControls& panel, int first, std::span<const std::int16_t> values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const int line = first + static_cast<int>(i);
        QLabel** slot = StaticSlot(panel, StatusValue(line));
        // A missing value label skips just its own line; the lines after it keep their numbers,
        // because the line is computed from i and not counted up.
        if (!slot || !*slot)
            continue;
        SetText(*slot, std::to_string(values[i]));
        QLabel** label = StaticSlot(panel, StatusLabel(line));
        const QString name = label && *label ? (*label)->text().simplified() : QString();
        (*slot)->setAccessibleName(name + QLatin1Char(' ') + QString::number(values[i]));
    }
}

}  // namespace

MyControls::MyControls(PanelHost& host) : host_(host) {
    // With no quiz loaded, only the frames and the two answer boxes are made. The statics then
    // have to come from a later CreatePanelControls or RebuildPanel, since ShowPanel shows and
    // fills statics but makes none.
    if (Session && Session->Loaded == 1)
        CreatePanelControls();
    TitleFrame = MakeFrame(Dialog(), kTitleFrame);
    LevelFrame = MakeFrame(Dialog(), kLevelFrame);
    ItemCountFrame = MakeFrame(Dialog(), kItemCountFrame);
    ScoreFrame = MakeFrame(Dialog(), kScoreFrame);
    CycleFrame = MakeFrame(Dialog(), kCycleFrame);
    RowsFrame = MakeFrame(Dialog(), kRowsFrame);
    SingleAnswerEdit = MakeAnswerEdit(host_, kSingleAnswerEdit);
    RowAnswerEdit = MakeAnswerEdit(host_, kRowAnswerEdit);
    CreateFixedWindows();
}

MyControls::~MyControls() {
    // The widgets are children of the dialog, so this must run while the dialog still lives; a
    // destroyed dialog has deleted them already. PanelCreated stays 1 after DestroyPanelControls,
    // so a second call can happen here and finds only null or empty slots.
    if (PanelCreated)
        DestroyPanelControls();
    for (QLabel** frame :
         {&TitleFrame, &ScoreFrame, &LevelFrame, &ItemCountFrame, &CycleFrame, &RowsFrame}) {
        delete *frame;
        *frame = nullptr;
    }
    delete SingleAnswerEdit;
    SingleAnswerEdit = nullptr;
    delete RowAnswerEdit;
    RowAnswerEdit = nullptr;
}

PanelLayoutInputs MyControls::LayoutInputs() {
    PanelLayoutInputs in;
    in.HorizontalDimension = HorizontalDimension;
    in.VerticalDimension = VerticalDimension;
    // Without a session the quiz fields keep the defaults of PanelLayoutInputs, and a layout can
    // still be computed.
    if (Session) {
        in.DisplayMode = Session->DisplayMode;
        in.PromptLines = Session->PromptLines;
        in.PromptCapacity = Session->PromptCapacity;
        in.MaxAnswerLen = Session->MaxAnswerLen;
        in.MaxLabelLen = Session->MaxLabelLen;
        in.AnswerColumnCount = Session->AnswerColumnCount;
    }
    return in;
}

bool MyControls::RowMode() const {
    return Session && Session->DisplayMode == 2;
}

QLabel* MyControls::GivenAnswer(int row) const {
    return RowCell(GivenAnswerTexts, row);
}

QLabel* MyControls::CorrectAnswer(int row) const {
    return RowCell(CorrectAnswerTexts, row);
}

MyEdit* MyControls::CurrentAnswerEdit() const {
    return RowMode() ? RowAnswerEdit : SingleAnswerEdit;
}

// ---------------------------------------------------------------------------------------
// Layout.

void MyControls::CreatePanelControls() {
    // Made twice without a destruction between (a quiz opened after a start without one,
    // then another), the old statics must not linger under the new ones.
    if (TitleText || PromptText)
        DestroyPanelControls();
    const PanelLayout layout = ComputePanelLayout(LayoutInputs());
    // The slots have to exist before the loop below: while these vectors are empty, StaticSlot
    // finds no place for a status id and its label would not be made.
    StatusLabels.assign(kStatusLineCount, nullptr);
    StatusValues.assign(kStatusLineCount, nullptr);
    RowCount = 0;
    LabelTexts.clear();
    GivenAnswerTexts.clear();
    CorrectAnswerTexts.clear();
    if (layout.metrics.row_mode) {
        RowCount = layout.metrics.row_count;
        const auto n = static_cast<std::size_t>(RowCount);
        LabelTexts.assign(n, nullptr);
        GivenAnswerTexts.assign(n, nullptr);
        CorrectAnswerTexts.assign(n, nullptr);
    }
    for (const auto& [id, rect] : layout.statics) {
        if (QLabel** slot = StaticSlot(*this, id)) {
            std::string text;
            if (id == kTitleText && Session) {
                text = Session->Title;
            } else if (id >= kFirstStatusLabel && id < kFirstStatusLabel + kStatusLineCount) {
                text = kStatusLabelTexts[static_cast<std::size_t>(id - kFirstStatusLabel)];
            }
            *slot = MakeStatic(Dialog(), id, text, rect);
            continue;
        }
        // Row cells are numbered in thousands, so the remainder is the row: 5002 is the given
        // answer of row 2. With RowCount 2 the valid rows are 0 and 1, and that id is skipped.
        const int row = id % 1000;
        if (row >= RowCount)
            continue;
        const auto r = static_cast<std::size_t>(row);
        if (id == LabelText(row)) {
            // A quiz with fewer labels than answer columns leaves the rest of the rows
            // without one.
            LabelTexts[r] = MakeStatic(Dialog(), id, EntryOrEmpty(ColumnLabels, r), rect);
        } else if (id == GivenAnswerText(row)) {
            GivenAnswerTexts[r] = MakeStatic(Dialog(), id, "", rect);
        } else if (id == CorrectAnswerText(row)) {
            CorrectAnswerTexts[r] = MakeStatic(Dialog(), id, "", rect);
        }
    }
    // This comes after RowCount is set, because the store gets one entry per row.
    if (layout.metrics.row_mode)
        CreateAnswerStore();
    PanelCreated = 1;
}

void MyControls::CreatePanelWindows() {
    for (const int id : kStaticWindowOrder) {
        if (QLabel** slot = StaticSlot(*this, id))
            SetShown(*slot, true);
    }
    // This shows the given-answer cell of every row, including the one the answer box will cover.
    // UpdateAnswerRows hides that cell again, so it has to run after this method.
    for (int i = RowCount - 1; i >= 0; --i) {
        SetShown(RowCell(LabelTexts, i), true);
        SetShown(RowCell(GivenAnswerTexts, i), true);
        SetShown(RowCell(CorrectAnswerTexts, i), true);
    }
}

void MyControls::CreateFixedWindows() {
    for (QLabel* frame :
         {TitleFrame, ScoreFrame, LevelFrame, ItemCountFrame, CycleFrame, RowsFrame}) {
        SetShown(frame, true);
    }
    // The template's answer boxes are visible from the start, at 0, 0 with no size.
    SetShown(SingleAnswerEdit, true);
    SetShown(RowAnswerEdit, true);
}

void MyControls::PlaceFixedControls() {
    const PanelLayout layout = ComputePanelLayout(LayoutInputs());
    for (const auto& [id, rect] : layout.frames)
        Place(ControlById(id), rect);
    // The rows frame and exactly one of the two answer boxes follow the display mode. In row mode
    // the box is only made visible here; its position comes from MoveRowAnswerEdit.
    SetShown(RowsFrame, layout.metrics.row_mode);
    if (!layout.metrics.row_mode) {
        if (layout.single_answer_edit)
            Place(SingleAnswerEdit, *layout.single_answer_edit);
        SetShown(SingleAnswerEdit, true);
        SetShown(RowAnswerEdit, false);
    } else {
        SetShown(SingleAnswerEdit, false);
        SetShown(RowAnswerEdit, true);
    }
}

void MyControls::DestroyPanelControls() {
    // The marks belong to the labels about to be deleted. Left in the list, they would make
    // ApplyFont strike out the same rows of the next panel.
    markedRows_.clear();
    for (const int id : kStaticWindowOrder) {
        if (QLabel** slot = StaticSlot(*this, id)) {
            delete *slot;
            *slot = nullptr;
        }
    }
    // Cleared only after the loop above, which reaches the status labels through these vectors;
    // emptied earlier, they would leave the labels undeleted on the dialog.
    StatusLabels.clear();
    StatusValues.clear();
    if (RowCount != 0) {
        for (int i = static_cast<int>(LabelTexts.size()) - 1; i >= 0; --i) {
            const auto r = static_cast<std::size_t>(i);
            delete LabelTexts[r];
            if (r < GivenAnswerTexts.size())
                delete GivenAnswerTexts[r];
            if (r < CorrectAnswerTexts.size())
                delete CorrectAnswerTexts[r];
        }
        LabelTexts.clear();
        GivenAnswerTexts.clear();
        CorrectAnswerTexts.clear();
        // Does nothing while KeepsAnswerStore holds, which is how the typed answers outlive a
        // rebuild although their cells do not.
        DestroyAnswerStore();
    }
}

namespace {

void SizeDialog(QWidget& dialog, const PanelLayout& layout) {
    dialog.setFixedSize(layout.dialog_width, layout.dialog_height);
}

void GiveFocus(MyEdit* edit) {
    if (edit)
        edit->setFocus(Qt::OtherFocusReason);
}

}  // namespace

void MyControls::ShowPanel() {
    SizeDialog(*Dialog(), ComputePanelLayout(LayoutInputs()));
    CreatePanelWindows();
    PlaceFixedControls();
    ApplyFont(0);
    UpdateName();
    UpdateStatus();
    // Focus comes after PlaceFixedControls, which has by then shown the box of the current mode
    // and hidden the other.
    GiveFocus(CurrentAnswerEdit());
}

void MyControls::RebuildPanel() {
    DestroyPanelControls();
    CreatePanelControls();
    PlaceFixedControls();
    SizeDialog(*Dialog(), ComputePanelLayout(LayoutInputs()));
    CreatePanelWindows();
    GiveFocus(CurrentAnswerEdit());
    ApplyFont(0);
    UpdateName();
    // Cycle counts and answer rows are not filled here. Relayout adds them through
    // UpdateAnswerRows; after RebuildPanel alone, their new labels stay blank until one of the
    // update methods runs.
    UpdateLevelCounts();
    UpdateScoreValidity();
}

void MyControls::Relayout() {
    RebuildPanel();
    UpdateAnswerRows();
    Dialog()->update();
}

void MyControls::RelayoutKeepingTypedAnswers() {
    // The flag has to span the whole rebuild, since DestroyAnswerStore and CreateAnswerStore both
    // test it and either one alone would empty the list. What it keeps is TypedAnswers; the cells
    // are made anew, and RestorePanelTexts can write the kept texts back into them.
    keepTypedAnswers_ = true;
    Relayout();
    keepTypedAnswers_ = false;
}

void MyControls::ApplyFont(std::int16_t redraw) {
    const QFont& font = host_.CurrentPanelFont();
    const auto give = [&](QWidget* widget) {
        if (!widget)
            return;
        widget->setFont(font);
        if (redraw != 0)
            widget->update();
    };
    for (const int id : kStaticWindowOrder) {
        if (QLabel** slot = StaticSlot(*this, id))
            give(*slot);
    }
    if (RowMode()) {
        for (int i = 0; i < RowCount; ++i) {
            give(RowCell(LabelTexts, i));
            give(RowCell(GivenAnswerTexts, i));
            give(RowCell(CorrectAnswerTexts, i));
        }
    }
    // Only the box in use gets the font. After a change of display mode the other box gets it from
    // the ApplyFont call in RebuildPanel.
    give(CurrentAnswerEdit());
    // The font just given has no marks: the rows answered wrong get theirs back.
    for (const int row : markedRows_) {
        // The spoken text passed to MarkWrongRow is kept only in the accessible descriptions of
        // the marked cells, so it is read back from there before the mark is applied again.
        if (QLabel* given = GivenAnswer(row))
            ShowRowMark(row, true, given->accessibleDescription());
    }
}

// ---------------------------------------------------------------------------------------
// Status display.

void MyControls::UpdateName() {
    SetText(NameText, "Nom : " + UserName);
}

void MyControls::UpdateStatus() {
    UpdateLevelCounts();
    UpdateAnswerRows();
    UpdateScoreValidity();
}

void MyControls::UpdateLevelCounts() {
    if (!Session)
        return;
    const std::array<std::int16_t, 5> values = {Session->InitialLevel, Session->Level,
                                                Session->MaxLevel, Session->LevelItemCount,
                                                Session->ItemsUpToLevel};
    ShowStatusValues(*this, 0, values);
}

void MyControls::UpdateScoreValidity() {
    SetText(ScoreText, ScoreValid != 0 ? "Score valide" : "Score non valide");
}

void MyControls::UpdateCycleCounts() {
    if (!Session)
        return;
    const std::array<std::int16_t, 6> values = {QuestionsInCycle(), Session->MinRightAnswers,
                                                QuestionsAsked,     RightAnswers,
                                                WrongAnswers,       QuestionsRemaining};
    ShowStatusValues(*this, 5, values);
}

void MyControls::MoveRowAnswerEdit(int row) {
    // One box serves all rows and is laid over the given-answer cell of the row to fill. The
    // callers hide that cell and show the one the box has left.
    Place(RowAnswerEdit, AnswerRowRect(ComputePanelMetrics(LayoutInputs()), row));
}

void MyControls::UpdateAnswerRows() {
    UpdateCycleCounts();
    if (!RowMode())
        return;
    // Before the first question is laid out, nothing has been answered: the box simply waits on
    // row 0 with the cell under it hidden.
    if (QuestionLayoutDone == 0) {
        SetShown(GivenAnswer(0), false);
        MoveRowAnswerEdit(0);
        return;
    }
    // The cursor numbers the column just answered from 1, with 0 standing for the last one. With
    // three columns, cursor 1 fills row 0 and moves the box to row 1, cursor 2 fills row 1 and
    // moves it to row 2, and cursor 0 ends the item and resets the rows.
    const int k = Session->AnswerCursor;
    if (k > 0) {
        // Column k − 1 has just been answered and column k comes next.
        SetText(GivenAnswer(k - 1), LastAnswer);
        SetText(CorrectAnswer(k - 1), Session->ExpectedAnswer);
        MoveRowAnswerEdit(k);
        SetShown(GivenAnswer(k - 1), true);
        SetShown(GivenAnswer(k), false);
        return;
    }
    if (RowCount == 0)
        return;
    if (LastAnswerWrong == 1) {
        // The learner looks at every row, the last answer still in the box, before they go.
        SetText(CorrectAnswer(RowCount - 1), Session->ExpectedAnswer);
        // The message has to come before ResetAnswerRows, which blanks the very cells the learner
        // is asked to check.
        if (Platform)
            Platform->MessageBox("Contrôle les réponses justes!", "", MessageIcon::None);
        RightAnswersShown();
    }
    ResetAnswerRows();
}

void MyControls::MarkWrongRow(int row, const QString& spoken) {
    if (!RowMode() || row < 0 || row >= RowCount)
        return;
    // A row is listed once however often it is marked; a repeated call only replaces the spoken
    // text.
    if (std::find(markedRows_.begin(), markedRows_.end(), row) == markedRows_.end())
        markedRows_.push_back(row);
    ShowRowMark(row, true, spoken);
}

void MyControls::ShowRowMark(int row, bool marked, const QString& spoken) {
    // Only the font and the colour change: no cell moves or changes its size.
    const auto mark = [&](QLabel* cell, bool strike, Qt::GlobalColor colour) {
        if (!cell)
            return;
        // Starting from the panel font and not from the cell's own means that marks never add up,
        // and that unmarking gives back the plain font. When `marked` is true, `strike` chooses
        // between the two styles: struck for the given answer, underlined for the right one.
        QFont font = host_.CurrentPanelFont();
        font.setStrikeOut(marked && strike);
        font.setUnderline(marked && !strike);
        cell->setFont(font);
        if (marked) {
            // The cell's own palette is copied so that only the text colour changes.
            QPalette palette = cell->palette();
            palette.setColor(QPalette::WindowText, QColor(colour));
            cell->setPalette(palette);
        } else {
            // An empty palette inherits the dialog's again.
            cell->setPalette(QPalette());
        }
        cell->setAccessibleDescription(marked ? spoken : QString());
    };
    mark(GivenAnswer(row), true, Qt::darkRed);
    mark(CorrectAnswer(row), false, Qt::darkGreen);
}

void MyControls::ResetAnswerRows() {
    // The marks are taken off while the list still says which rows carry them.
    for (const int row : markedRows_)
        ShowRowMark(row, false, {});
    markedRows_.clear();
    for (int j = RowCount - 1; j >= 0; --j) {
        SetText(GivenAnswer(j), "");
        SetText(CorrectAnswer(j), "");
    }
    MoveRowAnswerEdit(0);
    // The last row's cell was hidden while the box lay over it, so it is shown again. With a
    // single row, this line and the next hiding call meet the same cell, and hiding must come last
    // because the box is now back on row 0.
    if (RowCount != 0)
        SetShown(GivenAnswer(RowCount - 1), true);
    SetShown(GivenAnswer(0), false);
}

void MyControls::RestorePanelTexts(const std::string& text) {
    if (!Session)
        return;
    // The prompt comes from the session; `text` is what goes back into the answer box, whichever
    // box the mode uses.
    SetText(PromptText, Session->Prompt);
    if (!RowMode()) {
        if (SingleAnswerEdit)
            SingleAnswerEdit->setText(ToQString(text));
        return;
    }
    const int k = Session->AnswerCursor;
    // While a question is open, cursor k means that column k - 1 is being answered. With cursor 3
    // the box goes to row 2, and the loop below writes right answers only into rows 0 and 1, so
    // the open question's answer is not revealed.
    if (k != 0) {
        SetShown(GivenAnswer(k - 1), false);
        MoveRowAnswerEdit(k - 1);
    }
    if (RowAnswerEdit)
        RowAnswerEdit->setText(ToQString(text));
    for (int j = RowCount - 1; j >= 0; --j) {
        const auto r = static_cast<std::size_t>(j);
        SetText(RowCell(LabelTexts, j), EntryOrEmpty(ColumnLabels, r));
        SetText(GivenAnswer(j), EntryOrEmpty(TypedAnswers, r));
        if (j < k - 1) {
            // The right answer of column j: the item field that column j + 1 of the table
            // names.
            SetText(CorrectAnswer(j), Session->ColumnField(r + 1));
        }
    }
}

// ---------------------------------------------------------------------------------------
// Question and answer fields.

void MyControls::ShowQuestion() {
    if (!Session)
        return;
    const auto showPrompt = [&] {
        SetText(PromptText, Session->Prompt);
        // The answer boxes are named after the question they answer.
        const QString spoken = ToQString(Session->Prompt).simplified();
        // Both boxes get the name, so it is right whichever of them the mode uses.
        for (MyEdit* box : {SingleAnswerEdit, RowAnswerEdit}) {
            if (box)
                box->setAccessibleName(spoken);
        }
        if (Platform)
            Platform->QuestionShown(Session->Prompt);
    };
    if (!RowMode()) {
        showPrompt();
        if (SingleAnswerEdit)
            SingleAnswerEdit->clear();
        return;
    }
    // With a single answer column every pick leaves the cursor at 0: each question is a new
    // item, so its prompt is shown each time.
    if (Session->AnswerCursor == 1 || Session->AnswerColumnCount <= 1)
        showPrompt();
    // The box is emptied for each column, also when the prompt is left alone because the next
    // column belongs to the same item.
    if (RowAnswerEdit)
        RowAnswerEdit->clear();
}

void MyControls::GetAnswerText(std::string& buffer) {
    // Emptied first, so that without a box or a session the caller gets an empty answer and not
    // what the buffer held before.
    buffer.clear();
    const MyEdit* box = CurrentAnswerEdit();
    if (!box || !Session)
        return;
    // The whole typed text is judged: cut to the longest answer's length, "Bogotá." would
    // pass for "Bogotá". The box itself holds at most 100 characters.
    buffer = FromQString(box->text());
}

void MyControls::ReadAnswer(std::string& buffer) {
    GetAnswerText(buffer);
    // RowMode is false without a session, so Session can be used below this test.
    if (!RowMode())
        return;
    // With three columns, cursor 1 stores the answer in entry 0 and cursor 2 in entry 1. At cursor
    // 0 the last column's answer is handed back in `buffer` only, and the list is blanked.
    const int k = Session->AnswerCursor;
    if (k != 0) {
        if (k > 0 && static_cast<std::size_t>(k) <= TypedAnswers.size()) {
            TypedAnswers[static_cast<std::size_t>(k - 1)] = buffer;
        }
    } else {
        // The item's last column: the next item starts with an empty list.
        ClearTypedAnswers();
    }
}

void MyControls::ClearAnswer() {
    if (MyEdit* box = CurrentAnswerEdit())
        box->clear();
}

bool MyControls::KeepsAnswerStore() const {
    return RestoringSession != 0 || keepTypedAnswers_;
}

void MyControls::CreateAnswerStore() {
    // The quiz being put back keeps its list and its texts.
    if (KeepsAnswerStore())
        return;
    // RowCount is signed, and a negative value converted to size_t would ask for an enormous list,
    // so it is held at 0.
    TypedAnswers.assign(static_cast<std::size_t>(std::max<int>(RowCount, 0)), std::string());
    AnswerStoreCreated = 1;
}

void MyControls::DestroyAnswerStore() {
    if (KeepsAnswerStore())
        return;
    if (AnswerStoreCreated != 0)
        TypedAnswers.clear();
    AnswerStoreCreated = 0;
}

void MyControls::ClearTypedAnswers() {
    if (RowCount == 0)
        return;
    // The entries are blanked, not removed: ReadAnswer stores only within the list's present size,
    // so an empty vector would take none of the next item's answers.
    for (std::string& entry : TypedAnswers)
        entry.clear();
}

void MyControls::DiscardTypedAnswers() {
    // The entries themselves go, unlike in ClearTypedAnswers, and KeepsAnswerStore is not
    // consulted. ReadAnswer files nothing more until the list has been given a size again.
    TypedAnswers.clear();
    AnswerStoreCreated = 0;
}

// ---------------------------------------------------------------------------------------
// What a person sees.

QWidget* MyControls::ControlById(int id) const {
    switch (id) {
        case kTitleFrame:
            return TitleFrame;
        case kScoreFrame:
            return ScoreFrame;
        case kLevelFrame:
            return LevelFrame;
        case kItemCountFrame:
            return ItemCountFrame;
        case kCycleFrame:
            return CycleFrame;
        case kRowsFrame:
            return RowsFrame;
        case kSingleAnswerEdit:
            return SingleAnswerEdit;
        case kRowAnswerEdit:
            return RowAnswerEdit;
        default:
            break;
    }
    // The cast is needed because StaticSlot hands out a writable slot; here the slot is only read.
    if (QLabel** slot = StaticSlot(const_cast<MyControls&>(*this), id))
        return *slot;
    const int row = id % 1000;
    // The thousands choose the column and the remainder the row: 6001 is the right answer of row
    // 1. A row that does not exist gives null through RowCell.
    switch (id / 1000) {
        case 4:
            return RowCell(LabelTexts, row);
        case 5:
            return RowCell(GivenAnswerTexts, row);
        case 6:
            return RowCell(CorrectAnswerTexts, row);
        default:
            return nullptr;
    }
}

std::vector<PanelControlInfo> MyControls::VisibleControls() const {
    std::vector<PanelControlInfo> shown;
    const QWidget* dialog = Dialog();
    const auto add = [&](int id) {
        const QWidget* widget = ControlById(id);
        // isVisibleTo tells whether the control would show if the dialog did, so the list is also
        // right while the dialog itself is still hidden.
        if (!widget || (dialog && !widget->isVisibleTo(dialog)) ||
            (!dialog && widget->isHidden())) {
            return;
        }
        PanelControlInfo info;
        info.id = id;
        const QRect r = widget->geometry();
        info.x = r.x();
        info.y = r.y();
        info.w = r.width();
        info.h = r.height();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            info.text = FromQString(label->text());
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            info.text = FromQString(edit->text());
        }
        shown.push_back(std::move(info));
    };
    // This loop finds the statics by walking one run of ids; a static numbered outside that run
    // would be missing from the result.
    for (int id = kPromptText; id < kFirstStatusValue + kStatusLineCount; ++id)
        add(id);
    // A new frame or answer box has to be added here and in ControlById, or it will not be
    // reported.
    for (const int id : {kTitleFrame, kScoreFrame, kLevelFrame, kItemCountFrame, kCycleFrame,
                         kRowsFrame, kSingleAnswerEdit, kRowAnswerEdit}) {
        add(id);
    }
    for (const int base : {4000, 5000, 6000}) {
        for (int i = 0; i < RowCount; ++i)
            add(base + i);
    }
    return shown;
}

}  // namespace ardevo
