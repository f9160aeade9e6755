/*
 * Runs the quiz editing window: actions from the menus, grid, settings form and find bar become
 * edits of the one current document, and quizzes move between it and disk. Opening or starting a
 * quiz replaces the whole document through SetDocument, and the menu paths ask MayDiscardChanges
 * first. Checking, saving and sharing take a copy of the source, fill in its data name, run
 * CheckQuiz on it and go on only when ShowCheck finds no fault. pendingPath_ and otherCase_ carry
 * file names from one save attempt to the next and are cleared when the document is replaced.
 */
#include "editor/quiz_editor_window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QHeaderView>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QUndoGroup>

#include "dialogs/qt_text.h"
#include "editor/clipboard_table.h"
#include "editor/editor_save.h"
#include "editor/items_grid.h"
#include "editor/items_table_model.h"
#include "editor/list_import_dialog.h"
#include "editor/quiz_document.h"
#include "editor/quiz_for_editing.h"
#include "editor/quiz_settings.h"
#include "editor/quiz_settings_form.h"
#include "engine/platform_services.h"
#include "engine/program_state.h"
#include "files/file_access.h"
#include "files/quiz_bundle.h"

namespace ardevo {

namespace {

const QString Caption = QStringLiteral("Éditeur de quiz");
// The faults a message lists; the rest are marked in place.
constexpr int FaultsListed = 8;

std::string Utf8(const QString& text) {
    return FromQString(text);
}

QString ShownPath(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// The action is also the context of its own connection, so the callback is dropped with the menu
// entry. An empty key sequence leaves the entry without a shortcut.
QAction* AddAction(QMenu* menu, const QString& text, const QKeySequence& keys,
                   const std::function<void()>& run) {
    QAction* action = menu->addAction(text);
    if (!keys.isEmpty())
        action->setShortcut(keys);
    QObject::connect(action, &QAction::triggered, action, run);
    return action;
}

}  // namespace

// Order matters here: SetDocument, reached through NewQuiz, uses the grid, the form, the undo
// group and the save-source action, so all of them have to exist before it runs.
QuizEditorWindow::QuizEditorWindow(PlatformServices& platform, QWidget* parent)
    : QMainWindow(parent), platform_(platform) {
    auto* splitter = new QSplitter(this);
    grid_ = new ItemsGrid(splitter);
    // The form scrolls itself.
    form_ = new QuizSettingsForm(splitter);
    splitter->addWidget(grid_);
    splitter->addWidget(form_);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);

    setCentralWidget(splitter);

    // The bar starts hidden; ShowFindBar brings it up, either from the menu or when a search is
    // asked with no text. Return in the field and the button both run the same FindNext as the
    // menu.
    findBar_ = new QToolBar(QStringLiteral("Rechercher"), this);
    findBar_->addWidget(new QLabel(QStringLiteral("Rechercher : "), findBar_));
    findText_ = new QLineEdit(findBar_);
    findBar_->addWidget(findText_);
    findBar_->addAction(QStringLiteral("Suivant"), this, [this] { FindNext(); });
    connect(findText_, &QLineEdit::returnPressed, this, [this] { FindNext(); });
    addToolBar(Qt::BottomToolBarArea, findBar_);
    findBar_->hide();

