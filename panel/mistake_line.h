#pragma once

#include <QLabel>
#include <string>

namespace ardevo {

// The line below the panel that shows, until the next answer, how the last answer was judged:
// a wrong one as the typed text against the right one, the differing letters marked in a way
// that needs no colour (struck in the typed text, underlined in the right one), or the note of
// a tolerated one. It lies outside the panel, so no control of the panel moves for it. Screen
// readers get the same as plain text in its accessible name.
class MistakeLine : public QLabel {
public:
    explicit MistakeLine(QWidget* parent = nullptr);

    // Both texts UTF-8.
    void ShowWrong(const std::string& typed, const std::string& expected);
    void ShowTolerated(const std::string& note);
    void Clear();

    // What the line says, as plain text (its accessible name); empty when it shows nothing.
    QString Spoken() const { return accessibleName(); }
    // The height the line takes below the panel, in its font.
    int LineHeight() const;
};

}  // namespace ardevo
