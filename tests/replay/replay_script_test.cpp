/*
 * Feeds short scripts to ParseReplayScript and checks the steps it gives, or the line and reason
 * it reports when it refuses one. A good script yields steps in written order, each with its kind,
 * its own values and its source line. A bad one yields no script and fills the ScriptError.
 */
#include "replay/replay_script.h"

#include <gtest/gtest.h>

namespace ardevo {
namespace {

TEST(ReplayScriptTest, StepsAndTheirTexts) {
    ScriptError error;
    const auto script = ParseReplayScript(
        "# a learner\n"
        "version 3.95\n"
        "\n"
        "input  Anne Marie \n"
        "input\n"
        "input-cancel\r\n"
        "file ./sub dir/quiz.INW\n"
        "   # indented comment\n"
        "type Paris é\n"
        "key Shift+F12+a repeat 3\n"
        "key Shift++\n"
        "answer wrong\n"
        "command 101\n"
        "dialog cancel\n"
        "date 2024-02-29\n"
        "dump\n",
        error);
    ASSERT_TRUE(script) << error.line << ": " << error.reason;
    const auto& s = script->steps;
    // Sixteen lines give thirteen steps: the blank line and the two comments, one of them
    // indented, make none. The indexes below rely on this count.
    ASSERT_EQ(s.size(), 13u);
    EXPECT_EQ(s[0].kind, StepKind::Version);
    EXPECT_EQ(s[0].version.major, 3);
    // The parts around the dot are separate whole numbers, so 3.95 has minor 95.
    EXPECT_EQ(s[0].version.minor, 95);
    // Everything after the one space that follows the word, blanks included.
    EXPECT_EQ(s[1].kind, StepKind::Input);
    EXPECT_EQ(s[1].text, " Anne Marie ");
    // Lines count from 1 and include skipped ones: a comment, the version and a blank line come
    // before this step.
    EXPECT_EQ(s[1].line, 4);
    // A bare "input" is an empty answer, not a mistake, unlike a bare "file" or "type".
    EXPECT_EQ(s[2].text, "");
    // This line ended in \r\n; the carriage return does not count as text after the step.
    EXPECT_EQ(s[3].kind, StepKind::InputCancel);
    EXPECT_EQ(s[4].text, "./sub dir/quiz.INW");
    EXPECT_EQ(s[5].text, "Paris é");
    EXPECT_EQ(s[5].line, 9);
    EXPECT_EQ(s[6].chord.key, "a");
    EXPECT_TRUE(s[6].chord.shift && s[6].chord.f12);
    EXPECT_FALSE(s[6].chord.ctrl || s[6].chord.f10 || s[6].chord.f11);
    EXPECT_EQ(s[6].chord.repeat, 3);
    // The held keys keep their written order, and the pressed key "a" is not among them.
    EXPECT_EQ((std::vector<std::string>{"Shift", "F12"}), s[6].chord.heldOrder);
    // In "Shift++" the first plus separates and the second is the key itself.
    EXPECT_EQ(s[7].chord.key, "+");
    EXPECT_TRUE(s[7].chord.shift);
    EXPECT_EQ(s[8].kind, StepKind::AnswerWrong);
    EXPECT_EQ(s[9].command, 101);
    EXPECT_EQ(s[10].kind, StepKind::DialogCancel);
    EXPECT_EQ(s[11].date.year, 2024);
    EXPECT_EQ(s[11].date.month, 2);
    EXPECT_EQ(s[11].date.day, 29);
    EXPECT_EQ(s[12].kind, StepKind::Dump);
    EXPECT_EQ(script->lineCount, 16);
}

TEST(ReplayScriptTest, MistakesNameTheirLine) {
    // Only a part of the reason is compared, so its wording can change around that part.
    struct Case {
        std::string text;
        int line;
        std::string reasonPart;
    };
    const std::vector<Case> cases = {
        {"dump\nfly away\n", 2, "unknown step"},
        {"dialog maybe\n", 1, "ok or cancel"},
        {"answer\n", 1, "right or wrong"},
        {"command\n", 1, "menu id"},
        {"command 1x\n", 1, "menu id"},
        {"key\n", 1, "chord"},
        {"key Alt+a\n", 1, "cannot be held"},
        {"key F11+F11+a\n", 1, "held twice"},
        {"key F11+F11\n", 1, "both held and pressed"},
        {"key Ctrl+ab\n", 1, "one character"},
        {"key Ctrl+a repeat\n", 1, "repeat N"},
        {"key Ctrl+a again 3\n", 1, "repeat N"},
        {"key Ctrl+a repeat -1\n", 1, "0 to 1000"},
        {"date 2024-13-01\n", 1, "YYYY-MM-DD"},
        {"date 24-01-01\n", 1, "YYYY-MM-DD"},
        {"date 2023-02-29\n", 1, "YYYY-MM-DD"},
        {"date 1900-02-29\n", 1, "YYYY-MM-DD"},
        {"date 2024-04-31\n", 1, "YYYY-MM-DD"},
        {"version 3\n", 1, "MAJOR.MINOR"},
        // Read once at start: later it would change nothing.
        {"input Ana\nversion 3.95\n", 2, "top of the script"},
        {"file\n", 1, "path"},
        {"type\n", 1, "text"},
        {"dump now\n", 1, "nothing after"},
        {"mistake shown\n", 1, "nothing after"},
        {"\n\ninput-cancel x\n", 3, "nothing after"},
    };
    for (const auto& c : cases) {
        // A new error for each case keeps one case's line and reason from passing for the next.
        ScriptError error;
        EXPECT_FALSE(ParseReplayScript(c.text, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.reason.find(c.reasonPart), std::string::npos)
            << c.text << " gave: " << error.reason;
    }
}

// The settings dialogs' steps: the slider acts on the dialog on display, the font steps answer
// the font dialog the way the input and file steps answer theirs.
TEST(ReplayScriptTest, SliderAndFontSteps) {
    ScriptError error;
    const auto script = ParseReplayScript(
        "slider 3003 -10\n"
        "font DejaVu Serif 18 bold\n"
        "font-cancel\n",
        error);
    ASSERT_TRUE(script) << error.line << ": " << error.reason;
    const auto& s = script->steps;
    ASSERT_EQ(s.size(), 3u);
    EXPECT_EQ(s[0].kind, StepKind::Slider);
    EXPECT_EQ(s[0].slider.id, 3003);
    // The minus is read as a sign, so positions below zero can be scripted.
    EXPECT_EQ(s[0].slider.position, -10);
    EXPECT_FALSE(AnswersModalRequest(s[0].kind));
    EXPECT_EQ(s[1].kind, StepKind::Font);
    // The face may contain spaces: "DejaVu Serif 18 bold" gives the face "DejaVu Serif", height 18
    // and one style.
    EXPECT_EQ(s[1].font.face, "DejaVu Serif");
    EXPECT_EQ(s[1].font.pixelHeight, 18);
    EXPECT_TRUE(s[1].font.bold);
    EXPECT_FALSE(s[1].font.italic);
    EXPECT_TRUE(AnswersModalRequest(s[1].kind));
    EXPECT_EQ(s[2].kind, StepKind::FontCancel);
    EXPECT_EQ(s[2].line, 3);
    EXPECT_TRUE(AnswersModalRequest(s[2].kind));

    // Each line lacks a part or has one too many: a slider without its position, a font with a
    // number but no face, a cancel followed by a word.
    const std::vector<std::pair<std::string, std::string>> mistakes = {
        {"slider 3003\n", "control id and a position"},
        {"font 18\n", "pixel height"},
        {"font-cancel now\n", "nothing after"},
    };
    for (const auto& [text, reasonPart] : mistakes) {
        EXPECT_FALSE(ParseReplayScript(text, error)) << text;
        // The error object is reused from the good parse above, so each failed parse has to fill
        // it anew.
        EXPECT_EQ(error.line, 1) << text;
        EXPECT_NE(error.reason.find(reasonPart), std::string::npos)
            << text << " gave: " << error.reason;
    }
}

// A date and a comment may come before the version, whereas an input before it is refused. The
// date is itself an edge case: 2000 is divisible by 400, so 29 February exists.
TEST(ReplayScriptTest, VersionMayFollowADateAtTheTop) {
    ScriptError error;
    const auto script =
        ParseReplayScript("date 2000-02-29\n# then\nversion 4.0\ninput Ana\n", error);
    ASSERT_TRUE(script) << error.line << ": " << error.reason;
    ASSERT_EQ(script->steps.size(), 3u);
    EXPECT_EQ(script->steps[1].version.major, 4);
}

TEST(ReplayScriptTest, EmptyScriptHasNoSteps) {
    ScriptError error;
    const auto script = ParseReplayScript("", error);
    // An empty script is a valid result with no steps, distinct from the empty result of a failed
    // parse.
    ASSERT_TRUE(script);
    EXPECT_TRUE(script->steps.empty());
    EXPECT_EQ(script->lineCount, 0);
}

}  // namespace
}  // namespace ardevo
