#pragma once

class QFont;
class QWidget;

namespace ardevo {

// What the panel needs of the dialog it lives in: the widget its controls are children of,
// the font they show, and where Enter in an answer box goes.
class PanelHost {
public:
    virtual ~PanelHost() = default;
    virtual QWidget& PanelWidget() = 0;
    virtual const QFont& CurrentPanelFont() const = 0;
    // Enter in an answer box: the dialog's default command.
    virtual void AnswerEntered() = 0;
};

}  // namespace ardevo