    // The handlers read document_ when they fire instead of capturing the document, so these
    // connections stay good when SetDocument puts another one in its place.
    connect(form_, &QuizSettingsForm::SettingsEdited, this,
            [this](const QuizSource& settings, const QString& what) {
                document_->ChangeSettings(settings, what);
            });
    connect(grid_, &ItemsGrid::NewRowWanted, this, [this] {
        // An empty last row is the one to type in already.
        const auto& items = document_->Source().items;
        // The empty test comes first because back() needs an element. The new row goes in at index
        // size, just after the last one.
        if (items.empty() || !BlankItem(items.back()))
            document_->InsertRows(static_cast<int>(items.size()), 1);
    });
    // MakeMenus creates undoGroup_ and savesSourceAction_, which the NewQuiz below needs.
    MakeMenus();
    // The first call creates the status bar, so it has its place in the layout before any message
    // is shown.
    statusBar();
    // From here on there is a current document, which the other methods use without testing for
    // null.
    NewQuiz();
    // The form shown whole across, the grid taking the rest; the form scrolls down.
    const int formWidth =
        form_->sizeHint().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
    // The grid keeps at least 560 pixels. With a form of 500 the window is 1100 wide and the grid
    // gets 600; with a form of 600 it is 1160 wide and the grid gets 560.
    resize(std::max(1100, 560 + formWidth), 700);
    splitter->setSizes({width() - formWidth, formWidth});
}

QuizEditorWindow::~QuizEditorWindow() {
    // The document goes while this is still the window its signals reach, and unheard: its
    // stack's last signals would find a window half destroyed. The view lets go of it first.
    grid_->setModel(nullptr);
    // The document is a child of the window, so without this call it would be deleted later, by
    // the QObject base destructor, when this class's members are already gone.
    DropDocument(document_);
}

// Cuts the window off from the document and from its undo stack before deleting it, since the
// stack is a separate sender with its own connection. Null is accepted, which covers the first
// quiz, when there is nothing to replace.
void QuizEditorWindow::DropDocument(QuizDocument* document) {
    if (!document)
        return;
    disconnect(document, nullptr, this, nullptr);
    disconnect(&document->UndoStack(), nullptr, this, nullptr);
    delete document;
}

// Builds the menus once for the life of the window. The undo and redo actions come from the group,
// not from a stack, so they follow whichever document's stack is active and need no rebuilding
// when the quiz changes.
void QuizEditorWindow::MakeMenus() {
    undoGroup_ = new QUndoGroup(this);
    undoAction_ = undoGroup_->createUndoAction(this, QStringLiteral("&Annuler"));
    undoAction_->setShortcut(QKeySequence::Undo);
    redoAction_ = undoGroup_->createRedoAction(this, QStringLiteral("Réta&blir"));
    redoAction_->setShortcuts({QKeySequence(QStringLiteral("Ctrl+Y")), QKeySequence::Redo});

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    AddAction(file, QStringLiteral("&Nouveau"), QKeySequence::New, [this] {
        if (MayDiscardChanges())
            NewQuiz();
    });
    AddAction(file, QStringLiteral("&Ouvrir…"), QKeySequence::Open, [this] { Open(); });
    AddAction(file, QStringLiteral("&Enregistrer"), QKeySequence::Save, [this] { Save(); });
    AddAction(file, QStringLiteral("Enregistrer &sous…"),
              QKeySequence(QStringLiteral("Ctrl+Shift+S")), [this] { SaveAs(); });
    // The handler hangs on triggered, which setChecked does not emit. SetDocument can therefore
    // set the tick from the document without the action writing back to it.
    savesSourceAction_ =
        AddAction(file, QStringLiteral("Enregistrer aussi la so&urce"), {},
                  [this] { document_->SetSavesSource(savesSourceAction_->isChecked()); });
    savesSourceAction_->setCheckable(true);
    file->addSeparator();
    AddAction(file, QStringLiteral("&Vérifier le quiz"), QKeySequence(Qt::Key_F7),
              [this] { CheckNow(); });
    AddAction(file, QStringLiteral("&Importer une liste…"), QKeySequence(QStringLiteral("Ctrl+I")),
              [this] { ImportList(); });
    AddAction(file, QStringLiteral("Enregistrer pour &partager…"), {}, [this] { Share(); });
    file->addSeparator();
    // close() goes through closeEvent, so the question about unsaved changes is asked there and
    // not here.
    AddAction(file, QStringLiteral("&Fermer"), QKeySequence::Close, [this] { close(); });

    QMenu* edit = menuBar()->addMenu(QStringLiteral("É&dition"));
    edit->addAction(undoAction_);
    edit->addAction(redoAction_);
    edit->addSeparator();
    AddAction(edit, QStringLiteral("Co&uper"), QKeySequence::Cut, [this] { Cut(); });
    AddAction(edit, QStringLiteral("&Copier"), QKeySequence::Copy, [this] { Copy(); });
    AddAction(edit, QStringLiteral("C&oller"), QKeySequence::Paste, [this] { Paste(); });
    AddAction(edit, QStringLiteral("&Effacer"), QKeySequence::Delete,
              [this] { ClearSelectedCells(); });
    edit->addSeparator();
    AddAction(edit, QStringLiteral("Ajouter une &ligne"), QKeySequence(QStringLiteral("Ctrl+Ins")),
              [this] { AddRow(); });
    AddAction(edit, QStringLiteral("&Supprimer les lignes"),
              QKeySequence(QStringLiteral("Ctrl+Del")), [this] { RemoveSelectedRows(); });
    AddAction(edit, QStringLiteral("&Monter"), QKeySequence(QStringLiteral("Alt+Up")),
              [this] { MoveSelectedRows(-1); });
    AddAction(edit, QStringLiteral("&Descendre"), QKeySequence(QStringLiteral("Alt+Down")),
              [this] { MoveSelectedRows(1); });
    AddAction(edit, QStringLiteral("&Trier par niveau"), {}, [this] { SortByLevel(); });
    edit->addSeparator();
    AddAction(edit, QStringLiteral("Ajouter une colo&nne"), {}, [this] { AddColumn(); });
    AddAction(edit, QStringLiteral("Supprimer la colonne"), {}, [this] { RemoveCurrentColumn(); });
    edit->addSeparator();
    AddAction(edit, QStringLiteral("&Rechercher…"), QKeySequence::Find, [this] { ShowFindBar(); });
    AddAction(edit, QStringLiteral("Rechercher le sui&vant"), QKeySequence::FindNext,
              [this] { FindNext(); });
}

// Makes a new document current and deletes the former one. The new one is built and connected, and
// the grid moved to its model, before the old goes, so no view is left on a deleted model. It does
// not ask about unsaved changes; callers do that beforehand.
void QuizEditorWindow::SetDocument(QuizSource source, std::filesystem::path quizPath,
                                   bool savesSource) {
    QuizDocument* old = document_;
    // Both names belong to the quiz being replaced. Kept, they would send the next save of the new
    // quiz to the old one's path, or have that save remove a file it has nothing to do with.
    pendingPath_.clear();
    otherCase_.clear();
    document_ = new QuizDocument(std::move(source), this);
    document_->SetQuizPath(std::move(quizPath));
    document_->SetSavesSource(savesSource);
    savesSourceAction_->setChecked(savesSource);
    grid_->setModel(&document_->Items());
    // Column 0 holds the level, a short number, so it is kept narrow. The header has sections only
    // once the model is set, hence the place after setModel.
    grid_->horizontalHeader()->resizeSection(0, 70);
    // The stack has to join the group before it can be made active. The old stack needs no
    // removal, as a QUndoStack leaves its group when it is destroyed.
    undoGroup_->addStack(&document_->UndoStack());
    undoGroup_->setActiveStack(&document_->UndoStack());
    // The clean state changes on the first edit, on a save and on undoing back to the saved point,
    // which are the moments the modified mark in the title must follow.
    connect(&document_->UndoStack(), &QUndoStack::cleanChanged, this, [this] { UpdateTitle(); });
    // Undo and redo change settings without passing through the form, so the form is refilled from
    // the source here. The title follows as well, because a quiz without a path is shown under its
    // own title.
    connect(document_, &QuizDocument::SettingsChanged, this, [this] {
        form_->SetFieldCount(document_->FieldCount());
        form_->ShowSettings(document_->Source());
        UpdateTitle();
    });
    form_->ClearMarks();
    form_->SetFieldCount(document_->FieldCount());
    form_->ShowSettings(document_->Source());
    DropDocument(old);
    // Column 1 is the first field, so typing starts there and not in the level.
    grid_->GoToCell(0, 1);
    grid_->setFocus();
    UpdateTitle();
}

void QuizEditorWindow::NewQuiz() {
    SetDocument(NewQuizSource(Today()), {}, false);
}

// Loads the quiz before touching the current document, so a refusal leaves the window on what it
// held and returns false. Unsaved changes are not asked about here.
bool QuizEditorWindow::OpenQuiz(const std::filesystem::path& path) {
    auto opened = OpenQuizForEditing(path, Today());
    if (!opened.source) {
        Warn(QStringLiteral("Le quiz %1 ne peut pas être modifié ici : %2")
                 .arg(ShownPath(path), QString::fromStdString(opened.error)));
        return false;
    }
    // Saved, the quiz file takes the name the program gives the files it makes, NAME.INW; a file
    // found under another case of it goes once the new one is in place.
    const auto canonical = QuizFilePath(opened.quizPath);
    SetDocument(std::move(*opened.source), canonical, opened.savesSource);
    // This has to come after SetDocument, which clears otherCase_. It is set only when the file's
    // name differs from the one a save will write.
    if (canonical != opened.quizPath)
        otherCase_ = opened.quizPath;
    return true;
}

// The question about unsaved changes comes before the file dialog. Cancelling either one leaves
// the current quiz as it was.
void QuizEditorWindow::Open() {
    if (!MayDiscardChanges())
        return;
    FileDialogRequest request;
    request.caption = Utf8(QStringLiteral("Ouvrir un quiz à modifier"));
    request.filter = Utf8(QStringLiteral(
        "Quiz (*.inw)|*.inw|Sources de quiz (*.toml)|*.toml|Tous les fichiers (*.*)|*.*|"));
    request.defaultExtension = "inw";
    request.startFolder = Folder();
    if (const auto path = platform_.FileDialog(request))
        OpenQuiz(*path);
}

// The file name without folder or extension: "geo.INW" gives "geo". A quiz without a path gives an
// empty string, so callers test QuizPath() first or put another name in its place.
std::string QuizEditorWindow::BaseName() const {
    return document_->QuizPath().stem().string();
}

std::filesystem::path QuizEditorWindow::Folder() const {
    return document_->QuizPath().empty() ? QuizStartFolder : document_->QuizPath().parent_path();
}

SourceDate QuizEditorWindow::Today() {
    const CalendarDate today = platform_.Today();
    return {today.year, today.month, today.day};
}

// Qt shows the [*] as a modified mark when setWindowModified is given true, and as nothing
// otherwise. Both arguments go to one arg call, which fills them in a single pass, so a quiz title
// that itself contains "%2" is shown as it is.
void QuizEditorWindow::UpdateTitle() {
    const QString name = document_->QuizPath().empty()
                             ? QString::fromStdString(document_->Source().title)
                             : QString::fromStdString(BaseName());
    setWindowTitle(QStringLiteral("%1 — %2[*]").arg(Caption, name));
    setWindowModified(document_->IsModified());
}

void QuizEditorWindow::Tell(const QString& text) {
    statusBar()->showMessage(text, 8000);
}

void QuizEditorWindow::Warn(const QString& text) {
    platform_.MessageBox(Utf8(text), Utf8(Caption), MessageIcon::Exclamation);
}

// True means go ahead: either nothing has changed since the last save, and no question is asked,
// or the teacher agreed to lose the changes.
bool QuizEditorWindow::MayDiscardChanges() {
    if (!document_->IsModified())
        return true;
    // Two answers only: Non, the default, keeps the quiz open with its changes.
    return platform_.Question(
        Utf8(QStringLiteral("Le quiz « %1 » a des modifications qui ne sont pas enregistrées.\n"
                            "Les abandonner ?")
                 .arg(QString::fromStdString(document_->Source().title))),
        Utf8(Caption));
}

// An ignored close event keeps the window open, and the document with it.
void QuizEditorWindow::closeEvent(QCloseEvent* event) {
    if (!MayDiscardChanges()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

// Shows the result of a check and returns whether it passed. Marks from the check before are
// cleared first, so faults since corrected lose their red even when others remain. `refused` opens
// the message and says what was not done because of the faults.
bool QuizEditorWindow::ShowCheck(const QuizCheck& check, const QString& refused) {
    ItemsTableModel& items = document_->Items();
    items.ClearMarks();
    form_->ClearMarks();
    if (check.ok())
        return true;
    std::map<ItemsTableModel::CellKey, QString> cells;
    QStringList lines;
    for (const CheckMark& mark : check.marks) {
        const QString message = QString::fromStdString(mark.message);
        QString where;
        switch (mark.place) {
            case CheckMark::Place::Cell: {
                QString& text = cells[{mark.row, mark.column}];
                text += (text.isEmpty() ? QString() : QStringLiteral("\n")) + message;
                where = QStringLiteral("Ligne %1, %2 : ")
                            .arg(mark.row + 1)
                            .arg(mark.column == 0 ? QStringLiteral("Niveau")
                                                  : items.FieldTitle(mark.column - 1));
                break;
            }
            case CheckMark::Place::Setting:
                form_->MarkSetting(mark.key, message);
                where = QStringLiteral("Réglages : ");
                break;
            case CheckMark::Place::Quiz:
                break;
        }
        // The limit holds for the message only, and the loop goes on marking. With 10 faults, 8
        // are listed, the heading still says 10 and an ellipsis ends the list.
        if (lines.size() < FaultsListed)
            lines.push_back(where + message);
    }
    items.SetMarks(std::move(cells));
    // The cursor goes to the first fault so that it can be corrected at once. front() relies on a
    // check that did not pass carrying at least one mark. When the fault has no field in the form,
    // the focus stays where it is.
    const CheckMark& first = check.marks.front();
    if (first.place == CheckMark::Place::Cell) {
        grid_->GoToCell(first.row, first.column);
        grid_->setFocus();
    } else if (QWidget* field = form_->FieldOf(first.key)) {
        field->setFocus();
    }
    const auto count = static_cast<int>(check.marks.size());
    QString text =
        refused + QStringLiteral(" : ") +
        (count == 1 ? QStringLiteral("une faute est à corriger, marquée en rouge.")
                    : QStringLiteral("%1 fautes sont à corriger, marquées en rouge.").arg(count)) +
        QStringLiteral("\n\n") + lines.join(QStringLiteral("\n"));
    if (count > FaultsListed)
        text += QStringLiteral("\n…");
    Tell(count == 1 ? QStringLiteral("Une faute à corriger")
                    : QStringLiteral("%1 fautes à corriger").arg(count));
    Warn(text);
    return false;
}

// Runs the check a save would run, without writing or changing the document. A quiz without a path
// is checked as "quiz" in the start folder, and an empty data name is filled in on the copy alone.
bool QuizEditorWindow::CheckNow() {
    const auto folder = document_->QuizPath().empty() ? QuizStartFolder : Folder();
    const std::string base = document_->QuizPath().empty() ? "quiz" : BaseName();
    QuizSource source = document_->Source();
    if (source.dataName.empty())
        source.dataName = base;
    if (!ShowCheck(CheckQuiz(source, base, folder), QStringLiteral("Le quiz n'est pas prêt")))
        return false;
    Tell(QStringLiteral("Le quiz est prêt : ardevo-make l'accepterait tel quel."));
    return true;
}

// A path refused by the check in an earlier attempt comes first, so after correcting the faults
// the teacher saves to the name already chosen without being asked again. Otherwise the document's
// own path is used, or the dialog when it has none.
bool QuizEditorWindow::Save() {
    if (!pendingPath_.empty())
        return SaveTo(pendingPath_);
    if (document_->QuizPath().empty())
        return SaveAs();
    return SaveTo(document_->QuizPath());
}

// The chosen name goes through QuizFilePath, so the path written has the same form as the one
// OpenQuiz gives the document. Cancelling returns false and changes nothing.
bool QuizEditorWindow::SaveAs() {
    FileDialogRequest request;
    request.caption = Utf8(QStringLiteral("Enregistrer le quiz sous"));
    request.filter = "Quiz (*.inw)|*.inw|";
    request.defaultExtension = "inw";
    request.save = true;
    request.mustExist = false;
    request.startFolder = Folder();
    const auto chosen = platform_.FileDialog(request);
    if (!chosen)
        return false;
    return SaveTo(QuizFilePath(*chosen));
}

// Checks, writes, and only then brings the document up to date. On a fault or a failed write it
// returns false with the document's path, data name and modified state unchanged.
bool QuizEditorWindow::SaveTo(std::filesystem::path quizPath) {
    const std::string base = quizPath.stem().string();
    // Saved under a new name, the quiz's data files take that name too, so that the quiz it
    // came from keeps its own.
    const std::string dataName =
        quizPath == document_->QuizPath() && !document_->Source().dataName.empty()
            ? document_->Source().dataName
            : base;
    // The data name is set on a copy, because the document may take it only once the files are
    // written.
    QuizSource source = document_->Source();
    source.dataName = dataName;
    const QuizCheck check = CheckQuiz(source, base, quizPath.parent_path());
    if (!ShowCheck(check, QStringLiteral("Le quiz n'est pas enregistré"))) {
        // Remembers a new destination for the next Save. The document's own path needs no
        // remembering, as Save falls back to it.
        if (quizPath != document_->QuizPath())
            pendingPath_ = quizPath;
        return false;
    }
    const QuizSaveResult saved = SaveCheckedQuiz(check, quizPath, document_->SavesSource());
    if (!saved.ok()) {
        // The error text is preferred; the first diagnostic stands in when that text is empty.
        Warn(QStringLiteral("Le quiz n'a pas pu être enregistré : %1")
                 .arg(QString::fromStdString(saved.error.empty() && !saved.diagnostics.empty()
                                                 ? FormatDiagnostic(saved.diagnostics.front())
                                                 : saved.error)));
        return false;
    }
    // Saved over itself, the quiz may have taken a fresh data name for its new files.
    document_->TakeSavedDataName(saved.dataName);
    document_->SetQuizPath(quizPath);
    pendingPath_.clear();
    // The old file goes only at this point, after the write has succeeded, so a failed save leaves
    // it in place.
    DropOtherCase(quizPath);
    document_->MarkSaved();
    // Called outright because MarkSaved signals only a change of clean state. An unmodified quiz
    // saved under a new name was clean already, yet its title must show the new name.
    UpdateTitle();
    Tell(QStringLiteral("Enregistré dans %1").arg(ShownPath(quizPath)));
    // Sent last, so that a listener reading the document's path finds the new one.
    emit QuizSaved(ShownPath(quizPath));
    return true;
}

// Removes the file the quiz was opened from when the save wrote the same quiz under another case
// of its name. A save to a different name returns early and keeps otherCase_, so a later save
// under the first name can still do it.
void QuizEditorWindow::DropOtherCase(const std::filesystem::path& saved) {
    if (otherCase_.empty() || QuizFilePath(otherCase_) != saved)
        return;
    std::error_code ec;
    // On a file system that ignores case the two names are the one file just written.
    if (std::filesystem::exists(otherCase_, ec) &&
        !std::filesystem::equivalent(otherCase_, saved, ec) && !ec) {
        // Reached only when both names exist, are different files and the comparison gave no
        // error. If the two cannot be compared, the old file stays.
        std::filesystem::remove(otherCase_, ec);
    }
    otherCase_.clear();
}

// Writes the quiz as one bundle file. The document keeps its path, data name and modified state,
// so sharing does not count as saving.
void QuizEditorWindow::Share() {
    FileDialogRequest request;
    request.caption = "Enregistrer pour partager";
    request.filter = Utf8(QStringLiteral("Quiz à partager (*%1)|*%1|")
                              .arg(QString::fromStdString(std::string(QuizBundleExtension))));
    // The request takes an extension without its dot, like "inw" in the other dialogs, so the
    // first character is dropped here and kept in the filter above.
    request.defaultExtension = std::string(QuizBundleExtension.substr(1));
    request.save = true;
    request.mustExist = false;
    request.startFolder = Folder();
    const auto chosen = platform_.FileDialog(request);
    if (!chosen)
        return;
    // A quiz never saved is handed out under the bundle's name.
    const std::string base = document_->QuizPath().empty() ? chosen->stem().string() : BaseName();
    QuizSource source = document_->Source();
    // A quiz without a path takes the bundle's name for its data even if its source already holds
    // a data name.
    if (source.dataName.empty() || document_->QuizPath().empty())
        source.dataName = base;
    const auto folder = document_->QuizPath().empty() ? chosen->parent_path() : Folder();
    const QuizCheck check = CheckQuiz(source, base, folder);
    if (!ShowCheck(check, QStringLiteral("Le quiz n'est pas partagé")))
        return;
    // The build result is read only after ShowCheck has let the quiz through. The data name comes
    // from the checked source, so it matches what was built.
    const Bytes bundle = BuiltQuizBundle(*check.built, folder, base, check.source.dataName);
    // An empty bundle counts as a failure and is told like a failed write, and no file is written
    // for it.
    if (bundle.empty() || !WriteWholeFile(*chosen, bundle)) {
        Warn(QStringLiteral("Le fichier %1 n'a pas pu être écrit.").arg(ShownPath(*chosen)));
        return;
    }
    Tell(QStringLiteral("Quiz à partager enregistré dans %1").arg(ShownPath(*chosen)));
}

void QuizEditorWindow::ImportList() {
    auto imported = ImportWordListInteractively(this);
    if (!imported)
        return;
    const auto& items = document_->Source().items;
    // all_of also holds for a list with no rows, so a quiz without items counts as empty too.
    const bool empty = std::all_of(items.begin(), items.end(), BlankItem);
    // An empty quiz becomes the list; otherwise the teacher says. Non, the default, adds.
    if (empty || platform_.Question(Utf8(QStringLiteral(
                                        "Remplacer les lignes et les réglages du quiz par ceux "
                                        "de la liste ?\nNon : ses lignes sont ajoutées à la fin.")),
                                    Utf8(Caption))) {
        document_->ReplaceWithImport(*imported);
    } else {
        document_->AddImportedItems(*imported);
    }
    Tell(QStringLiteral("%1 lignes importées").arg(imported->items.size()));
}

// Copies the selected rectangle row by row, the level included when column 0 is in it. With
// nothing selected the clipboard keeps its content.
void QuizEditorWindow::Copy() {
    const auto range = grid_->SelectedRange();
    if (!range)
        return;
    ClipboardTable table;
    for (int row = range->top(); row <= range->bottom(); ++row) {
        auto& cells = table.emplace_back();
        for (int column = range->left(); column <= range->right(); ++column)
            cells.push_back(document_->Items().CellText(row, column).toStdString());
    }
    QApplication::clipboard()->setText(QString::fromStdString(WriteClipboardTable(table)));
}

// Copying comes first, since clearing empties the cells it reads. A level in the selection is
// copied but stays in the grid, as ClearCells leaves levels alone.
void QuizEditorWindow::Cut() {
    Copy();
    ClearSelectedCells();
}

void QuizEditorWindow::ClearSelectedCells() {
    if (const auto range = grid_->SelectedRange())
        document_->ClearCells(range->top(), range->left(), range->bottom(), range->right());
}

// Only the top left of the selection counts; the size of the pasted table decides how far it
// reaches. With no selection in a quiz of 12 rows, the table starts at row index 12, after the
// last, in the first field column.
void QuizEditorWindow::Paste() {
    const auto range = grid_->SelectedRange();
    const int row = range ? range->top() : static_cast<int>(document_->Source().items.size());
    const int column = range ? range->left() : 1;
    const ClipboardTable table =
        ReadClipboardTable(QApplication::clipboard()->text().toStdString());
    if (table.empty())
        return;
    const int leftOut = document_->Paste(row, column, table);
    if (leftOut > 0) {
        Tell(QStringLiteral("%1 cellules collées hors de la grille ou sans niveau valable ont été "
                            "laissées de côté")
                 .arg(leftOut));
    }
}

// The new row goes below the last selected one, or at the end when none is selected. With rows 2
// and 4 selected it is inserted at index 5.
void QuizEditorWindow::AddRow() {
    const auto rows = grid_->SelectedRows();
    const int row =
        rows.empty() ? static_cast<int>(document_->Source().items.size()) : rows.back() + 1;
    document_->InsertRows(row, 1);
    grid_->GoToCell(row, 1);
}

void QuizEditorWindow::RemoveSelectedRows() {
    const auto rows = grid_->SelectedRows();
    if (rows.empty())
        return;
    document_->RemoveRows(rows);
    // The row count is read after the removal, to stay within the rows left. Of 10 rows, removing
    // 8 and 9 leaves 8, and min(8, 7) puts the cursor on row 7, now the last.
    grid_->GoToCell(std::min(rows.front(), document_->Items().rowCount() - 1), 1);
}

void QuizEditorWindow::MoveSelectedRows(int delta) {
    const auto rows = grid_->SelectedRows();
    if (rows.empty())
        return;
    // Rows that are not neighbours move as the block they span.
    const int first = rows.front();
    // With rows 2 and 5 selected, first is 2 and count is 4, so rows 3 and 4 move along with them.
    const int count = rows.back() - first + 1;
    // The column is read before the move, so the cursor can return to it on the row's new place.
    const int column = grid_->currentIndex().isValid() ? grid_->currentIndex().column() : 1;
    if (!document_->MoveRows(first, count, delta))
        return;
    const QModelIndex top = document_->Items().index(first + delta, 0);
    // Column 0 is the level and field i is column 1 + i, so FieldCount() is itself the last
    // column, not one past it.
    const QModelIndex bottom =
        document_->Items().index(first + delta + count - 1, document_->FieldCount());
    grid_->setCurrentIndex(document_->Items().index(first + delta, column));
    // The selection comes after setCurrentIndex, which selects by itself and would otherwise
    // replace the block. With the block selected again, the same shortcut can be repeated to move
    // it further.
    grid_->selectionModel()->select(QItemSelection(top, bottom),
                                    QItemSelectionModel::ClearAndSelect);
}

void QuizEditorWindow::SortByLevel() {
    document_->SortByLevel();
}

void QuizEditorWindow::AddColumn() {
    document_->AddColumn();
}

void QuizEditorWindow::RemoveCurrentColumn() {
    const int column = grid_->currentIndex().column();
    // Covers both the level column, 0, and the -1 of an invalid index when no cell is current.
    // Field numbers start one column later, hence the column - 1 below.
    if (column < 1) {
        Warn(QStringLiteral("Choisissez d'abord une cellule de la colonne à supprimer."));
        return;
    }
    if (const auto why = document_->RemoveColumn(column - 1))
        Warn(*why);
}

void QuizEditorWindow::ShowFindBar() {
    findBar_->show();
    findText_->setFocus();
    findText_->selectAll();
}

// Searches from the cell after the current one, so repeated calls step through the matches and
// wrap at the end. With no current cell it starts from the level of row 0, which makes the first
// field the first one looked at. With no text to look for it opens the bar and returns false.
bool QuizEditorWindow::FindNext() {
    const QString text = findText_->text();
    if (text.isEmpty()) {
        ShowFindBar();
        return false;
    }
    const QModelIndex current = grid_->currentIndex();
    const auto found = document_->FindNext(text, current.isValid() ? current.row() : 0,
                                           current.isValid() ? current.column() : 0);
    if (!found) {
        Tell(QStringLiteral("« %1 » n'est dans aucune cellule").arg(text));
        return false;
    }
    grid_->GoToCell(found->first, found->second);
    return true;
}

}  // namespace ardevo
