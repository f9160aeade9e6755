/*
 * Keeps the main menu, the items held beside it, the quiz-id switches and the accelerators as
 * constant tables, and hands them out as spans over static arrays that last as long as the
 * program. The menu tables carry the quiz commands under their initial ids, while the accelerators
 * name them by their switched ids, and the switch table ties the two together. The one lookup, by
 * command id, maps a switched id back to its initial one and then searches the popups.
 */
#include "resources/main_menu.h"

#include <array>

namespace ardevo {

namespace {

// Literals are split where a hex escape would swallow the letter after it.
constexpr std::array<MenuItemResource, 2> FileItems = {{
    {101, "&Ouvrir\tF1"},
    {102, "&Quitter\tF5"},
}};

// The review item is listed here without any condition, so whoever builds the menu from this table
// has to apply the one the header gives.
constexpr std::array<MenuItemResource, 5> GameItems = {{
    {207, "&Changer le Niveau\tF6"},
    {208, "&Recommencer\tF4"},
    {209, "&Effacer la Réponse\tESC"},
    {210, "&Score\tF3"},
    {ReviewItemId, "Re&voir mes erreurs"},
}};

constexpr std::array<MenuItemResource, 7> PropertyItems = {{
    {211, "&Nom\tF2"},
    {SoundItemId, "&Son\tCtrl+S (Éliminer ou o Insérer aussi le Sons de Système)", true},
    {MenuSeparatorId, ""},
    {203, "Choisir la &Police"},
    {206, "Modifier &Dimensions"},
    {204, "&Ouvrir Configuration"},
    {205, "Enregister &Configuration"},
}};

// These items are in no popup below, so MenuItemText gives an empty text for their ids.
constexpr std::array<MenuItemResource, 4> LearnerItems = {{
    {TolerateLettersItemId, "Tolérer &majuscules et accents"},
    {TolerateSlipItemId, "Tolérer une faute de &frappe"},
    {RecordHistoryItemId, "Enregistrer mon &historique"},
    {ClearHistoryItemId, "Effacer mon historique…"},
}};

constexpr std::array<MenuItemResource, 2> OpenQuizItems = {{
    {PrintItemId, "&Imprimer…"},
    {ShareItemId, "Enregistrer pour &partager…"},
}};

// The blank item 214 has no entry in Switches: MenuItemText returns an empty text for both 214 and
// 114.
constexpr std::array<MenuItemResource, 5> HelpItems = {{
    {215, "&Caractères spéciaux"},
    {113, "I&nformations sur Ardevo"},
    {QuizInfoInitialId, ""},
    {115, "In&struments"},
    {116, "Conditions d'&Usage"},
}};

constexpr std::array<MenuPopupResource, 4> Popups = {{
    {"&Fichier", FileItems},
    {"&Jeu", GameItems},
    {"&Propriétés", PropertyItems},
    {"&Aide", HelpItems},
}};

// Each pair lies exactly 100 apart, but MenuItemText reads the table and not the difference: 101
// has no pair and stays 101.
constexpr std::array<QuizMenuSwitch, 9> Switches = {{
    {203, 103},
    {204, 104},
    {205, 105},
    {206, 106},
    {207, 107},
    {208, 108},
    {209, 109},
    {210, 110},
    {211, 111},
}};

// The sound key is a character accelerator: it takes the character 19 that Ctrl+S types, and
// Shift held with it types the same character, so both chords send the command.
constexpr std::array<AcceleratorResource, 9> Accelerators = {{
    {"Ctrl+S", SoundItemId},
    {"Ctrl+Shift+S", SoundItemId},
    {"F1", 101},
    {"F2", 111},
    {"F3", 110},
    {"F4", 108},
    {"F5", 102},
    {"F6", 107},
    {"Esc", 109},
}};

}  // namespace

// The extern declaration in the header gives this constant external linkage; without it a
// namespace-scope const would be private to this file.
const MenuItemResource LearnerProgressItem = {ProgressItemId, "&Progrès"};

std::span<const MenuPopupResource> MainMenuResource() {
    return Popups;
}

std::string_view MenuItemText(int id) {
    // An id that is no switched id is searched as it stands. For example 107 becomes 207 and finds
    // "&Changer le Niveau\tF6", and 207 finds the same text directly.
    int initial = id;
    for (const auto& s : Switches) {
        if (s.switchedId == id)
            initial = s.initialId;
    }
    for (const auto& popup : Popups) {
        for (const auto& item : popup.items) {
            if (item.id == initial && item.id != MenuSeparatorId)
                return item.text;
        }
    }
    return {};
}

std::span<const MenuItemResource> LearnerPropertyItems() {
    return LearnerItems;
}

std::span<const MenuItemResource> QuizFileItems() {
    return OpenQuizItems;
}

std::span<const QuizMenuSwitch> QuizMenuSwitches() {
    return Switches;
}

std::span<const AcceleratorResource> MainAccelerators() {
    return Accelerators;
}

}  // namespace ardevo
