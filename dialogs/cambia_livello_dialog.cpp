/*
 * Moves the session's level along with a slider and returns the level to start at. The constructor
 * only builds the widgets; Execute fills them through SetupWindow, runs the dialog and settles the
 * result, so Session and Dialogs must be set before it is called. A move of the slider goes
 * through SliderMoved to ShowLevelCounts, which applies the level and shows its counts. The slider
 * holds levels negated, so each reading or setting of it flips the sign.
 */
#include "dialogs/cambia_livello_dialog.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

#include "dialogs/dialog_runner.h"
#include "dialogs/shell_look.h"
#include "dialogs/template_widgets.h"
#include "engine/gestore_file.h"
#include "engine/program_state.h"
#include "resources/settings_dialog_templates.h"

namespace ardevo {

CambiaLivelloDialog::CambiaLivelloDialog(QWidget* parent, int /*templateId*/, std::int16_t lowLevel,
                                         std::int16_t highLevel, std::int16_t openingLevel,
                                         std::int16_t tickSpacing)
    : QDialog(parent),
      LowLevel(lowLevel),
      HighLevel(highLevel),
      ChosenLevel(openingLevel),
      TickSpacing(tickSpacing),
      OpeningLevel(openingLevel) {
    const SettingsDialogTemplate& t = ChangeLevelTemplate();
    controls_ = BuildSettingsDialog(*this, t);
    const auto label = [&](int id) {
        return static_cast<QLabel*>(TemplateControlById(t, controls_, id));
    };
    ChosenLevelText = label(2001);
    UpToLevelText = label(2002);
    LevelItemsText = label(2003);
    MaxLevelText = label(2004);
    TotalItemsText = label(2005);

    LevelSlider = MakeVerticalSlider(*this, SliderId, 30 - ShellLook.LevelSliderShift, 35);
    LevelSlider->setAccessibleName(QStringLiteral("Niveau"));
    connect(LevelSlider, &QSlider::valueChanged, this, [this] { SliderMoved(); });
}

std::int16_t CambiaLivelloDialog::Execute() {
    SetupWindow();
    const int result = Dialogs->RunDialog(*this);
    if (result == 1) {
        return static_cast<std::int16_t>(-LevelSlider->value());
    }
    // The file is to agree with the level the dialog returns.
    if (ChosenLevel != OpeningLevel && Session) {
        // Moves were applied as they happened: opened at 3, moved to 5 and cancelled, the session
        // and the file both stand at 5 and go back to 3 here.
        Session->SetLevel(OpeningLevel);
        Session->WriteInitialLevel(OpeningLevel);
    }
    return OpeningLevel;
}

void CambiaLivelloDialog::SetupWindow() {
    {
        // Setting the range moves the thumb; that is not the learner's choice.
        const QSignalBlocker blocker(LevelSlider);
        // Levels 1 to 10 with 3 chosen give a slider from -10 to -1 standing at -3.
        SetSliderRange(*LevelSlider, -HighLevel, -LowLevel, TickSpacing, -ChosenLevel);
    }
    // Called directly, since the blocked signal did not bring the first texts.
    ShowLevelCounts();
    SetTemplateText(*MaxLevelText, QString::number(Session->MaxLevel));
    // ItemsUpToLevel follows the session's current level, so the total is read at the highest
    // level for a moment; the chosen level must be put back afterwards.
    Session->SetLevel(Session->MaxLevel);
    SetTemplateText(*TotalItemsText, QString::number(Session->ItemsUpToLevel));
    Session->SetLevel(ChosenLevel);
}

void CambiaLivelloDialog::SliderMoved() {
    const auto level = static_cast<std::int16_t>(-LevelSlider->value());
    if (level != ChosenLevel) {
        ChosenLevel = level;
        ShowLevelCounts();
    }
}

void CambiaLivelloDialog::ShowLevelCounts() {
    // Comes before the texts: the counts read below are those of the level set here.
    Session->SetLevel(ChosenLevel);
    // Not checked: a level that cannot be stored only means the quiz starts elsewhere.
    Session->WriteInitialLevel(ChosenLevel);
    SetTemplateText(*ChosenLevelText, QString::number(ChosenLevel));
    SetTemplateText(*LevelItemsText, QString::number(Session->LevelItemCount));
    SetTemplateText(*UpToLevelText, QString::number(Session->ItemsUpToLevel));
}

}  // namespace ardevo
