#include "resources/dialog_templates.h"

#include <algorithm>
#include <array>

namespace ardevo {

namespace {

// Dialog 1, the main dialog: its two answer boxes only; the panel makes everything else and
// replaces the template's size by its own layout.
constexpr std::array kMainDialogControls = {
    DialogControlTemplate{101, DialogControlKind::Edit, "", 0, 0, 0, 0, kAnswerEditStyle},
    DialogControlTemplate{102, DialogControlKind::Edit, "", 0, 0, 0, 0, kAnswerEditStyle},
};

// Dialog 4, the ranking list: the table's statics are made by the dialog in pixels; the
// template holds the button and the frame around the table.
constexpr std::uint32_t kDefaultPushButtonStyle = 0x50010001;
constexpr std::array kRankingDialogControls = {
    DialogControlTemplate{1, DialogControlKind::Button, "Ok", 373, 181, 36, 15,
                          kDefaultPushButtonStyle},
    DialogControlTemplate{-1, DialogControlKind::Static, "", 4, 10, 420, 166,
                          kFrameStyleSunken | kFrameStyleBlack},
};

constexpr std::string_view kTemplateFont = "MS Sans Serif";

const DialogTemplate kMainDialog{
    MainDialogTemplateId, "", kTemplateFont, 8, 6, 15, 196, 83, 0x50800044, kMainDialogControls};
const DialogTemplate kRankingDialog{
    RankingDialogTemplateId, "Rang", kTemplateFont, 8, 0, 0, 429, 199, 0, kRankingDialogControls};

}  // namespace

const DialogControlTemplate* DialogTemplate::Control(int controlId) const {
    const auto found = std::find_if(controls.begin(), controls.end(),
                                    [controlId](const auto& c) { return c.id == controlId; });
    return found == controls.end() ? nullptr : &*found;
}

const DialogTemplate* FindDialogTemplate(int id) {
    if (id == MainDialogTemplateId)
        return &kMainDialog;
    if (id == RankingDialogTemplateId)
        return &kRankingDialog;
    return nullptr;
}

const DialogTemplate& MainDialogTemplate() {
    return kMainDialog;
}

const DialogTemplate& RankingDialogTemplate() {
    return kRankingDialog;
}

}  // namespace ardevo
