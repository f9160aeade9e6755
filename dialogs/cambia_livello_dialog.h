#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QLabel;
class QSlider;

namespace ardevo {

// The level at which the quiz starts, chosen on a vertical slider with the highest level at
// the top. Every change is applied at once: the session's level follows the slider and the
// index file's stored initial level is rewritten.
class CambiaLivelloDialog : public QDialog {
public:
    static constexpr int SliderId = 202;

    CambiaLivelloDialog(QWidget* parent, int templateId, std::int16_t lowLevel,
                        std::int16_t highLevel, std::int16_t openingLevel,
                        std::int16_t tickSpacing);

    // Runs the dialog; the chosen level after OK, the opening level after any other ending.
    std::int16_t Execute();
    void SetupWindow();
    void SliderMoved();
    void ShowLevelCounts();

    QSlider* LevelSlider = nullptr;
    QLabel* ChosenLevelText = nullptr;  // static 2001
    QLabel* UpToLevelText = nullptr;    // static 2002
    QLabel* LevelItemsText = nullptr;   // static 2003
    QLabel* MaxLevelText = nullptr;     // static 2004
    QLabel* TotalItemsText = nullptr;   // static 2005
    std::int16_t LowLevel = 1;
    std::int16_t HighLevel = 1;
    std::int16_t ChosenLevel = 1;
    std::int16_t TickSpacing = 1;
    std::int16_t OpeningLevel = 1;

private:
    std::vector<QWidget*> controls_;
};

}  // namespace ardevo
