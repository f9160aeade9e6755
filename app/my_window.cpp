#include "app/my_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QScrollArea>
#include <algorithm>

#include "app/learner_history.h"
#include "app/my_dialog.h"
#include "app/program_windows.h"
#include "dialogs/qt_text.h"
#include "dialogs/screen_fit.h"
#include "engine/gestore_file.h"
#include "engine/main_menu_items.h"
#include "engine/program_state.h"
#include "panel/mistake_line.h"
#include "resources/main_menu.h"

namespace ardevo {

namespace {

constexpr int OpenItemId = 101;

// The menu as the program's logic sees it, over the frame's actions.
class MenuBarItems : public MainMenuItems {
public:
    explicit MenuBarItems(MyWindow& window) : window_(window) {}

    void ChangeItem(int id, int newId, const std::string& text) override {
        if (QAction* action = window_.FindAction(id)) {
            action->setData(newId);
            action->setText(ToQString(text));
        }
    }
    void SetChecked(int id, bool checked) override {
        if (QAction* action = window_.FindAction(id))
            action->setChecked(checked);
    }
    bool IsChecked(int id) const override {
        const QAction* action = window_.FindAction(id);
        return action && action->isChecked();
    }
    std::vector<MenuItemState> Items() const override { return window_.MenuItems(); }
    bool Trigger(int id) override {
        return window_.ChooseMenuItem(id) == MyWindow::ChooseResult::Done;
    }

private:
    MyWindow& window_;
};

}  // namespace

MyWindow::MyWindow(MyDialog* client) : client_(client) {
    setWindowTitle(QStringLiteral("Ardevo"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The panel moves the dialog to 0, 0 of its parent and sizes it: a plain area under the
    // menu bar leaves that to it, and the frame follows the size. The area scrolls only when
    // the screen has no room for all of it; otherwise the view is exactly the area.
    view_ = new QScrollArea(this);
    view_->setFrameShape(QFrame::NoFrame);
    // The keys are the dialog's (its accelerators act while the focus is in it), not the view's.
    view_->setFocusPolicy(Qt::NoFocus);
    clientArea_ = new QWidget;
    view_->setWidget(clientArea_);
    setCentralWidget(view_);
    client_->setParent(clientArea_);
    // The judged answer's line lies below the dialog, not in it: the window grows by it, and
    // no control of the panel moves. It keeps its room when empty, so that the window does not
    // jump at every wrong answer.
    mistakeLine_ = new MistakeLine(clientArea_);
    client_->SetMistakeLine(mistakeLine_);
    // Scrolled, the answer box the learner types in comes into view.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && client_->isAncestorOf(now))
            view_->ensureWidgetVisible(now);
    });
    client_->move(0, 0);
    client_->installEventFilter(this);
    connect(client_, &MyDialog::quitRequested, this, [this] {
        closing_ = true;
        close();
    });

    for (const auto& popupResource : MainMenuResource()) {
        QMenu* popup = menuBar()->addMenu(ToQString(popupResource.text));
        for (const auto& item : popupResource.items) {
            if (item.id == MenuSeparatorId) {
                popup->addSeparator();
                continue;
            }
            if (item.id == ReviewItemId && !PastPractice)
                continue;
            QAction* action = popup->addAction(ToQString(item.text));
            action->setData(item.id);
            if (item.id == SoundItemId) {
                action->setCheckable(true);
                action->setChecked(item.checked);
            }
            connect(action, &QAction::triggered, this,
                    [this, action] { client_->Command(action->data().toInt()); });
            actions_.push_back(action);
            if (item.id == OpenItemId) {
                for (const auto items : {QuizEditorItems(), QuizFileItems()}) {
                    for (const auto& quizItem : items) {
                        QAction* quizAction = popup->addAction(ToQString(quizItem.text));
                        quizAction->setData(quizItem.id);
                        connect(quizAction, &QAction::triggered, this, [this, quizAction] {
                            client_->Command(quizAction->data().toInt());
                        });
                        learnerActions_.push_back(quizAction);
                    }
                }
            }
        }
        // The learner's items end the properties menu, the one that holds the sound item.
        const bool properties =
            std::any_of(popupResource.items.begin(), popupResource.items.end(),
                        [](const MenuItemResource& item) { return item.id == SoundItemId; });
        if (properties) {
            popup->addSeparator();
            for (const auto& item : LearnerPropertyItems()) {
                QAction* action = popup->addAction(ToQString(item.text));
                action->setData(item.id);
                action->setCheckable(item.id != ClearHistoryItemId);
                connect(action, &QAction::triggered, this,
                        [this, action] { client_->Command(action->data().toInt()); });
                learnerActions_.push_back(action);
            }
        }
        // The progress item ends the game menu, the one that holds the score.
        const bool game = std::any_of(popupResource.items.begin(), popupResource.items.end(),
                                      [](const MenuItemResource& item) { return item.id == 210; });
        if (game && OfferLearnerProgress) {
            QAction* action = popup->addAction(ToQString(LearnerProgressItem.text));
            action->setData(LearnerProgressItem.id);
            connect(action, &QAction::triggered, this,
                    [this] { client_->Command(ProgressItemId); });
            actions_.push_back(action);
        }
        connect(popup, &QMenu::aboutToShow, this, [this, popup] { RefreshMenuStates(popup); });
    }
    RefreshMenuStates();
    FollowClientSize();
}

MyWindow::~MyWindow() {
    client_->SetMistakeLine(nullptr);
    if (MainMenu == menu_.get())
        MainMenu = nullptr;
    menu_.reset();
    if (MainWindow == this)
        MainWindow = nullptr;
}

void MyWindow::SetupWindow() {
    client_->SetupWindow();
    menu_ = std::make_unique<MenuBarItems>(*this);
    MainMenu = menu_.get();
    client_->ShowSoundState();
    client_->ShowToleranceState();
    if (Session && Session->Loaded == 1)
        Session->EnableQuizMenu();
    RefreshMenuStates();
    FollowClientSize();
}

QAction* MyWindow::FindAction(int id) const {
    for (const auto* list : {&actions_, &learnerActions_}) {
        for (QAction* action : *list) {
            if (action->data().toInt() == id)
                return action;
        }
    }
    return nullptr;
}

void MyWindow::RefreshMenuStates(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            action->setEnabled(client_->HasHandler(action->data().toInt()));
    }
}

