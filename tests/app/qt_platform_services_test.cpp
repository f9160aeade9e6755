// The desktop's platform: Qt's own dialogs, answered here from inside their modal loops.
#include "app/qt_platform_services.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <QApplication>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <string>

namespace ardevo {
namespace {

namespace fs = std::filesystem;

// Runs `answer` once the next modal dialog is up, with that dialog.
void WhenModal(std::function<void(QWidget*)> answer) {
    // A zero timer fires on the next turn of an event loop, which here is the one the modal dialog
    // runs. So WhenModal must come before the blocking call, and `answer` must close the dialog or
    // that call does not return.
    QTimer::singleShot(0, qApp, [answer = std::move(answer)] {
        QWidget* modal = QApplication::activeModalWidget();
        ASSERT_NE(modal, nullptr);
        answer(modal);
    });
}

TEST(QtFileFilterTest, PairsBecomeQtFilters) {
    struct Case {
        std::string pairs;
        QString qt;
    };
    // The input is a run of description|patterns| pairs; Qt wants "description (patterns)" joined
    // by ";;". In the first case the descriptions already show their patterns, so these are not
    // added twice. An empty input gives an empty filter.
    const Case cases[] = {
        {"Fichiers INW (*.inw)|*.inw|Tous les fichiers (*.*)|*.*|",
         "Fichiers INW (*.inw);;Tous les fichiers (*.*)"},
        // A description without its patterns gets them; several are separated by blanks.
        {"Quiz|*.inw;*.INW|", "Quiz (*.inw *.INW)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QtFileFilter(c.pairs), c.qt) << c.pairs;
    }
}

TEST(QtFileFilterTest, BundlesAreOfferedWithQuizFilesOnly) {
    // With a quiz filter present, a combined entry goes first, the bundle's own entry follows the
    // quiz one, and "all files" stays last. A filter without quiz files comes back unchanged.
    EXPECT_EQ(OfferingBundles("Fichiers INW (*.inw);;Tous les fichiers (*.*)"),
              QString::fromUtf8("Fichiers INW et quiz à partager (*.inw *.ardevo);;Fichiers INW "
                                "(*.inw);;Quiz à partager (*.ardevo);;Tous les fichiers (*.*)"));
    EXPECT_EQ(OfferingBundles("Polices (*.ttf)"), "Polices (*.ttf)");
}

TEST(QtPlatformServicesTest, MessageBoxHasOneOkButtonAndTheIcon) {
    QtPlatformServices desktop{fs::temp_directory_path()};
    const std::pair<MessageIcon, QMessageBox::Icon> icons[] = {
        {MessageIcon::None, QMessageBox::NoIcon},
        {MessageIcon::Exclamation, QMessageBox::Warning},
    };
    for (const auto& [icon, qtIcon] : icons) {
        // Catches a MessageBox that returns without showing a dialog: the callback would not have
        // run during the call.
        bool seen = false;
        WhenModal([&, qtIcon = qtIcon](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            seen = true;
            EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
            EXPECT_EQ(box->icon(), qtIcon);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Message"));
            EXPECT_EQ(box->text(), QStringLiteral("Réponse <b>juste</b>"));
            // Plain text keeps the tags visible as typed; under Qt's default, which detects rich
            // text, "juste" would appear in bold.
            EXPECT_EQ(box->textFormat(), Qt::PlainText);
            box->accept();
        });
        desktop.MessageBox("Réponse <b>juste</b>", "Message", icon);
        EXPECT_TRUE(seen);
    }
}

// Oui only when it is pressed: Enter and Esc, the default and the escape, answer Non.
TEST(QtPlatformServicesTest, QuestionIsOuiOnlyWhenOuiIsPressed) {
    QtPlatformServices desktop{fs::temp_directory_path()};
    const struct {
        const char* name;
        std::function<void(QMessageBox*)> answer;
        bool yes;
    } cases[] = {
        {"Oui",
         [](QMessageBox* box) {
             // Found by its label, since what matters is the button the learner reads as "Oui".
             for (auto* button : box->buttons()) {
                 if (button->text() == QStringLiteral("Oui"))
                     button->click();
             }
         },
         true},
        {"Enter", [](QMessageBox* box) { box->defaultButton()->click(); }, false},
        {"Esc", [](QMessageBox* box) { box->escapeButton()->click(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WhenModal([&c](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->windowTitle(), QStringLiteral("Historique"));
            EXPECT_EQ(box->text(), QStringLiteral("Effacer ?"));
            QStringList labels;
            for (const auto* button : box->buttons())
                labels << button->text();
            // Sorted so that the check does not depend on the order in which the box lists its
            // buttons.
            labels.sort();
            EXPECT_EQ(labels, (QStringList{"Non", "Oui"}));
            c.answer(box);
        });
        // Returns only once `c.answer` has clicked a button, so `c`, captured by reference, is
        // still alive when the callback runs.
        EXPECT_EQ(desktop.Question("Effacer ?", "Historique"), c.yes);
    }
}

TEST(QtPlatformServicesTest, InputDialogCutsTheTextToTheBufferLessOne) {
    QtPlatformServices desktop{fs::temp_directory_path()};
    WhenModal([](QWidget* modal) {
        auto* dialog = qobject_cast<QInputDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->labelText(), QStringLiteral("Comment t'appelles-tu?"));
        EXPECT_EQ(dialog->textValue(), QStringLiteral("Léa"));
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("abcdefghij"));
        dialog->accept();
    });
    // The size counts a place for the terminating null, as in a C buffer: 5 leaves room for 4
    // characters, so "abcdefghij" becomes "abcd".
    EXPECT_EQ(desktop.InputDialog("Nom", "Comment t'appelles-tu?", "Léa", 5), "abcd");

    WhenModal([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    // Cancelling gives no value at all, which a caller can tell apart from an empty text confirmed
    // with OK.
    EXPECT_EQ(desktop.InputDialog("Nom", "Comment t'appelles-tu?", "", 21), std::nullopt);
}

// OK on the untouched font dialog gives back the very font it was offered: the dialog picks a
// style by name, and without one it took "Oblique" for the DejaVu face whose upright style
// is "Book", turning the panel italic.
TEST(QtPlatformServicesTest, FontDialogGivesBackTheOfferedFontOnOk) {
    QtPlatformServices desktop{fs::temp_directory_path()};
    // Builds the offered font; charset and pitch are the same for all, while face, height, weight
    // and italic vary between the cases.
    const auto font = [](const char* face, std::int16_t height, std::int16_t weight,
                         std::uint8_t italic) {
        LogFont f;
        f.lfFaceName = face;
        f.lfHeight = height;
        f.lfWeight = weight;
        f.lfItalic = italic;
        f.lfCharSet = 0;
        f.lfPitchAndFamily = 34;
        return f;
    };
    for (const LogFont& offered :
         {font("DejaVu Sans", -13, 400, 0), font("DejaVu Sans", -16, 700, 0),
          font("DejaVu Serif", -12, 400, 1), font("DejaVu Sans Mono", -14, 400, 0),
          font("MS Sans Serif", -11, 400, 0)}) {
        // Starts as true so that, for the upright fonts, a callback that never ran fails the last
        // check of the loop.
        bool italicShown = true;
        WhenModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFontDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Read while the dialog is still up: the returned font alone would not show that the
            // dialog had displayed a wrong style.
            italicShown = dialog->currentFont().italic();
            dialog->accept();
        });
        const auto chosen = desktop.FontDialog("Police", offered);
        ASSERT_TRUE(chosen.has_value()) << offered.lfFaceName;
        // Compared as LogFont values, so the conversion to Qt's font and back is tested along with
        // the dialog.
        EXPECT_EQ(*chosen, offered) << offered.lfFaceName << " " << offered.lfWeight;
        EXPECT_EQ(italicShown, offered.lfItalic != 0) << offered.lfFaceName;
    }
}

// The save dialog takes a new name, but only in a folder that exists: elsewhere it says so
// and stays open.
TEST(QtPlatformServicesTest, SaveDialogTakesANewNameOnlyInAFolderThatExists) {
    const testing::TemporaryFolder temporary;
    // A reference into `temporary`, which must outlive every use of `folder`.
    const fs::path& folder = temporary.path();
    QtPlatformServices desktop{folder};
    FileDialogRequest request;
    request.caption = "Enregistrer la configuration";
    request.filter = "Fichiers CFG (*.cfg)|*.cfg|";
    request.defaultExtension = "cfg";
    request.save = true;
    // Lets the dialog accept a file that is not there yet; "new.cfg" is never created by this
    // test.
    request.mustExist = false;

    bool warned = false;
    bool stayedOpen = false;
    WhenModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // "fileNameEdit" is the object name of the name field inside Qt's own file dialog; a
        // native dialog would have no such child, and the check below would fail.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // First try: the subfolder "missing" is never created, so this name has to be refused.
        name->setText(QString::fromStdString((folder / "missing" / "a.cfg").string()));
        // Queued before accept(), which blocks in the warning's own modal loop; the inner timer
        // fires there and closes the box so that accept() can return.
        WhenModal([&](QWidget* box) {
            warned = qobject_cast<QMessageBox*>(box) != nullptr;
            static_cast<QDialog*>(box)->accept();
        });
        // QFileDialog makes accept() protected, so it is called through QDialog, where it is
        // public; being virtual, it still runs the file dialog's own version.
        static_cast<QDialog*>(dialog)->accept();
        // Read after the warning is closed and before the second try: an accepted dialog would
        // already be hidden.
        stayedOpen = dialog->isVisible();
        name->setText(QString::fromStdString((folder / "new.cfg").string()));
        // Second try: the folder exists, so this accept ends the dialog and lets the FileDialog
        // call below return.
        static_cast<QDialog*>(dialog)->accept();
    });
    const auto chosen = desktop.FileDialog(request);
    EXPECT_TRUE(warned);
    EXPECT_TRUE(stayedOpen);
    // Also fails when no path was chosen, as an empty optional equals no path.
    EXPECT_EQ(chosen, folder / "new.cfg");
}

}  // namespace
}  // namespace ardevo
