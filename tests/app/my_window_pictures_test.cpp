#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QPixmap>
#include <filesystem>
#include <string>

#include "app/my_window.h"
#include "app/program_windows.h"
#include "engine/program_state.h"
#include "tests/support/program_fixture.h"

// Pictures of the main window in both display modes and of the ranking dialog, on the bundled
// samples, written into the build folder's pictures/ for a person to look at.

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// Saves what the widget shows; an empty grab or a failed write is a fault of its own.
void SavePicture(QWidget& widget, const std::string& name) {
    const QString folder = QStringLiteral(ARDEVO_BINARY_DIR "/pictures");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QPixmap picture = widget.grab();
    ASSERT_FALSE(picture.isNull()) << name;
    EXPECT_EQ(picture.size(), widget.size()) << name;
    EXPECT_TRUE(picture.save(folder + "/" + QString::fromStdString(name) + ".png")) << name;
}

// The desktop of the program tests, which also takes a picture of each of the program's own
// dialogs while it is on display.
class PicturePlatform : public FakePlatform {
public:
    int RunDialog(QDialog& dialog) override {
        dialog.show();
        QApplication::processEvents();
        SavePicture(dialog, pictureName);
        dialog.hide();
        return FakePlatform::RunDialog(dialog);
    }
    std::string pictureName;
};

class WindowPicturesTest : public ProgramTest {
protected:
    // The built samples copied into the test's folder (a sample's data may sit in a subfolder).
    fs::path Sample(const std::string& name) {
        fs::copy(fs::path(ARDEVO_BINARY_DIR) / "samples", Dir(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        return Dir() / (name + ".INW");
    }

    void StartOnSample(const std::string& name) {
        Start(Sample(name), "Léa");
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        QApplication::processEvents();
    }
};

TEST_F(WindowPicturesTest, MainWindowInDisplayModeOne) {
    StartOnSample("italien");
    ASSERT_EQ(Session->DisplayMode, 1);
    AnswerRight();
    Type(Session->ExpectedAnswer.substr(0, 3));  // an answer half typed
    SavePicture(*MainWindow, "main_window_mode1");
}

TEST_F(WindowPicturesTest, MainWindowInDisplayModeTwo) {
    StartOnSample("pays");
    ASSERT_EQ(Session->DisplayMode, 2);
    // The first answer column given, so that the rows show a given and a right answer.
    AnswerRight();
    Type(Session->ExpectedAnswer.substr(0, 3));
    SavePicture(*MainWindow, "main_window_mode2");
}

// The score command's dialog, under the program's own run on a sample: its picture is taken
// while it is on display.
TEST_F(WindowPicturesTest, RankingDialogFromTheScoreCommand) {
    PicturePlatform pictures;
    pictures.pictureName = "graduatoria_dialog";
    pictures.unqueuedDialogResult = 1;
    pictures.inputs.push_back(std::string("Léa"));
    pictures.files.push_back(Sample("italien"));
    MyApplication app(pictures, pictures);
    app.Start();
    ASSERT_EQ(Session->Loaded, 1);
    MainDialog->Command(110);
    EXPECT_EQ(pictures.Trace().back(), "dialog");
}

}  // namespace
}  // namespace ardevo::testing
