// The scripted platform as the replay mode uses it: the real program run on a script in a
// temporary folder, its exit status, its report on standard error and its journal.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include "tests/support/temporary_folder.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct ReplayRun {
    int status = -1;
    std::string journal;
    std::string errors;
};

class ScriptedPlatformServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        const fs::path samples = fs::path(ARDEVO_BINARY_DIR) / "samples";
        for (const char* ext : {".INW", ".INT", ".DIC"}) {
            fs::copy_file(samples / (std::string("italien") + ext),
                          folder_ / (std::string("italien") + ext));
        }
    }

    ReplayRun Replay(const std::string& script) {
        std::ofstream(folder_ / "s.script", std::ios::binary) << script;
        const std::string command = "cd '" + folder_.path().string() +
                                    "' && QT_QPA_PLATFORM=offscreen '" ARDEVO_BINARY_DIR
                                    "/ardevo' --replay s.script --seed 1 ./italien.INW "
                                    ">journal.out 2>stderr.out";
        ReplayRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        run.journal = ReadAll(folder_ / "journal.out");
        // Qt's own warnings are not the program's: only the script's report counts.
        const std::string errors = ReadAll(folder_ / "stderr.out");
        for (std::size_t pos = 0; pos < errors.size();) {
            const auto end = errors.find('\n', pos);
            const auto line = errors.substr(pos, end - pos);
            if (line.rfind("s.script:", 0) == 0) {
                run.errors += line + "\n";
            }
            pos = end == std::string::npos ? errors.size() : end + 1;
        }
        return run;
    }

    ardevo::testing::TemporaryFolder folder_;
};

TEST_F(ScriptedPlatformServicesTest, StepsForTheMainWindowWaitForItsDialogsToClose) {
    struct Case {
        std::string script;
        int status;
        std::string errors;
        std::string journalPart;
    };
    const std::vector<Case> cases = {
        // The menu and the answer box cannot be reached while the ranking list is open.
        {"input Ana\ncommand 110\ncommand 101\ndialog ok\n", 1,
         "s.script:3: the menu cannot be chosen while the dialog \"Rang\" is open\n",
         "dialog Rang"},
        {"input Ana\ncommand 110\nanswer right\ndialog ok\n", 1,
         "s.script:3: the answer box cannot be reached while the dialog \"Rang\" is open\n",
         "dialog Rang"},
        // Once it is closed they can.
        {"input Ana\ncommand 110\ndialog ok\ncommand 110\ndialog cancel\n", 0, "", "dialog Rang"},
        // A dump only writes what is on screen: it may look at the window behind a dialog.
        {"input Ana\ncommand 110\ndump\ndialog ok\n", 0, "", "menu 110 enabled"},
        // Keys go through the answer box's own handling: Shift with F11 and the key of "/"
        // types "?" and so gives ¿.
        {"input Ana\nkey Shift+F11+/\nkey Shift+1\ndump\n", 0, "", " ¿!\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const ReplayRun run = Replay(c.script);
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.errors, c.errors);
        EXPECT_NE(run.journal.find(c.journalPart), std::string::npos) << run.journal;
    }
}

}  // namespace
