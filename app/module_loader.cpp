/*
 * Looks for a module's file in a list of folders and resolves one named function in it. The search
 * goes on past a file that fails, gathering the errors, so `reason` is set only once every folder
 * has been tried.
 */
#include "app/module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include "dialogs/qt_text.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"

namespace ardevo {

QStringList ModuleFolders() {
    const QString bin = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(bin + QStringLiteral("/../lib/ardevo/modules")), bin};
}

QFunctionPointer LoadModuleEntry(const char* file, const QString& named, const char* entry,
                                 const QStringList& folders, QString& reason) {
    QString failures;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(file));
        if (!QFile::exists(path))
            continue;
        // QLibrary's destructor does not unload the library, so the returned pointer stays valid
        // after this local object is gone.
        QLibrary module(path);
        // resolve() loads the library first, so a failed load and a missing symbol both give null
        // and move on to the next folder.
        if (const QFunctionPointer found = module.resolve(entry))
            return found;
        failures += QStringLiteral(" ") + module.errorString();
    }
    reason = failures.isEmpty()
                 ? QStringLiteral("Le module %1 (%2) est introuvable dans %3.")
                       .arg(named, QString::fromLatin1(file), folders.join(QStringLiteral(", ")))
                 : QStringLiteral("Le module %1 n'a pas pu être chargé :%2").arg(named, failures);
    return nullptr;
}

void TellModuleMissing(const QString& reason, const char* caption) {
    Platform->MessageBox(FromQString(reason), caption, MessageIcon::Exclamation);
}

}  // namespace ardevo
