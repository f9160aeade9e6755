#pragma once

class QApplication;

namespace ardevo {

// Qt's own dialogs (file, font, input buttons) speak French like the rest of the program,
// whatever the desktop's language. False when Qt's French translation is not installed.
bool LoadQtFrenchTranslation(QApplication& app);

}  // namespace ardevo
