/*
 * Describes the change-level, dimensions and special-characters dialogs as constant data: an array
 * of controls for each, and a template that adds the caption, font, place and size. A template's
 * span points at its array, and both are static, so the references returned at the end stay valid
 * for the whole run.
 */
#include "resources/settings_dialog_templates.h"

#include <algorithm>
#include <array>

namespace ardevo {

namespace {

using K = SettingsControlKind;

// Each value shares its row with its caption: 2004 at y 51 is the highest level, 2005 at 63 the
// total, 2003 at 100 the items of the level, 2002 at 114 those up to it. The array size must
// follow the entries: one too many fails to compile, but one too few silently adds a blank push
// button with id 0.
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

// The two value texts start empty and stand in the columns of their labels: 3001 spans x 16 to 36
// under the label at 8 to 54, 3002 spans 70 to 90 under the one at 62 to 108.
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

// After the font size come x, y, width and height: this dialog is placed at 42, 71 and measures
// 207 by 147 units.
constexpr SettingsDialogTemplate kChangeLevel{
    2, "Changer le Niveau", "MS Sans Serif", 8, 42, 71, 207, 147, kChangeLevelControls};
constexpr SettingsDialogTemplate kDimensions{
    3, "Modifier Dimensions", "MS Sans Serif", 8, 6, 15, 207, 146, kDimensionsControls};
constexpr SettingsDialogTemplate kSpecialCharacters{
    5, "Caractères spéciaux", "MS Sans Serif", 8, 33, 26, 263, 164, kSpecialCharactersControls};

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

}  // namespace ardevo
