#pragma once

#include <QDir>
#include <QPixmap>
#include <QString>
#include <QWidget>

namespace ardevo::testing {

// Saves what the widget shows into the build folder, for a person to look at.
inline bool SavePicture(QWidget& widget, const QString& name) {
    const QString folder = QStringLiteral(ARDEVO_BINARY_DIR "/pictures");
    QDir().mkpath(folder);
    return widget.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace ardevo::testing
