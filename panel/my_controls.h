#pragma once

#include <cstdint>
#include <string>
#include <vector>

class QLabel;
class QFrame;
class QWidget;

namespace ardevo {

class MyEdit;

// The main panel: every child control of the main dialog, laid out from the two dimension
// settings and the loaded quiz's sizes. Controls are children of the main dialog (Qt owns
// them); the pointers here do not own.
class MyControls {
public:
    MyControls();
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

    // Question and answer fields.
    void ShowQuestion();
    void ReadAnswer(std::string& buffer);
    void GetAnswerText(std::string& buffer);
    void ClearAnswer();
    void CreateAnswerStore();
    void DestroyAnswerStore();

    MyEdit* CurrentAnswerEdit() const;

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
};

}  // namespace ardevo
