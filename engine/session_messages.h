#pragma once

namespace ardevo {

// The session's messages about its files, caption "Erreur"; "%s" is the file's name.
inline constexpr const char* kCannotOpen = "Impossible ouvrir le fichier %s";
inline constexpr const char* kCannotOpenOrCreate = "Impossible ouvrir ou créer le fichier %s";
inline constexpr const char* kNotValid = "Fichier %s non valide";
inline constexpr const char* kTampered = "Le Fichier %s a été modifié irrégulièrement";
inline constexpr const char* kLaterVersion =
    "Le fichier %s n'est pas valide ou est pour une version successive d'ARDEVO.EXE";
inline constexpr const char* kRankingRecreated =
    "Le fichier %s n'avait pas la longueur d'une liste: il a été renommé %s et créé de "
    "nouveau.";

// A damaged list in a folder that takes no new file: kept in the learner's data folder.
inline constexpr const char* kRankingRecreatedInPlace =
    "Le fichier %s n'avait pas la longueur d'une liste: il a été copié sous %s et créé de "
    "nouveau.";

// Caption "Message", once per quiz: a quiz in a read-only folder, and where the learner's
// things are kept instead (the quiz file, the learner's folder).
inline constexpr const char* kKeptInLearnerPlace =
    "Le quiz %s est dans un dossier en lecture seule. Ton niveau, ta liste et ta configuration "
    "sont gardés dans le dossier %s.";

inline constexpr const char* kCannotWrite = "Impossible d'écrire le fichier %s";
// The list's folder stayed locked by another program for as long as the program waits.
inline constexpr const char* kRankingLocked =
    "Impossible d'écrire le fichier %s: un autre programme le tient verrouillé.";

// Caption "Message": another instance entered better scores while the comment was typed.
inline constexpr const char* kPushedOutOfRanking =
    "Un autre joueur a pris ta place dans la liste pendant que tu écrivais ton commentaire.";

}  // namespace ardevo
