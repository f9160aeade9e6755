#pragma once

#include <QMainWindow>
#include <memory>
#include <string>
#include <vector>

#include "engine/main_menu_items.h"

class QAction;
class QCloseEvent;
class QMenu;
class QScrollArea;

namespace ardevo {

class MistakeLine;
class MyDialog;

// The frame: caption "Ardevo", menu 1, no maximise and no sizing border. Its size follows the
// main dialog, which the panel sizes, as far as the screen's free area goes: a larger dialog
// scrolls in it.
class MyWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MyWindow(MyDialog* client);
    ~MyWindow() override;

    // Runs the main dialog's set-up, then makes the menu reachable as `MainMenu` and switches
    // the quiz commands on when a quiz was loaded.
    void SetupWindow();

    // Every item of the drill's menu in menu order (separators and the learner's own items left
    // out), greyed as the menu computes it when it drops down.
    std::vector<MenuItemState> MenuItems() const;

    enum class ChooseResult { Done, Greyed, Missing };
    // Chooses the item with command id `id` as a click would: a greyed item does nothing.
    ChooseResult ChooseMenuItem(int id);

    // Greys every item whose command has no handler, as each menu does when it opens.
    void RefreshMenuStates();
    QAction* FindAction(int id) const;
    MyDialog* Client() const { return client_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void FollowClientSize();
    int MenuHeight(int width) const;
    void RefreshMenuStates(QMenu* menu);

    MyDialog* client_;
    QScrollArea* view_ = nullptr;
    QWidget* clientArea_ = nullptr;
    MistakeLine* mistakeLine_ = nullptr;  // in the client area, below the dialog
    std::vector<QAction*> actions_;       // in menu order; owned by their menus
    // The learner's own items and the open quiz's file items, left out of MenuItems (the drill's
    // menu); owned by their menu.
    std::vector<QAction*> learnerActions_;
    std::unique_ptr<MainMenuItems> menu_;
    bool closing_ = false;
};

}  // namespace ardevo
