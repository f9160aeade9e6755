/*
 * Turns dialog templates into Qt widgets. BuildSettingsDialog sets the dialog's font first,
 * measures base units from it, then converts each control's rectangle from dialog units to pixels.
 * A label also keeps its template rectangle as a dynamic property; FitLabel starts from that on
 * every text change, so a label widened for a long text shrinks again for a short one. The widgets
 * come back in template order, which TemplateControlById needs to pair them with their ids.
 */
#include "dialogs/template_widgets.h"

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QString>
#include <QVariant>
#include <algorithm>

#include "dialogs/qt_text.h"

namespace ardevo {

namespace {

using K = SettingsControlKind;

// The place the template gives a static control, kept for SetTemplateText.
constexpr char kTemplateRect[] = "templateRect";

void FitLabel(QLabel& label) {
    const QRect base = label.property(kTemplateRect).toRect();
    const QFontMetrics metrics(label.font());
    // A rectangle less than two text lines high counts as one line: with a font 15 pixels high, 29
    // pixels hold one line and 30 allow wrapping.
    const bool oneLine = base.height() < 2 * metrics.height();
    const QString text = label.text();
    label.setWordWrap(!oneLine);
    const int needed = metrics.horizontalAdvance(text) + 2;
    const bool canWrap = !oneLine && text.contains(QLatin1Char(' '));
    // Text with line breaks, text that can wrap at a space and text that fits all keep the
    // template's rectangle; what remains is too wide and has to grow.
    if (text.contains(QLatin1Char('\n')) || canWrap || needed <= base.width()) {
        label.setGeometry(base);
        return;
    }
    QRect grown = base;
    if (label.alignment() & Qt::AlignHCenter) {
        // setLeft moves only the left edge, so the width must be set after it. A base from x 10 to
        // 109 has its centre at 59; a text needing 140 pixels then starts at 59 - 70 = -11 and
        // ends at 128.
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
            // The control's id becomes the dialog's result code, so the caller of exec() can tell
            // the buttons apart.
            QObject::connect(button, &QPushButton::clicked, &dialog,
                             [&dialog, result] { dialog.done(result); });
            return button;
        }
        case K::LeftText:
        case K::CentredText: {
            auto* label = new QLabel(ToQString(c.text), &dialog);
            // Plain text keeps Qt from reading characters such as < as markup.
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

DialogBaseUnits DialogBaseUnitsOf(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Adding 26, half of 52, rounds to the nearest pixel: a total of 390, or 7.5 a letter, gives
    // 416 / 52 = 8.
    return {(letters + 26) / 52, metrics.height()};
}

QFont DialogTemplateFont(const DialogTemplate& dialog) {
    QString face =
        QString::fromLatin1(dialog.fontFace.data(), static_cast<qsizetype>(dialog.fontFace.size()));
    // No Linux desktop has the templates' Windows face, and the one fontconfig gives instead
    // depends on the fonts installed: DejaVu Sans, which the package depends on, keeps every
    // dialog's size the same on every machine (letters it lacks still come from fontconfig's
    // fallbacks). A substitute set for the face (a test's narrower one) still wins.
    if (face == QLatin1String("MS Sans Serif") && QFont::substitutes(face).isEmpty())
        face = QStringLiteral("DejaVu Sans");
    return QFont(face, dialog.fontPointSize);
}

int DialogUnitsToPixelsX(int x, const DialogBaseUnits& units) {
    // Multiplying before dividing keeps the fraction until the end: 50 units at bx 7 give 350 / 4
    // = 87, not 50.
    return x * units.bx / 4;
}

int DialogUnitsToPixelsY(int y, const DialogBaseUnits& units) {
    return y * units.by / 8;
}

QRect DialogUnitsToPixels(int x, int y, int cx, int cy, const DialogBaseUnits& units) {
    // Position and size are truncated separately, so a right edge can fall a pixel short of its
    // own conversion: at bx 7, x 1 and cx 1 give 1 + 1 = 2, while 2 units give 3.
    return QRect(DialogUnitsToPixelsX(x, units), DialogUnitsToPixelsY(y, units),
                 DialogUnitsToPixelsX(cx, units), DialogUnitsToPixelsY(cy, units));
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
        // The template's position counts from the top left of the parent window's client area,
        // since geometry() leaves out the window frame.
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
        // An id of -1 leaves the widget without an object name.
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
    // The range comes before the value, because setValue clamps to the range in force at that
    // moment.
    slider.setRange(minimum, maximum);
    slider.setSingleStep(1);
    // At least 1, so that a spacing of 0 still leaves a page step that moves the thumb.
    slider.setPageStep(std::max(1, tickSpacing));
    slider.setTickInterval(std::max(1, tickSpacing));
    slider.setValue(position);
}

void SetTemplateText(QLabel& label, const QString& text) {
    label.setText(text);
    // A label without the stored rectangle only gets its new text and keeps its geometry.
    if (label.property(kTemplateRect).isValid()) {
        FitLabel(label);
    }
}

QWidget* TemplateControlById(const SettingsDialogTemplate& t, const std::vector<QWidget*>& controls,
                             int id) {
    // Pairs by index and stops at the shorter list. The first control with the id wins, and an
    // unknown id gives null.
    for (std::size_t i = 0; i < t.controls.size() && i < controls.size(); ++i) {
        if (t.controls[i].id == id) {
            return controls[i];
        }
    }
    return nullptr;
}

}  // namespace ardevo
