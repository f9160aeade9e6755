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

inline constexpr const char* kCannotWrite = "Impossible d'écrire le fichier %s";

}  // namespace ardevo
