#include "dialogs/dimensione_dialog.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include "dialogs/dialog_runner.h"
#include "dialogs/shell_look.h"
#include "dialogs/template_widgets.h"
#include "engine/display_settings.h"
#include "engine/program_state.h"
#include "files/dimension_limits.h"
#include "resources/settings_dialog_templates.h"

namespace ardevo {

DimensioneDialog::DimensioneDialog(QWidget* parent, int /*templateId*/)
    : QDialog(parent), ChosenHorizontal(HorizontalDimension), ChosenVertical(VerticalDimension) {
    const SettingsDialogTemplate& t = DimensionsTemplate();
    controls_ = BuildSettingsDialog(*this, t);
    HorizontalText = static_cast<QLabel*>(TemplateControlById(t, controls_, 3001));
    VerticalText = static_cast<QLabel*>(TemplateControlById(t, controls_, 3002));
    HorizontalSlider =
        MakeVerticalSlider(*this, HorizontalSliderId, 30 - ShellLook.HorizontalSliderShift, 40);
    VerticalSlider =
        MakeVerticalSlider(*this, VerticalSliderId, 125 - ShellLook.VerticalSliderShift, 40);
    // Named after the template's caption above each slider, for a screen reader.
    HorizontalSlider->setAccessibleName(QStringLiteral("Dimension horizontale"));
    VerticalSlider->setAccessibleName(QStringLiteral("Dimension verticale"));
    connect(HorizontalSlider, &QSlider::valueChanged, this, [this] { HorizontalMoved(); });
    connect(VerticalSlider, &QSlider::valueChanged, this, [this] { VerticalMoved(); });
}

int DimensioneDialog::Execute() {
    SetupWindow();
    const int result = Dialogs->RunDialog(*this);
    if (result == 1) {
        // A setting outside a slider's range (0 before any configuration) takes the value of
        // the clamped thumb.
        HorizontalMoved();
        VerticalMoved();
        SetDimensions(ChosenHorizontal, ChosenVertical);
    }
    return result;
}

void DimensioneDialog::SetupWindow() {
    {
        // The thumbs are placed, not moved by the user: the texts keep the settings as they
        // are, also when a thumb had to be clamped.
        const QSignalBlocker horizontal(HorizontalSlider);
        const QSignalBlocker vertical(VerticalSlider);
        SetSliderRange(*HorizontalSlider, -HorizontalDimensionMax, -HorizontalDimensionMin, 5,
                       -ChosenHorizontal);
        SetSliderRange(*VerticalSlider, -VerticalDimensionMax, -VerticalDimensionMin, 10,
                       -ChosenVertical);
    }
    SetTemplateText(*HorizontalText, QString::number(ChosenHorizontal));
    SetTemplateText(*VerticalText, QString::number(ChosenVertical));
}

void DimensioneDialog::HorizontalMoved() {
    const auto value = static_cast<std::int16_t>(-HorizontalSlider->value());
    if (value != ChosenHorizontal) {
        ChosenHorizontal = value;
        SetTemplateText(*HorizontalText, QString::number(ChosenHorizontal));
    }
}

void DimensioneDialog::VerticalMoved() {
    const auto value = static_cast<std::int16_t>(-VerticalSlider->value());
    if (value != ChosenVertical) {
        ChosenVertical = value;
        SetTemplateText(*VerticalText, QString::number(ChosenVertical));
    }
}

}  // namespace ardevo
