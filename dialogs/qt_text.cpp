/*
 * Converts between UTF-8 and QString with explicit lengths, so zero characters inside a text
 * survive and views need no terminator.
 */
#include "dialogs/qt_text.h"

#include <QByteArray>

namespace ardevo {

QString ToQString(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string FromQString(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), static_cast<std::size_t>(utf8.size()));
}

}  // namespace ardevo
