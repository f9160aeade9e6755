#pragma once

#include <QIcon>
#include <QString>

namespace ardevo {

// How the desktop knows the program: the id of its desktop entry (docks tie the windows to the
// launcher by it) and its icon, the installed theme's with the bundled one as fallback.

QString DesktopId();

// The icon the program carries in itself, empty in a build that drew no PNG icons.
QIcon BundledIcon();

// The theme's icon named after the desktop id, else the bundled one.
QIcon ProgramIcon();

// Gives the application its desktop id and every window the program's icon; call once the
// application object exists.
void SetDesktopIdentity();

}  // namespace ardevo
