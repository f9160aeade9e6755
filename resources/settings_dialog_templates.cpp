#include "resources/settings_dialog_templates.h"

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <algorithm>
#include <array>

#include "app/qt_text.h"

namespace ardevo {

namespace {

using K = SettingsControlKind;

constexpr std::array<SettingsControl, 14> kChangeLevelControls{{
    {K::PushButton, 1, "Ok", 148, 6, 50, 14},
    {K::PushButton, 2, "Annuler", 148, 24, 50, 14},
    {K::LeftText, -1, "Niveau", 16, 7, 24, 9},
    {K::CentredText, 2001, "16", 18, 113, 18, 18},
    {K::LeftText, 2002, "164", 158, 114, 14, 10},
    {K::LeftText, 2003, "12", 158, 100, 14, 10},
    {K::Frame, -1, "", 55, 90, 126, 43},
    {K::LeftText, 2004, "17", 134, 51, 14, 10},
    {K::Frame, -1, "", 55, 46, 126, 33},
    {K::LeftText, 2005, "188", 134, 63, 14, 10},
    {K::LeftText, -1, "Niveau maximum :", 63, 51, 59, 10},
    {K::LeftText, -1, "Total d'articles :", 63, 63, 65, 10},
    {K::LeftText, -1, "Articles du niveau :", 64, 100, 82, 10},
    {K::LeftText, -1, "Articles jusqu'au niveau :", 64, 114, 92, 10},
}};

constexpr std::array<SettingsControl, 6> kDimensionsControls{{
    {K::DefaultPushButton, 1, "OK", 148, 6, 50, 14},
    {K::PushButton, 2, "Cancel", 148, 24, 50, 14},
    {K::LeftText, -1, "Dimension horizontale", 8, 8, 46, 20},
    {K::LeftText, -1, "Dimension verticale", 62, 8, 46, 20},
    {K::CentredText, 3001, "", 16, 115, 20, 20},
    {K::CentredText, 3002, "", 70, 115, 20, 20},
}};

// The text control of template 5 stays empty here: the dialog lays its text out itself.
constexpr std::array<SettingsControl, 3> kSpecialCharactersControls{{
    {K::DefaultPushButton, 1, "Ok", 212, 143, 36, 15},
    {K::Frame, -1, "", 4, 10, 254, 126},
    {K::LeftText, -1, "", 10, 16, 242, 113},
}};

constexpr SettingsDialogTemplate kChangeLevel{
    2, "Changer le Niveau", "MS Sans Serif", 8, 42, 71, 207, 147, kChangeLevelControls};
constexpr SettingsDialogTemplate kDimensions{
    3, "Modifier Dimensions", "MS Sans Serif", 8, 6, 15, 207, 146, kDimensionsControls};
// "Caractères spéciaux" in Windows-1252.
constexpr SettingsDialogTemplate kSpecialCharacters{5,
                                                    "Caract\xE8res sp\xE9"
                                                    "ciaux",
                                                    "MS Sans Serif",
                                                    8,
                                                    33,
                                                    26,
                                                    263,
                                                    164,
                                                    kSpecialCharactersControls};

// The platform scales dialog units with a rounded multiply-divide.
int MulDiv(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

QWidget* MakeControl(QDialog& dialog, const SettingsControl& c) {
    switch (c.kind) {
        case K::PushButton:
        case K::DefaultPushButton: {
            auto* button = new QPushButton(ToQString(c.text), &dialog);
            button->setDefault(c.kind == K::DefaultPushButton);
            const int result = c.id;
            QObject::connect(button, &QPushButton::clicked, &dialog,
                             [&dialog, result] { dialog.done(result); });
            return button;
        }
        case K::LeftText:
        case K::CentredText: {
            auto* label = new QLabel(ToQString(c.text), &dialog);
            label->setTextFormat(Qt::PlainText);
            label->setWordWrap(true);
            label->setAlignment(c.kind == K::CentredText ? Qt::AlignHCenter | Qt::AlignTop
                                                         : Qt::AlignLeft | Qt::AlignTop);
            return label;
        }
        case K::Frame: {
            auto* frame = new QFrame(&dialog);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            return frame;
        }
    }
    return nullptr;
}

}  // namespace

const SettingsDialogTemplate& ChangeLevelTemplate() {
    return kChangeLevel;
}
const SettingsDialogTemplate& DimensionsTemplate() {
    return kDimensions;
}
const SettingsDialogTemplate& SpecialCharactersTemplate() {
    return kSpecialCharacters;
}

TemplateBaseUnits TemplateBaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    TemplateBaseUnits units;
    units.x = std::max(1, (letters + 26) / 52);
    units.y = std::max(1, metrics.height());
    return units;
}

QRect TemplateUnitsToPixels(const TemplateBaseUnits& units, int x, int y, int width, int height) {
    return {MulDiv(x, units.x, 4), MulDiv(y, units.y, 8), MulDiv(width, units.x, 4),
            MulDiv(height, units.y, 8)};
}

std::vector<QWidget*> BuildSettingsDialog(QDialog& dialog, const SettingsDialogTemplate& t) {
    QFont font(QString::fromLatin1(t.fontFace.data(), static_cast<qsizetype>(t.fontFace.size())),
               t.pointSize);
    dialog.setFont(font);
    dialog.setWindowTitle(ToQString(t.caption));
    const TemplateBaseUnits units = TemplateBaseUnitsOf(dialog.font());
    const QRect frame = TemplateUnitsToPixels(units, t.x, t.y, t.width, t.height);
    dialog.setFixedSize(frame.size());
    if (QWidget* parent = dialog.parentWidget()) {
        dialog.move(parent->window()->geometry().topLeft() + frame.topLeft());
    }

    std::vector<QWidget*> controls;
    controls.reserve(t.controls.size());
    for (const SettingsControl& c : t.controls) {
        QWidget* widget = MakeControl(dialog, c);
        widget->setGeometry(TemplateUnitsToPixels(units, c.x, c.y, c.width, c.height));
        if (c.id != -1) {
            widget->setObjectName(QString::number(c.id));
        }
        controls.push_back(widget);
    }
    return controls;
}

QSlider* MakeVerticalSlider(QDialog& dialog, int id, int x, int y) {
    auto* slider = new QSlider(Qt::Vertical, &dialog);
    slider->setObjectName(QString::number(id));
    // Minimum at the top, and the arrow keys move the thumb the way they point.
    slider->setInvertedAppearance(true);
    slider->setInvertedControls(true);
    slider->setTickPosition(QSlider::TicksRight);
    slider->setTracking(true);
    slider->setGeometry(x, y, 32, 140);
    return slider;
}

void SetSliderRange(QSlider& slider, int minimum, int maximum, int tickSpacing, int position) {
    slider.setRange(minimum, maximum);
    slider.setSingleStep(1);
    slider.setPageStep(std::max(1, tickSpacing));
    slider.setTickInterval(std::max(1, tickSpacing));
    slider.setValue(position);
}

QWidget* TemplateControlById(const SettingsDialogTemplate& t, const std::vector<QWidget*>& controls,
                             int id) {
    for (std::size_t i = 0; i < t.controls.size() && i < controls.size(); ++i) {
        if (t.controls[i].id == id) {
            return controls[i];
        }
    }
    return nullptr;
}

}  // namespace ardevo
