/*
 * Checks that journal texts stay on one line, that paths under the base folder are shortened to
 * "./", and that scripted dialog steps answer the program's questions and are journaled. The tests
 * that need a journal give it a std::tmpfile stream, which they close themselves. Where the output
 * matters, they rewind that stream and read it back.
 */
#include "replay/journal.h"
#include "replay/replay_script.h"
#include "replay/script_steps.h"
#include "replay/scripted_platform_services.h"
#include "tests/support/temporary_folder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace ardevo {
namespace {

TEST(JournalTest, TextsStayOnOneLine) {
    // The backslash is doubled too; otherwise a real newline and a typed backslash followed by n
    // would be written alike.
    EXPECT_EQ(EscapeJournalText("a\\b\nc\td"), "a\\\\b\\nc\\td");
    EXPECT_EQ(EscapeJournalText("plain é"), "plain é");
}

TEST(JournalTest, ProgramTextsBecomeUtf8AndPathsRelative) {
    const testing::TemporaryFolder temporary;
    const auto& base = temporary.path();
    std::filesystem::create_directories(base / "sub");
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    Journal journal(out, base);
    EXPECT_EQ(journal.Text("café Ÿ"), "café Ÿ");
    // The folder is taken as the journal spells it, so the check does not depend on how the
    // temporary path is written.
    const std::string absolute = journal.BaseFolder().generic_string();
    EXPECT_EQ(journal.Text("Fichier " + absolute + "/sub/a.INT non valide"),
              "Fichier ./sub/a.INT non valide");
    // The ".." is resolved before shortening, and quiz.INW need not exist: only "sub" was created.
    EXPECT_EQ(journal.Path(base / "sub" / ".." / "quiz.INW"), "./quiz.INW");
    EXPECT_EQ(journal.Path("/elsewhere/quiz.INW"), "/elsewhere/quiz.INW");
    journal.Line("message a | b | none");
    // C requires a reposition between writing and reading the same stream. The first line read is
    // the message, so the Text and Path calls above wrote nothing.
    std::rewind(out);
    char buffer[64] = {};
    ASSERT_NE(std::fgets(buffer, sizeof buffer, out), nullptr);
    EXPECT_STREQ(buffer, "message a | b | none\n");
    std::fclose(out);
}

// A script run through a link to its folder: the program's messages hold the linked spelling,
// the file steps the real one; both are written from "./".
TEST(JournalTest, PathsThroughALinkToTheFolderAreRelativeToo) {
    const testing::TemporaryFolder temporary;
    const auto& root = temporary.path();
    std::filesystem::create_directories(root / "real" / "sub");
    std::filesystem::create_directory_symlink(root / "real", root / "link");
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        Journal journal(out, root / "link");
        const std::string linked = (root / "link").generic_string();
        // canonical() resolves every link, including one above the temporary folder;
        // generic_string() alone keeps the link's name.
        const std::string real = std::filesystem::canonical(root / "real").generic_string();
        EXPECT_EQ(journal.Text("Fichier " + linked + "/sub/a.INT non valide"),
                  "Fichier ./sub/a.INT non valide");
        EXPECT_EQ(journal.Text("Fichier " + real + "/sub/a.INT non valide"),
                  "Fichier ./sub/a.INT non valide");
        EXPECT_EQ(journal.Path(root / "link" / "sub" / "a.INT"), "./sub/a.INT");
    }
    std::fclose(out);
}

// A script answers a question as it answers the program's own dialogs; the answer is journaled.
TEST(JournalTest, AQuestionIsAnsweredByDialogOkOrCancel) {
    const testing::TemporaryFolder temporary;
    ScriptError error;
    auto script = ParseReplayScript("dialog ok\ndialog cancel\n", error);
    ASSERT_TRUE(script) << error.reason;
    std::FILE* out = std::tmpfile();
    ASSERT_NE(out, nullptr);
    {
        Journal journal(out, temporary.path());
        ScriptSteps steps(std::move(*script), "s.script");
        ScriptedPlatformServices services(steps, journal);
        // The call gives the text first and the caption second; the journal line puts the caption
        // first.
        EXPECT_TRUE(services.Question("Effacer Léa ?", "Historique"));
        EXPECT_FALSE(services.Question("Encore ?", "Historique"));
        EXPECT_EQ(steps.Finish(), 0);
    }
    std::fflush(out);
    std::rewind(out);
    // The buffer is cut to the bytes read, so the comparison covers the whole output and an extra
    // line would fail it.
    std::string written(256, '\0');
    written.resize(std::fread(written.data(), 1, written.size(), out));
    std::fclose(out);
    EXPECT_EQ(written,
              "question Historique | Effacer Léa ? -> yes\n"
              "question Historique | Encore ? -> no\n");
}

}  // namespace
}  // namespace ardevo
