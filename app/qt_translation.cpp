/*
 * Loads Qt's French base catalogue and installs it on the application.
 */
#include "app/qt_translation.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace ardevo {

bool LoadQtFrenchTranslation(QApplication& app) {
    // The application is the parent, so an installed translator lives until the application is
    // destroyed.
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_fr"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QApplication::installTranslator(translator);
}

}  // namespace ardevo
