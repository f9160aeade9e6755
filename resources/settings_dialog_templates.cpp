#include "resources/settings_dialog_templates.h"

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVariant>
#include <algorithm>
#include <array>

#include "app/qt_text.h"
#include "resources/dialog_templates.h"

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

// The place the template gives a static control, kept for SetTemplateText.
constexpr char kTemplateRect[] = "templateRect";

void FitLabel(QLabel& label) {
    const QRect base = label.property(kTemplateRect).toRect();
    const QFontMetrics metrics(label.font());
    const bool oneLine = base.height() < 2 * metrics.height();
    const QString text = label.text();
    label.setWordWrap(!oneLine);
    const int needed = metrics.horizontalAdvance(text) + 2;
    const bool canWrap = !oneLine && text.contains(QLatin1Char(' '));
    if (text.contains(QLatin1Char('\n')) || canWrap || needed <= base.width()) {
        label.setGeometry(base);
        return;
    }
    QRect grown = base;
    if (label.alignment() & Qt::AlignHCenter) {
        grown.setLeft(base.center().x() - needed / 2);
    }
    grown.setWidth(needed);
    label.setGeometry(grown);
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

std::vector<QWidget*> BuildSettingsDialog(QDialog& dialog, const SettingsDialogTemplate& t) {
    QFont font(QString::fromLatin1(t.fontFace.data(), static_cast<qsizetype>(t.fontFace.size())),
               t.pointSize);
    dialog.setFont(font);
    dialog.setWindowTitle(ToQString(t.caption));
    const DialogBaseUnits units = DialogBaseUnitsOf(dialog.font());
    const QRect frame = DialogUnitsToPixels(t.x, t.y, t.width, t.height, units);
    dialog.setFixedSize(frame.size());
    if (QWidget* parent = dialog.parentWidget()) {
        dialog.move(parent->window()->geometry().topLeft() + frame.topLeft());
    }

    std::vector<QWidget*> controls;
    controls.reserve(t.controls.size());
    for (const SettingsControl& c : t.controls) {
        QWidget* widget = MakeControl(dialog, c);
        widget->setGeometry(DialogUnitsToPixels(c.x, c.y, c.width, c.height, units));
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setProperty(kTemplateRect, widget->geometry());
            FitLabel(*label);
        }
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

void SetTemplateText(QLabel& label, const QString& text) {
    label.setText(text);
    if (label.property(kTemplateRect).isValid()) {
        FitLabel(label);
    }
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
