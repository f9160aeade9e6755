#pragma once

#include <span>
#include <string_view>

namespace ardevo {

// Menu 1 and accelerator table 1 as data. Texts are UTF-8, with '&' before the
// underlined letter and '\t' before the key hint that the menu shows right-aligned.

// Ids 101 to 116 are the commands; the quiz commands carry 2xx ids until a quiz is loaded.
inline constexpr int MenuSeparatorId = 0;

struct MenuItemResource {
    int id = MenuSeparatorId;  // MenuSeparatorId: a separator
    std::string_view text;
    bool checked = false;  // the check mark at start
};

struct MenuPopupResource {
    std::string_view text;
    std::span<const MenuItemResource> items;
};

std::span<const MenuPopupResource> MainMenuResource();

// The menu text of a command as the resource holds it, found by its initial or switched id
// (empty when there is none); the quiz-menu switch gives the texts again unchanged.
std::string_view MenuItemText(int id);

// The quiz commands, from their id before a quiz is loaded to their id after.
struct QuizMenuSwitch {
    int initialId;
    int switchedId;
};
std::span<const QuizMenuSwitch> QuizMenuSwitches();
// The quiz information item: blank under its initial id, named after the quiz once switched.
inline constexpr int QuizInfoInitialId = 214;
inline constexpr int QuizInfoId = 114;
// The sound item: checkable, its check mark follows the sound setting.
inline constexpr int SoundItemId = 112;

// The learner's own items, at the end of the properties menu after a separator: the learner's
// settings, kept beside the drill's menu (MainMenuResource), which stays as it is. Checkable.
inline constexpr int TolerateLettersItemId = 117;
inline constexpr int TolerateSlipItemId = 118;
inline constexpr int RecordHistoryItemId = 131;
// A command, not a setting: the one learner's item without a check mark.
inline constexpr int ClearHistoryItemId = 132;
std::span<const MenuItemResource> LearnerPropertyItems();
// "Revoir mes erreurs": in the menu only when the learner's history is connected, which a
// replay never connects, so that the replayed menus stay as they were.
inline constexpr int ReviewItemId = 121;
// The learner's progress (Jeu menu), there only in a run that keeps the learner's history: a
// replay keeps none, and its menu lines stay as they were.
inline constexpr int ProgressItemId = 120;
extern const MenuItemResource LearnerProgressItem;
// The file menu's items for the open quiz, after "Ouvrir": kept beside the drill's menu like the
// learner's items, so that the replayed menus stay as they were.
inline constexpr int PrintItemId = 124;
inline constexpr int ShareItemId = 125;
std::span<const MenuItemResource> QuizFileItems();

// Accelerator table 1: a key in Qt's portable key-sequence form, and the command it sends.
struct AcceleratorResource {
    std::string_view key;
    int command;
};
std::span<const AcceleratorResource> MainAccelerators();

}  // namespace ardevo
