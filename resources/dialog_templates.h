#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace ardevo {

// The program's own dialog templates as data: positions and sizes in dialog units, which
// depend on the dialog's font (dialogs/template_widgets.h converts them). Texts are UTF-8.

enum class DialogControlKind { Button, Static, Edit };

struct DialogControlTemplate {
    int id = 0;
    DialogControlKind kind = DialogControlKind::Static;
    std::string_view text;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t style = 0;
};

struct DialogTemplate {
    int id = 0;
    std::string_view caption;
    std::string_view fontFace;
    int fontPointSize = 0;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    std::uint32_t style = 0;
    std::span<const DialogControlTemplate> controls;

    const DialogControlTemplate* Control(int controlId) const;
};

inline constexpr int MainDialogTemplateId = 1;
inline constexpr int RankingDialogTemplateId = 4;

// Window styles the templates use.
inline constexpr std::uint32_t kStyleChildVisibleBorder = 0x50800000;
inline constexpr std::uint32_t kAnswerEditStyle = 0x50811080;
inline constexpr std::uint32_t kFrameStyleBlack = 0x0007;
inline constexpr std::uint32_t kFrameStyleSunken = 0x1000;

// Nothing for a template id the program does not hold.
const DialogTemplate* FindDialogTemplate(int id);
const DialogTemplate& MainDialogTemplate();
const DialogTemplate& RankingDialogTemplate();

}  // namespace ardevo
