#pragma once

#include <QMainWindow>
#include <QString>
#include <filesystem>

#include "authoring/quiz_source.h"
#include "editor/quiz_check.h"

class QAction;
class QCloseEvent;
class QLineEdit;
class QToolBar;
class QUndoGroup;

namespace ardevo {

class ItemsGrid;
class PlatformServices;
class QuizDocument;
class QuizSettingsForm;

// The quiz editor, a window of its own: the items' grid and the settings' form beside it, the
// checks of ardevo-make shown in place, saving through the same build. Every message, question
// and file dialog goes through the platform services.
class QuizEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    // On a quiz from nothing.
    explicit QuizEditorWindow(PlatformServices& platform, QWidget* parent = nullptr);
    ~QuizEditorWindow() override;

    // Opens a quiz file or a quiz source in place of the quiz shown, asking nothing; false,
    // after a message, when it cannot be edited.
    bool OpenQuiz(const std::filesystem::path& path);

    QuizDocument& Document() { return *document_; }
    ItemsGrid& Grid() { return *grid_; }
    QuizSettingsForm& SettingsForm() { return *form_; }

    // The menus' commands.
    void NewQuiz();
    void Open();
    bool Save();
    bool SaveAs();
    // Runs the checks and shows their faults in place; true when there is none.
    bool CheckNow();
    void ImportList();
    void Share();
    void Cut();
    void Copy();
    void Paste();
    void ClearSelectedCells();
    void AddRow();
    void RemoveSelectedRows();
    void MoveSelectedRows(int delta);
    void SortByLevel();
    void AddColumn();
    void RemoveCurrentColumn();
    void ShowFindBar();
    // The next cell that holds the find bar's text.
    bool FindNext();

signals:
    // A quiz file was written: the program reopens it if it is the one it drills.
    void QuizSaved(const QString& quizPath);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void MakeMenus();
    void SetDocument(QuizSource source, std::filesystem::path quizPath, bool savesSource);
    void DropDocument(QuizDocument* document);
    // Whether the changes may be dropped: none, or the teacher said so.
    bool MayDiscardChanges();
    bool SaveTo(std::filesystem::path quizPath);  // a copy: the pending path is cleared on the way
    // Marks the check's faults, selects the first and says what they are; true without any.
    bool ShowCheck(const QuizCheck& check, const QString& refused);
    void UpdateTitle();
    std::string BaseName() const;
    std::filesystem::path Folder() const;
    void Tell(const QString& text);
    void Warn(const QString& text);
    SourceDate Today();

    PlatformServices& platform_;
    QuizDocument* document_ = nullptr;  // a child, replaced by New and Open
    ItemsGrid* grid_ = nullptr;
    QuizSettingsForm* form_ = nullptr;
    QToolBar* findBar_ = nullptr;
    QLineEdit* findText_ = nullptr;
    QUndoGroup* undoGroup_ = nullptr;
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* savesSourceAction_ = nullptr;
    // The name last chosen to save as, while the checks refused the save: Enregistrer saves there
    // once they pass, without asking again.
    std::filesystem::path pendingPath_;
    // The quiz file opened, when its name is NAME.inw in another case than the NAME.INW saved.
    std::filesystem::path otherCase_;
    void DropOtherCase(const std::filesystem::path& saved);
};

}  // namespace ardevo
