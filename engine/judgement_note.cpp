/*
 * Builds the French note for an answer accepted despite a slip: the switch picks the middle words
 * from the kind of mistake, and the expected answer follows between guillemets.
 */
#include "engine/judgement_note.h"

namespace ardevo {

std::string ToleratedNote(MistakeKind kind, std::string_view expected) {
    std::string_view what;
    switch (kind) {
        case MistakeKind::Capitals:
            what = "aux majuscules";
            break;
        case MistakeKind::Accents:
            what = "aux accents";
            break;
        case MistakeKind::OneSlip:
            what = "à la faute de frappe";
            break;
        case MistakeKind::None:
            return {};
    }
    std::string note = "Juste, mais attention ";
    note += what;
    note += " : « ";
    note += expected;
    note += " »";
    return note;
}

}  // namespace ardevo
