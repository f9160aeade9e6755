/*
 * Turns the verdict on the last answer into one rich-text line: a wrong answer becomes two strings
 * built side by side from one diff, a tolerated one a check mark and its note. Each show method
 * also writes plain wording into the accessible name, which Spoken reads back, so the visible text
 * and the name have to be set and cleared together.
 */
#include "panel/mistake_line.h"

#include <QFontMetrics>

#include "engine/answer_diff.h"

namespace ardevo {

namespace {

constexpr int kMargin = 3;

// The label is fixed to rich text, so a typed "<" has to become "&lt;" to appear as a letter
// instead of opening a tag.
QString Escaped(const std::string& utf8) {
    return QString::fromStdString(utf8).toHtmlEscaped();
}

// A mistake's letters: colour for the eye that sees it, and strike or underline for the one
// that does not.
QString Marked(const std::string& utf8, const char* tag, const char* colour) {
    // An empty string gives no tags at all, so the isEmpty test in ShowWrong still recognises a
    // typed side with nothing on it.
    if (utf8.empty())
        return {};
    return QStringLiteral("<%1 style=\"color:%2\"><b>%3</b></%1>")
        .arg(QLatin1String(tag), QLatin1String(colour), Escaped(utf8));
}

}  // namespace

MistakeLine::MistakeLine(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("mistake-line"));
    setTextFormat(Qt::RichText);
    setWordWrap(false);
    setContentsMargins(kMargin, 0, kMargin, 0);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setFocusPolicy(Qt::NoFocus);
}

void MistakeLine::ShowWrong(const std::string& typed, const std::string& expected) {
    const auto segments = DiffAnswer(typed, expected);
    QString typedSide;
    QString rightSide;
    for (const auto& s : segments) {
        switch (s.mark) {
            case DiffMark::Same:
                typedSide += Escaped(s.typed);
                rightSide += Escaped(s.expected);
                break;
            case DiffMark::Wrong:
                typedSide += Marked(s.typed, "s", "#b00000");
                rightSide += Marked(s.expected, "u", "#006000");
                break;
            case DiffMark::Missing:
                rightSide += Marked(s.expected, "u", "#006000");
                break;
            case DiffMark::Extra:
                typedSide += Marked(s.typed, "s", "#b00000");
                break;
        }
    }
    // An empty answer still shows where it stands.
    if (typedSide.isEmpty())
        typedSide = QStringLiteral("\u2026");
    // Both places are filled in one pass, so a "%2" typed by the learner stays as typed.
    setText(QStringLiteral("\u2717 %1 \u2192 %2").arg(typedSide, rightSide));
    const QString plain = QString::fromStdString(DescribeDiff(segments));
    setAccessibleName(QStringLiteral("Faux : ") + plain);
    setAccessibleDescription(
        QStringLiteral("Tu as écrit « %1 », la réponse juste est « %2 »")
            .arg(QString::fromStdString(typed), QString::fromStdString(expected)));
    setToolTip(accessibleDescription());
}

void MistakeLine::ShowTolerated(const std::string& note) {
    const QString text = QString::fromStdString(note);
    setText(QStringLiteral("\u2713 ") + text.toHtmlEscaped());
    setAccessibleName(text);
    setAccessibleDescription(text);
    setToolTip(text);
}

void MistakeLine::Clear() {
    clear();
    setAccessibleName({});
    setAccessibleDescription({});
    setToolTip({});
}

// The margin counts once above and once below the text: a font 16 high gives 16 + 2 * 3 = 22.
int MistakeLine::LineHeight() const {
    return QFontMetrics(font()).height() + 2 * kMargin;
}

}  // namespace ardevo
