#include "app/desktop_identity.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QSize>

namespace ardevo {

QString DesktopId() {
    return QStringLiteral(ARDEVO_APP_ID);
}

QIcon BundledIcon() {
    QIcon icon;
    for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString file = QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(DesktopId());
        if (QFile::exists(file))
            icon.addFile(file, QSize(size, size));
    }
    return icon;
}

QIcon ProgramIcon() {
    return QIcon::fromTheme(DesktopId(), BundledIcon());
}

void SetDesktopIdentity() {
    QGuiApplication::setDesktopFileName(DesktopId());
    QApplication::setWindowIcon(ProgramIcon());
}

}  // namespace ardevo
