#include "dialogs/qt_text.h"

#include "files/code_page.h"

namespace ardevo {

QString ToQString(std::string_view ansi) {
    QString out;
    out.reserve(static_cast<qsizetype>(ansi.size()));
    for (const char c : ansi) {
        const auto u = AnsiToUnicode(c);
        out.append(QChar(static_cast<char16_t>(u ? *u : 0xFFFD)));
    }
    return out;
}

std::string FromQString(const QString& text) {
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar ch : text) {
        const auto c = UnicodeToAnsi(ch.unicode());
        out.push_back(c ? *c : '?');
    }
    return out;
}

}  // namespace ardevo