void MyWindow::RefreshMenuStates() {
    for (QAction* action : actions_)
        action->setEnabled(client_->HasHandler(action->data().toInt()));
}

std::vector<MenuItemState> MyWindow::MenuItems() const {
    std::vector<MenuItemState> items;
    for (const QAction* action : actions_) {
        const int id = action->data().toInt();
        items.push_back(
            {id, FromQString(action->text()), client_->HasHandler(id), action->isChecked()});
    }
    return items;
}

MyWindow::ChooseResult MyWindow::ChooseMenuItem(int id) {
    RefreshMenuStates();
    QAction* action = FindAction(id);
    if (!action)
        return ChooseResult::Missing;
    if (!action->isEnabled())
        return ChooseResult::Greyed;
    action->trigger();
    return ChooseResult::Done;
}

void MyWindow::closeEvent(QCloseEvent* event) {
    // Closing the frame is the quit command; the command closes it in turn.
    if (!closing_)
        client_->Command(102);
    if (!closing_) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

bool MyWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_ && event->type() == QEvent::Resize)
        FollowClientSize();
    return QMainWindow::eventFilter(watched, event);
}

bool MyWindow::event(QEvent* event) {
    // Shown, the window knows the screen it is on; framed by the window manager (which moves
    // it), the frame it really has, for which an estimate stood in until then.
    if (view_ && (event->type() == QEvent::Show || event->type() == QEvent::Move))
        FollowClientSize();
    return QMainWindow::event(event);
}

int MyWindow::MenuHeight(int width) const {
    const int height = menuBar()->heightForWidth(width);
    return height > 0 ? height : menuBar()->sizeHint().height();
}

void MyWindow::FollowClientSize() {
    const QSize dialog = client_->size();
    const int lineHeight = mistakeLine_->LineHeight();
    mistakeLine_->setGeometry(0, dialog.height(), dialog.width(), lineHeight);
    const QSize content(dialog.width(), dialog.height() + lineHeight);
    clientArea_->setFixedSize(content);
    QSize shown = FittedViewSize(*this, content, MenuHeight(content.width()));
    // A narrower window may wrap the menu bar onto a second line.
    if (shown.width() != content.width())
        shown = FittedViewSize(*this, content, MenuHeight(shown.width()));
    view_->setFixedSize(shown);
    const QSize whole(shown.width(), shown.height() + MenuHeight(shown.width()));
    if (minimumSize() == whole && maximumSize() == whole)
        return;
    setFixedSize(whole);
    if (isVisible())
        KeepOnScreen(*this);
}

}  // namespace ardevo
