#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "panel/panel_host.h"

class QLabel;
class QString;
class QFrame;
class QWidget;

namespace ardevo {

class MyEdit;
struct PanelLayoutInputs;

// One visible control of the panel as a person sees it: its id, its rectangle in the main
// dialog and its text (an answer box's typed text), UTF-8.
struct PanelControlInfo {
    int id = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    std::string text;

    friend bool operator==(const PanelControlInfo&, const PanelControlInfo&) = default;
};

// The main panel: every child control of the main dialog, laid out from the two dimension
// settings and the loaded quiz's sizes. Controls are children of the main dialog (Qt owns
// them); the pointers here do not own.
class MyControls {
public:
    explicit MyControls(PanelHost& host);
    ~MyControls();
    MyControls(const MyControls&) = delete;
    MyControls& operator=(const MyControls&) = delete;

    // Layout.
    void CreatePanelControls();
    void CreatePanelWindows();
    void CreateFixedWindows();
    void PlaceFixedControls();
    void DestroyPanelControls();
    void ShowPanel();
    void RebuildPanel();
    void Relayout();
    // Relayout keeping the answers typed for the item's earlier columns, which a rebuild
    // empties otherwise: the rows stay as the learner left them.
    void RelayoutKeepingTypedAnswers();
    void ApplyFont(std::int16_t redraw);

    // Status display.
    void UpdateName();
    void UpdateStatus();
    void UpdateLevelCounts();
    void UpdateScoreValidity();
    void UpdateCycleCounts();
    void UpdateAnswerRows();
    void ResetAnswerRows();
    void RestorePanelTexts(const std::string& text);
    // Marks the row answered wrong (display mode 2) until the rows are reset: its typed answer
    // struck, its right answer underlined, both in colour too; `spoken` tells a screen reader.
    void MarkWrongRow(int row, const QString& spoken);
    // The rows marked wrong since they were last reset.
    const std::vector<int>& MarkedRows() const { return markedRows_; }

    // Question and answer fields.
    void ShowQuestion();
    void ReadAnswer(std::string& buffer);
    void GetAnswerText(std::string& buffer);
    void ClearAnswer();
    void CreateAnswerStore();
    void DestroyAnswerStore();
    void ClearTypedAnswers();
    // The quiz is gone: nothing typed for its item is kept, whatever a restore kept.
    void DiscardTypedAnswers();

    MyEdit* CurrentAnswerEdit() const;
    // Every control shown in the main dialog, by increasing id.
    std::vector<PanelControlInfo> VisibleControls() const;
    // The control with id `id` (statics, frames, answer boxes, rows), or none.
    QWidget* ControlById(int id) const;

    std::int16_t PanelCreated = 0;
    std::int16_t AnswerStoreCreated = 0;
    MyEdit* SingleAnswerEdit = nullptr;
    MyEdit* RowAnswerEdit = nullptr;
    QLabel* TitleFrame = nullptr;
    QLabel* ScoreFrame = nullptr;
    QLabel* LevelFrame = nullptr;
    QLabel* ItemCountFrame = nullptr;
    QLabel* CycleFrame = nullptr;
    QLabel* RowsFrame = nullptr;
    std::vector<QLabel*> StatusLabels;  // ids 5 to 15
    QLabel* TitleText = nullptr;
    QLabel* NameText = nullptr;
    QLabel* ScoreText = nullptr;
    QLabel* PromptText = nullptr;
    std::vector<QLabel*> StatusValues;  // ids 16 to 26
    std::vector<QLabel*> LabelTexts, GivenAnswerTexts, CorrectAnswerTexts;
    std::int16_t RowCount = 0;

private:
    QWidget* Dialog() const { return &host_.PanelWidget(); }
    // The geometry's inputs as the session and the display settings hold them now.
    static PanelLayoutInputs LayoutInputs();
    // Moves RowAnswerEdit over the given-answer cell of `row`.
    void MoveRowAnswerEdit(int row);
    QLabel* GivenAnswer(int row) const;
    QLabel* CorrectAnswer(int row) const;
    bool RowMode() const;
    // The answer store is kept through a rebuild: while a session is restored, or for
    // RelayoutKeepingTypedAnswers.
    bool KeepsAnswerStore() const;

    PanelHost& host_;
    bool keepTypedAnswers_ = false;
    std::vector<int> markedRows_;
    void ShowRowMark(int row, bool marked, const QString& spoken);
};

}  // namespace ardevo
