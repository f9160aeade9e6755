/*
 * Builds dialogs from the settings templates and compares each control with its template entry,
 * turned into pixels through the dialog's own font. The controls come back in template order, so
 * one index serves both lists, and positive ids also serve as object names and for lookup. Labels
 * are the exception to exact placement: they may grow sideways so that a one-line text shows
 * whole, which SetTemplateText works out anew for each text.
 */
#include "resources/settings_dialog_templates.h"
#include "dialogs/template_widgets.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QFont>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "resources/dialog_templates.h"

namespace ardevo {
namespace {

TEST(BuildSettingsDialog, MakesTheTemplatesControlsWhereTheySay) {
    for (const SettingsDialogTemplate* t :
         {&ChangeLevelTemplate(), &DimensionsTemplate(), &SpecialCharactersTemplate()}) {
        SCOPED_TRACE(t->id);
        QDialog dialog;
        const auto controls = BuildSettingsDialog(dialog, *t);
        ASSERT_EQ(controls.size(), t->controls.size());
        EXPECT_EQ(dialog.font().pointSize(), 8);
        // To be read after the build, which gives the dialog its 8 point font. The units of an
        // earlier font would give other pixel sizes.
        const DialogBaseUnits units = DialogBaseUnitsOf(dialog.font());
        EXPECT_EQ(dialog.size(), DialogUnitsToPixels(0, 0, t->width, t->height, units).size());
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const SettingsControl& c = t->controls[i];
            const QRect place = DialogUnitsToPixels(c.x, c.y, c.width, c.height, units);
            if (const auto* label = qobject_cast<QLabel*>(controls[i])) {
                // A text may grow sideways to show whole, never up or down.
                EXPECT_EQ(label->y(), place.y());
                EXPECT_EQ(label->height(), place.height());
                EXPECT_GE(label->width(), place.width());
                // A wrapping label can break its text over lines, so it may be narrower than the
                // text; one that does not wrap must hold it in full width.
                if (!label->wordWrap()) {
                    EXPECT_GE(label->width(),
                              QFontMetrics(label->font()).horizontalAdvance(label->text()));
                }
            } else {
                EXPECT_EQ(controls[i]->geometry(), place);
            }
            // Controls without a positive id are checked for their place alone, as the lookup by
            // id is used for positive ones.
            if (c.id > 0) {
                EXPECT_EQ(controls[i], TemplateControlById(*t, controls, c.id));
                EXPECT_EQ(controls[i]->objectName(), QString::number(c.id));
            }
        }
    }
}

// The button's id becomes the dialog's result. 1 equals QDialog::Accepted, but 2 is not
// QDialog::Rejected, which is 0, so callers must compare with the id.
TEST(BuildSettingsDialog, ButtonsEndTheDialogWithTheirIds) {
    for (int id : {1, 2}) {
        QDialog dialog;
        const auto controls = BuildSettingsDialog(dialog, ChangeLevelTemplate());
        auto* button =
            qobject_cast<QPushButton*>(TemplateControlById(ChangeLevelTemplate(), controls, id));
        ASSERT_NE(button, nullptr);
        dialog.show();
        button->click();
        EXPECT_EQ(dialog.result(), id);
    }
}

TEST(BuildSettingsDialog, TextsAreShownFromUtf8) {
    QDialog dialog;
    BuildSettingsDialog(dialog, SpecialCharactersTemplate());
    EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8("Caractères spéciaux"));
    QDialog level;
    const auto controls = BuildSettingsDialog(level, ChangeLevelTemplate());
    EXPECT_EQ(level.windowTitle(), "Changer le Niveau");
    // The cast relies on the last control of this template being a label; a control added after it
    // would break this check.
    EXPECT_EQ(static_cast<QLabel*>(controls.back())->text(), "Articles jusqu'au niveau :");
}

}  // namespace
}  // namespace ardevo

namespace ardevo {
namespace {

TEST(SetTemplateText, AOneLineTextGrowsToShowWholeACentredOneAboutItsCentre) {
    QDialog dialog;
    const auto controls = BuildSettingsDialog(dialog, ChangeLevelTemplate());
    auto* level = static_cast<QLabel*>(TemplateControlById(ChangeLevelTemplate(), controls, 2001));
    auto* count = static_cast<QLabel*>(TemplateControlById(ChangeLevelTemplate(), controls, 2002));
    // Both places are taken before a text is set, as the measure for growing and for going back.
    const QRect levelPlace = level->geometry();
    const QRect countPlace = count->geometry();

    SetTemplateText(*count, "32767");
    SetTemplateText(*level, "32767 32767");
    const QFontMetrics metrics(dialog.font());
    EXPECT_GE(count->width(), metrics.horizontalAdvance("32767"));
    // This label grows to the right alone, so its left edge has to stay.
    EXPECT_EQ(count->x(), countPlace.x());
    // Two lines high: a text with a blank wraps instead of growing.
    EXPECT_EQ(level->geometry(), levelPlace);
    // Twenty-five digits without a blank offer no place to wrap, so the label has to grow. It does
    // so to both sides, and the tolerance of 1 covers an odd number of added pixels.
    SetTemplateText(*level, "3276732767327673276732767");
    EXPECT_GT(level->width(), levelPlace.width());
    EXPECT_LE(std::abs(level->geometry().center().x() - levelPlace.center().x()), 1);
    // Short again: back to the template's place.
    SetTemplateText(*count, "1");
    // The width must be worked out from the template's place and not from the current one, or a
    // label that once grew would stay wide.
    EXPECT_EQ(count->geometry(), countPlace);
}

}  // namespace
}  // namespace ardevo
