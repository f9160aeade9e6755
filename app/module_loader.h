#pragma once

#include <QFunctionPointer>
#include <QString>
#include <QStringList>

namespace ardevo {

// The program's modules: libraries it loads the first time the learner asks for what they
// hold, so that its start does not load the libraries they link (docs/architecture.md).

// The folders a module is looked for in, first found wins: installed,
// PREFIX/lib/ardevo/modules beside PREFIX/bin; built, the executable's own folder.
QStringList ModuleFolders();

// The entry point `entry` of the module `file` from the first of `folders` that holds one that
// loads; null with `reason` (in French, for the learner, the module called "le module
// `named`") when none does. A module once loaded stays.
QFunctionPointer LoadModuleEntry(const char* file, const QString& named, const char* entry,
                                 const QStringList& folders, QString& reason);

// Tells the learner, in a message box captioned `caption` (UTF-8), why a module is not
// there.
void TellModuleMissing(const QString& reason, const char* caption);

// The entry point a command uses: a test's `override`, else the one `loaded` before, else the
// one `load` finds now, kept in `loaded`. Null when none loads, the learner told; said each time
// she asks, so that a module put back in place is found next time.
template <typename Maker>
Maker ModuleEntry(Maker override, Maker& loaded,
                  Maker (*load)(const QStringList& folders, QString& reason), const char* caption) {
    if (override)
        return override;
    if (!loaded) {
        QString reason;
        loaded = load(ModuleFolders(), reason);
        if (!loaded)
            TellModuleMissing(reason, caption);
    }
    return loaded;
}

}  // namespace ardevo
