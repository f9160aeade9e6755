#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

class QLabel;
class QSlider;

namespace ardevo {

// The two layout settings of the main panel, each on its own vertical slider with the
// largest value at the top. Nothing changes until the dialog ends with OK.
class DimensioneDialog : public QDialog {
public:
    static constexpr int HorizontalSliderId = 3003;
    static constexpr int VerticalSliderId = 3004;

    DimensioneDialog(QWidget* parent, int templateId);

    // Runs the dialog; on OK the two settings take the sliders' values. Returns the result
    // (1 for OK).
    int Execute();
    void SetupWindow();
    void HorizontalMoved();
    void VerticalMoved();

    QSlider* HorizontalSlider = nullptr;
    QSlider* VerticalSlider = nullptr;
    QLabel* HorizontalText = nullptr;  // static 3001
    QLabel* VerticalText = nullptr;    // static 3002
    std::int16_t ChosenHorizontal = 0;
    std::int16_t ChosenVertical = 0;

private:
    std::vector<QWidget*> controls_;
};

}  // namespace ardevo
