// A learner drills a quiz in one instance while it is saved over: that instance goes on with the
// quiz it opened, its ranking entry reaches the list the new quiz shows, and its level write
// never lands in an index it did not open.
#include <gtest/gtest.h>

#include "authoring/quiz_save.h"
#include "files/ranking_file.h"
#include "tests/authoring/saved_quiz_source.h"
#include "tests/engine/ranking_session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

class SavedWhileDrilledTest : public RankingSessionTest {};

TEST_F(SavedWhileDrilledTest, TheOpenInstanceGoesOnWithWhatItOpened) {
    struct Case {
        const char* name;
        std::vector<const char*> saves;  // the answer each save over gives Italy
        std::int16_t nextLevel;          // the level the quiz then opens at
    };
    const Case cases[] = {
        // The same content: the index in place is the one it opened, and takes the level.
        {"SameContent", {"Rome"}, 2},
        // The old index removed: the level holds for the open session only.
        {"ChangedContent", {"Roma"}, 1},
        // The old data name taken again by a later save: that index is not the one it opened.
        {"ChangedTwice", {"Roma", "Rom"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Dir() / c.name;
        fs::create_directories(dir);
        SaveAsQuiz(CapitalsSource("Rome"), dir);
        platform = FakePlatform();
        Start(dir / "QUIZ.INW");
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());

        std::string dataName;
        for (const char* rome : c.saves)
            dataName = SaveAsQuiz(CapitalsSource(rome), dir).dataName;
        const fs::path index = dir / (dataName + ".INT");
        const Bytes newIndex = ReadBytes(index);

        EXPECT_TRUE(Session->WriteInitialLevel(2));
        EnterWithComment("drilled");
        EXPECT_FALSE(ToldOfAFailedWrite()) << ::testing::PrintToString(platform.Trace());
        if (c.nextLevel == 1) {
            EXPECT_EQ(ReadBytes(index), newIndex);
        }
        EXPECT_EQ(fs::exists(dir / "capitales.INT"), dataName == "capitales");

        // The quiz opened again is the new one, at its level, with the entry in its list.
        platform = FakePlatform();
        Start(dir / "QUIZ.INW");
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        EXPECT_EQ(Session->InitialLevel, c.nextLevel);
        EXPECT_EQ(Comments(dir / "QUIZ.SCO"), (std::vector<std::string>{"drilled", "", ""}));
    }
}

// Saved over with a longer list, the quiz's list is carried over to it; the instance that opened
// the shorter one writes no list of its length over it, and says its entry was not written.
TEST_F(SavedWhileDrilledTest, TheOpenInstanceLeavesAListOfAnotherLengthAsItIs) {
    SaveAsQuiz(CapitalsSource("Rome"), Dir());
    Start(Dir() / "QUIZ.INW");
    ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
    QuizSource longer = CapitalsSource("Roma");
    longer.rankingLength = 5;
    SaveAsQuiz(longer, Dir());
    const Bytes carried = ReadBytes(Dir() / "QUIZ.SCO");
    ASSERT_EQ(carried.size(), 5 * RankingEntrySize);

    EnterWithComment("drilled");
    EXPECT_TRUE(ToldOfAFailedWrite()) << ::testing::PrintToString(platform.Trace());
    EXPECT_EQ(ReadBytes(Dir() / "QUIZ.SCO"), carried);

    platform = FakePlatform();
    Start(Dir() / "QUIZ.INW");
    ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
    EXPECT_EQ(platform.MessageTexts(), std::vector<std::string>{});
    EXPECT_EQ(Session->RankingEntries().size(), 5u);
}

}  // namespace
}  // namespace ardevo::testing
