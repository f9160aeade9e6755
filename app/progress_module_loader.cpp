#include "app/progress_module_loader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>

#include "dialogs/progress_module.h"

namespace ardevo {

namespace {

constexpr const char* kModuleFile = "ardevo-progress.so";

}  // namespace

QStringList ProgressModuleFolders() {
    const QString bin = QCoreApplication::applicationDirPath();
    return {QDir::cleanPath(bin + QStringLiteral("/../lib/ardevo/modules")), bin};
}

ProgressDialogMaker LoadProgressModule(const QStringList& folders, QString& reason) {
    QString failures;
    for (const QString& folder : folders) {
        const QString path = QDir(folder).filePath(QString::fromLatin1(kModuleFile));
        if (!QFile::exists(path))
            continue;
        QLibrary module(path);
        if (auto entry =
                reinterpret_cast<ProgressDialogMaker>(module.resolve(kProgressDialogEntry)))
            return entry;
        failures += QStringLiteral(" ") + module.errorString();
    }
    reason = failures.isEmpty()
                 ? QStringLiteral("Le module des progrès (%1) est introuvable dans %2.")
                       .arg(QString::fromLatin1(kModuleFile), folders.join(QStringLiteral(", ")))
                 : QStringLiteral("Le module des progrès n'a pas pu être chargé :%1").arg(failures);
    return nullptr;
}

}  // namespace ardevo
