/*
 * Writes small quizzes to a folder, opens them in a session whose platform and view are fakes, and
 * checks what the user is told, what the session holds and what reaches the disk. A test builds a
 * quiz in memory, alters it before writing or patches the written bytes, then starts the session
 * and, for the ranking, answers questions until a result is made. The platform records messages
 * and dialogs, and the view hands out the comments queued for it. Both last for a whole test, so
 * loops over cases renew the platform or clear its events. A ranking file also outlasts a start,
 * so a case that needs a new list takes a new folder or removes the file first.
 */
#include "engine/gestore_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/program_state.h"
#include "files/code_page.h"
#include "files/random_generator.h"
#include "files/ranking_file.h"
#include "files/scrambling.h"
#include "tests/engine/session_fixture.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// Gives the path in the platform's native narrow form, which on POSIX systems is the path's own
// bytes. The expected messages are put together from it.
std::string Utf8(const fs::path& path) {
    return path.string();
}

// Adds nothing to the shared fixture; it only gives the load tests a suite name of their own.
class SessionLoadTest : public SessionTest {};

// ---------------------------------------------------------------------------------------
// Every refusal at load, with the file its message names.

struct LoadErrorCase {
    // Also the name of the case's own folder, so it must be unique and valid as a file name: two
    // cases of one name would find each other's files.
    const char* name;
    // Writes what the case needs into the folder and returns the name to choose.
    std::function<fs::path(const fs::path& dir)> make;
    // The messages in order; "@" stands for the folder (with its trailing '/').
    std::vector<std::string> messages;
    // The caption of every message of the case. Only the refusals of the chosen name itself give
    // another one.
    std::string caption = "Erreur";
};

// Writes the basic quiz with its index and dictionary. The change is made in memory before
// writing, so the writer encodes it like any other value; use Patch for damage the writer would
// not produce.
fs::path WriteBasic(const fs::path& dir, const std::function<void(TestQuiz&)>& change = {}) {
    TestQuiz quiz = BasicQuiz();
    if (change)
        change(quiz);
    // Only the quiz file's path is handed back. The cases reach the other two by name, as DATA.INT
    // and DATA.DIC in the same folder.
    return WriteTestQuiz(dir, "QUIZ", quiz).quiz;
}

// Rewrites a written file through `change`.
void Patch(const fs::path& path, const std::function<void(Bytes&)>& change) {
    // The whole file is read, changed in memory and written again, so a change may lengthen or
    // shorten it as well as flip bits.
    Bytes bytes = ReadBytes(path);
    change(bytes);
    WriteBytes(path, bytes);
}

// The stored form of the quiz file's first text, "1.02", takes 13 bytes; the version code
// and its zero follow, then the data name.
constexpr std::size_t VersionCodeAt = 13;
// Ten bytes of code and a zero: 13 + 11 = 24. The code's last character is therefore at
// VersionCodeAt + 9 = 22, the byte the wrong-code cases flip.
constexpr std::size_t DataNameAt = VersionCodeAt + 11;

// The table is built once, at the first call. Its lambdas write nothing until the test calls them
// with a folder, so the cases stay independent of their order.
const std::vector<LoadErrorCase>& LoadErrorCases() {
    static const std::vector<LoadErrorCase> cases = {
        {"NameWithoutDot",
         [](const fs::path& dir) { return dir / "QUIZ"; },
         {"Ouvrir un fichier .INW"},
         "Nom du Fichier non valide!"},
        {"NameWithOtherExtension",
         [](const fs::path& dir) {
             // A good QUIZ.INW is there, but the name chosen is QUIZ.TXT, which does not exist.
             // The message is about the name, so the extension is judged before any file is
             // opened.
             WriteBasic(dir);
             return dir / "QUIZ.TXT";
         },
         {"Ouvrir un fichier .INW"},
         "Nom du Fichier non valide!"},
        {"DotOnlyInFolderName",
         [](const fs::path& dir) {
             // The path's text contains ".inw", but its last part has no dot. Looking for the
             // extension in the whole path instead of the file name would accept it.
             fs::create_directories(dir / "sub.inw");
             return dir / "sub.inw" / "QUIZ";
         },
         {"Ouvrir un fichier .INW"},
         "Nom du Fichier non valide!"},
        {"QuizFileMissing",
         [](const fs::path& dir) { return dir / "NONE.INW"; },
         {"Impossible ouvrir le fichier @NONE.INW"}},
        {"UnknownVersion",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             Patch(quiz, [](Bytes& b) {
                 Bytes other;
                 // The fixed seed makes the stored text come out the same in every run.
                 RandomGenerator random(3);
                 // A version after every one this program reads.
                 EncodeStoredText("3.00", other, random);
                 // The new version text replaces the first 13 bytes only. The version code and all
                 // that follows are carried over, so the version text is the one thing that
                 // differs from a good file.
                 other.insert(other.end(), b.begin() + VersionCodeAt, b.end());
                 b = other;
             });
             return quiz;
         },
         {"Le fichier @QUIZ.INW n'est pas valide ou est pour une version successive "
          "d'ARDEVO.EXE"}},
        {"SecondFormatDictionaryNotUtf8",
         [](const fs::path& dir) {
             const auto files = WriteTestQuiz(dir, "QUIZ", UnicodeQuiz());
             // A lone continuation byte: the second format's dictionary is UTF-8 throughout.
             Patch(files.dictionary, [](Bytes& b) { b.push_back(0x80); });
             return files.quiz;
         },
         {"Fichier @DATA.DIC non valide"}},
        {"DamagedVersionText",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             // The check form of the version's first character: no version is read.
             Patch(quiz, [](Bytes& b) { b[1] ^= 2; });
             return quiz;
         },
         {"Le Fichier @QUIZ.INW a été modifié irrégulièrement",
          "Le fichier @QUIZ.INW n'est pas valide ou est pour une version successive "
          "d'ARDEVO.EXE"}},
        {"WrongVersionCode",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             // Flips one bit in the last character of the version code. The version text before it
             // stays good, so there is one message, not the two of a damaged text.
             Patch(quiz, [](Bytes& b) { b[VersionCodeAt + 9] ^= 1; });
             return quiz;
         },
         {"Fichier @QUIZ.INW non valide"}},
        {"DamagedStoredText",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             // The check form of the data name's first character.
             Patch(quiz, [](Bytes& b) { b[DataNameAt + 1] ^= 2; });
             return quiz;
         },
         {"Le Fichier @QUIZ.INW a été modifié irrégulièrement"}},
        {"CutShort",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             // Leaves 24 + 20 = 44 bytes: the version text, its code and the 20 bytes from the
             // start of the data name. The reading runs out of file after a good version.
             Patch(quiz, [](Bytes& b) { b.resize(DataNameAt + 20); });
             return quiz;
         },
         {"Fichier @QUIZ.INW non valide"}},
        {"DataNameLeavesTheFolder",
         [](const fs::path& dir) {
             // The outer folder gets a complete quiz first, so there are data files where the name
             // in the inner quiz points. The refusal is then about the name leaving the folder,
             // not about a missing file.
             fs::create_directories(dir / "inner");
             WriteBasic(dir);
             TestQuiz quiz = BasicQuiz();
             quiz.quiz.dataName = "..\\DATA";
             return WriteTestQuiz(dir / "inner", "QUIZ", quiz).quiz;
         },
         {"Fichier @inner/QUIZ.INW non valide"}},
        {"AbsoluteDataName",
         [](const fs::path& dir) {
             // Refused although it points to the quiz's own folder: being absolute is enough.
             // Capturing by reference is fine here because WriteBasic calls the change before it
             // returns.
             return WriteBasic(dir, [&](TestQuiz& q) { q.quiz.dataName = Utf8(dir / "DATA"); });
         },
         {"Fichier @QUIZ.INW non valide"}},
        {"NoConfigurationAnywhere",
         [](const fs::path& dir) {
             // The quiz has no block of its own and no QUIZ.CFG lies beside it. With no source for
             // the configuration, the quiz file is the one refused.
             return WriteBasic(dir, [](TestQuiz& q) { q.quiz.configuration.reset(); });
         },
         {"Fichier @QUIZ.INW non valide"}},
        {"CompanionShorterThanABlockIsAbsent",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir, [](TestQuiz& q) { q.quiz.configuration.reset(); });
             // Four bytes are too few for a block. The outcome is that of having no companion at
             // all, and the message names QUIZ.INW, not QUIZ.CFG.
             WriteBytes(dir / "QUIZ.CFG", Bytes{'A', 0, 1, 2});
             return quiz;
         },
         {"Fichier @QUIZ.INW non valide"}},
        {"IndexMissing",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             fs::remove(dir / "DATA.INT");
             return quiz;
         },
         {"Impossible ouvrir le fichier @DATA.INT"}},
        {"IndexOfAnotherVersion",
         [](const fs::path& dir) {
             // The index is well formed but carries the code of version 1.01, while the quiz is
             // 1.02. The two must belong to the same version.
             return WriteBasic(dir, [](TestQuiz& q) {
                 q.index.versionCode = std::string(VersionCode(QuizVersion::V101));
             });
         },
         {"Fichier @DATA.INT non valide"}},
        {"IndexCutShort",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             Patch(dir / "DATA.INT", [](Bytes& b) { b.resize(140); });
             return quiz;
         },
         {"Fichier @DATA.INT non valide"}},
        {"IndexInfoTampered",
         [](const fs::path& dir) {
             // Without its own info block the quiz checks the index's info texts.
             const auto quiz = WriteBasic(dir, [](TestQuiz& q) { q.quiz.info.reset(); });
             // The place of the info text is found by its content, so the case does not depend on
             // the index's layout. The zero in the pattern ties the match to the end of the text;
             // then one bit of the second check character is flipped.
             Patch(dir / "DATA.INT", [](Bytes& b) {
                 const std::string check = MakeCheckText("I3");
                 const Bytes pattern{static_cast<std::uint8_t>(check[0]),
                                     static_cast<std::uint8_t>(check[1]), 0};
                 const auto at = std::search(b.begin(), b.end(), pattern.begin(), pattern.end());
                 // Stops only this lambda, not the test. It is there so that the line below does
                 // not write past the end of the bytes when the pattern is not found.
                 ASSERT_NE(at, b.end());
                 at[1] ^= 1;
             });
             return quiz;
         },
         {"Le Fichier @DATA.INT a été modifié irrégulièrement"}},
        {"DictionaryMissing",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             fs::remove(dir / "DATA.DIC");
             return quiz;
         },
         {"Impossible ouvrir le fichier @DATA.DIC"}},
        {"DictionaryShorterThanItsIndex",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             // The index is left whole, so it still describes a dictionary longer than the four
             // bytes that remain.
             Patch(dir / "DATA.DIC", [](Bytes& b) { b.resize(4); });
             return quiz;
         },
         {"Fichier @DATA.DIC non valide"}},
        {"RankingFileCannotBeMade",
         [](const fs::path& dir) {
             const auto quiz = WriteBasic(dir);
             // A folder of that name can be neither opened nor created as a file. Unlike removed
             // write permissions, this also holds for a privileged user.
             fs::create_directories(dir / "QUIZ.SCO");
             return quiz;
         },
         {"Impossible ouvrir ou créer le fichier @QUIZ.SCO"}},
    };
    return cases;
}

// Runs each case in a folder of its own and compares the messages, in order, with text, caption
// and icon. A refused quiz must also leave no cycle behind.
TEST_F(SessionLoadTest, EveryRefusalShowsItsMessageNamingItsFile) {
    for (const auto& c : LoadErrorCases()) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Dir() / c.name;
        fs::create_directories(dir);
        // A new platform drops the events of the case before, so the counts below belong to this
        // case alone.
        platform = FakePlatform();
        Start(c.make(dir));

        EXPECT_EQ(Session->Loaded, 0);
        EXPECT_EQ(Cycle, nullptr);
        std::vector<FakePlatform::Event> expected;
        for (auto text : c.messages) {
            // Replaces the first "@" only; no message in the table has more than one.
            if (const auto at = text.find('@'); at != std::string::npos) {
                text.replace(at, 1, Utf8(dir) + "/");
            }
            expected.push_back({"message", text, c.caption, MessageIcon::None});
        }
        std::vector<FakePlatform::Event> messages;
        for (const auto& e : platform.events) {
            if (e.kind == "message")
                messages.push_back(e);
        }
        // An expectation, not an assertion, so one failing case does not hide those after it. The
        // loop below must then stop at the shorter of the two lists.
        EXPECT_EQ(messages.size(), expected.size());
        for (std::size_t i = 0; i < std::min(messages.size(), expected.size()); ++i) {
            EXPECT_EQ(messages[i].text, expected[i].text);
            EXPECT_EQ(messages[i].caption, expected[i].caption);
            EXPECT_EQ(messages[i].icon, MessageIcon::None);
        }
        // Nothing else was asked or shown but the file dialog.
        EXPECT_EQ(platform.events.size(), messages.size() + 1);
    }
}

// All three damaged quizzes are refused, but not at the same point. The horizontal dimension shows
// how far the reading got: 8 when it reached the quiz's configuration block, 0 when it ended
// before.
TEST_F(SessionLoadTest, AQuizFilesSettingsApplyUnlessItsVersionEndedTheReading) {
    struct Case {
        const char* name;
        std::function<void(Bytes&)> damage;
        std::int16_t horizontal;  // the quiz's own block says 8; before any block it is 0
    };
    // A damaged data name is reported and the reading goes on, so the block still applies. The
    // case that ends with 8 comes first, so the zeros after it also show that a new start does not
    // keep the old dimension.
    const std::vector<Case> cases = {
        {"DamagedText", [](Bytes& b) { b[DataNameAt + 1] ^= 2; }, 8},
        {"UnknownVersion", [](Bytes& b) { b[1] ^= 2; }, 0},
        {"WrongVersionCode", [](Bytes& b) { b[VersionCodeAt + 9] ^= 1; }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Dir() / c.name;
        fs::create_directories(dir);
        const auto quiz = WriteBasic(dir);
        Patch(quiz, c.damage);
        platform = FakePlatform();
        Start(quiz);
        EXPECT_EQ(Session->Loaded, 0);
        EXPECT_EQ(HorizontalDimension, c.horizontal);
    }
}

TEST_F(SessionLoadTest, MissingIndexFileIsReportedAndNeverCreated) {
    const auto quiz = WriteBasic(Dir());
    fs::remove(Dir() / "DATA.INT");
    // A dangling link where the index should be must not make a file at its target.
    fs::create_symlink(Dir() / "elsewhere" / "target.INT", Dir() / "DATA.INT");
    Start(quiz);
    ASSERT_EQ(Session->Loaded, 0);
    EXPECT_FALSE(fs::exists(Dir() / "elsewhere"));
    // Removes the link itself, not what it points to. The second start then finds no entry of that
    // name at all.
    fs::remove(Dir() / "DATA.INT");
    Start(quiz);
    ASSERT_EQ(Session->Loaded, 0);
    // symlink_status looks at the entry without following it, so a dangling link left here would
    // count as existing too. A plain exists would miss it.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Dir() / "DATA.INT")));
}

// Files whose names differ from the formed ones only in case are still found. The formed name
// keeps the base as written and puts the extension in capitals: quiz.inw becomes quiz.INW, and
// data.int becomes data.INT.
TEST_F(SessionLoadTest, LowerCaseNamesAreFoundAndTheFormedNamesAreUpperCase) {
    TestQuiz quiz = BasicQuiz();
    quiz.quiz.dataName = "data";
    const auto files = WriteTestQuiz(Dir(), "quiz", quiz);
    fs::rename(files.index, Dir() / "data.int");
    fs::rename(files.dictionary, Dir() / "Data.Dic");
    fs::rename(files.quiz, Dir() / "quiz.inw");
    Start(Dir() / "quiz.inw");
    ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
    EXPECT_EQ(Session->QuizFileName, Dir() / "quiz.INW");
    EXPECT_EQ(Session->IndexFileName, Dir() / "data.INT");
    // A created file takes the formed name.
    EXPECT_TRUE(fs::exists(Dir() / "quiz.SCO"));
}

// Both blocks are present and differ: the quiz's own says 8 for the horizontal dimension, the
// companion 9.
TEST_F(SessionLoadTest, CompanionConfigurationWinsOverTheQuizFilesOwn) {
    const auto quiz = WriteBasic(Dir());
    ConfigurationBlock companion;
    companion.font.lfFaceName = "Mono";
    companion.horizontalDimension = 9;
    companion.verticalDimension = 20;
    companion.soundOn = 0;
    ByteWriter out;
    WriteConfigurationBlock(out, companion);
    WriteBytes(Dir() / "QUIZ.CFG", out.bytes());
    Start(quiz);
    ASSERT_EQ(Session->Loaded, 1);
    EXPECT_EQ(HorizontalDimension, 9);
    EXPECT_EQ(VerticalDimension, 20);
    EXPECT_EQ(SoundOn, 0);
    ASSERT_TRUE(view.configuration);
    EXPECT_EQ(view.configuration->font.lfFaceName, "Mono");
    // One load applies the font once, not once for each block it could have read.
    EXPECT_EQ(view.fontsApplied, 1);
}

TEST_F(SessionLoadTest, ConfiguredDimensionsAreClampedBeforeAnyViewTakesThem) {
    // Whichever view takes the block, it sees the dimensions the panel is laid out with; the
    // file keeps its bytes.
    struct Case {
        std::int16_t horizontal, vertical, wantHorizontal, wantVertical;
    };
    // The horizontal dimension is held to 1 to 50, the vertical to 1 to 100. The pairs take values
    // below, just above and far outside the limits: 999 and -5 become 50 and 1, while 50 and 100,
    // the limits themselves, stay as they are.
    for (const Case c : {Case{0, 0, 1, 1}, Case{999, -5, 50, 1}, Case{51, 101, 50, 100},
                         Case{-32768, 32767, 1, 100}, Case{50, 100, 50, 100}}) {
        SCOPED_TRACE(::testing::Message() << c.horizontal << " x " << c.vertical);
        const auto quiz = WriteBasic(Dir());
        ConfigurationBlock companion;
        companion.horizontalDimension = c.horizontal;
        companion.verticalDimension = c.vertical;
        ByteWriter out;
        WriteConfigurationBlock(out, companion);
        WriteBytes(Dir() / "QUIZ.CFG", out.bytes());
        platform = FakePlatform();
        Start(quiz);
        ASSERT_EQ(Session->Loaded, 1);
        EXPECT_EQ(HorizontalDimension, c.wantHorizontal);
        EXPECT_EQ(VerticalDimension, c.wantVertical);
        ASSERT_TRUE(view.configuration);
        EXPECT_EQ(view.configuration->horizontalDimension, c.wantHorizontal);
        EXPECT_EQ(view.configuration->verticalDimension, c.wantVertical);
        EXPECT_EQ(ReadBytes(Dir() / "QUIZ.CFG"), out.bytes());
    }
}

TEST_F(SessionLoadTest, FileDialogAsksForInwFilesStartingAmongTheSamples) {
    // The program points the first dialog at the samples' folder.
    QuizStartFolder = fs::path(ARDEVO_BINARY_DIR) / "samples";
    Start(std::nullopt);
    // Cleared before the first assertion, because a failing ASSERT leaves the test at once and
    // would skip a clear placed further down.
    QuizStartFolder.clear();
    ASSERT_EQ(platform.fileRequests.size(), 1u);
    const auto& request = platform.fileRequests[0];
    EXPECT_EQ(request.caption, "Ouvrir un Fichier");
    EXPECT_EQ(request.filter, "Fichiers INW (*.inw)|*.inw|Tous les fichiers (*.*)|*.*|");
    EXPECT_EQ(request.defaultExtension, "inw");
    EXPECT_TRUE(request.mustExist);
    EXPECT_FALSE(request.save);
    EXPECT_EQ(request.startFolder, fs::path(ARDEVO_BINARY_DIR) / "samples");
}

// ---------------------------------------------------------------------------------------
// The ranking file's bytes.

class RankingTest : public SessionTest {
protected:
    // An entry as a new list holds it: the comment is not set. The name goes into its field
    // without conversion to the code page, so callers pass plain ASCII. The default date is 5
    // March 1995, with the year counted from 1980.
    static RankingEntry Initial(std::int16_t level, std::int16_t score, std::string_view name,
                                RankingDate date = {5, 3, 15}) {
        RankingEntry e;
        e.score = {level, score};
        e.name = MakeRankingField<RankingNameSize>(name);
        e.date = date;
        return e;
    }
    // The learner's entry as the insertion writes it.
    static RankingEntry Learner(std::int16_t level, std::int16_t score, std::string_view comment,
                                std::string_view name = "Léa") {
        RankingEntry e;
        e.score = {level, score};
        // The stored fields hold code page 850, so the UTF-8 text is converted before it is fitted
        // to its size. The default name and the date must agree with what the fixture starts with,
        // or whole-file comparisons fail.
        e.name = MakeRankingField<RankingNameSize>(Utf8ToOem(name).value_or("?"));
        e.date = {5, 3, 15};
        e.comment = MakeRankingField<RankingCommentSize>(Utf8ToOem(comment).value_or("?"));
        return e;
    }
    // A quiz of `levels` levels whose series starts at `initial`, with `rules` questions per
    // cycle and right answers to pass, and the given initial list.
    QuizFiles Quiz(int levels, int initial, std::int16_t perCycle, std::int16_t minimum,
                   const std::vector<ScoreRecord>& list) {
        TestQuiz quiz = BasicQuiz(levels, 2);
        quiz.index.initialLevel = static_cast<std::int16_t>(initial);
        // The limits go into the quiz file's own info block, which BasicQuiz must therefore
        // provide.
        quiz.quiz.info->questionsPerCycle = perCycle;
        quiz.quiz.info->minRightAnswers = minimum;
        quiz.index.ranking.scores = list;
        // The basic quiz brings names of its own. They are replaced so that there is one name for
        // each score.
        quiz.index.ranking.names.clear();
        for (std::size_t i = 0; i < list.size(); ++i) {
            quiz.index.ranking.names.push_back(
                MakeRankingField<RankingNameSize>("N" + std::to_string(i + 1)));
        }
        return WriteTestQuiz(Dir(), "QUIZ", quiz);
    }
    // The entries a new file should hold for this list. The names N1, N2 and so on must be formed
    // just as Quiz forms them.
    std::vector<RankingEntry> InitialList(const std::vector<ScoreRecord>& list) {
        std::vector<RankingEntry> entries;
        for (std::size_t i = 0; i < list.size(); ++i) {
            entries.push_back(Initial(list[i].level, list[i].score, "N" + std::to_string(i + 1)));
        }
        return entries;
    }
    // Reads the disk at each call, so a test can compare the file before and after an insertion.
    Bytes RankingBytes() { return ReadBytes(Dir() / "QUIZ.SCO"); }
};

TEST_F(RankingTest, ANewListCopiesTheIndexAndDatesItFromTheQuizOrTheIndex) {
    struct Case {
        const char* name;
        bool quizInfo;
        RankingDate date;
    };
    for (const Case& c :
         {Case{"QuizInfoBlock", true, {5, 3, 15}}, Case{"IndexOnly", false, {1, 1, 10}}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Dir() / c.name;
        fs::create_directories(dir);
        TestQuiz quiz = BasicQuiz();
        // Without this block the date has to come from the index, which gives 1 January 1990
        // instead of 5 March 1995.
        if (!c.quizInfo)
            quiz.quiz.info.reset();
        const auto files = WriteTestQuiz(dir, "QUIZ", quiz);
        platform = FakePlatform();
        Start(files.quiz);
        ASSERT_EQ(Session->Loaded, 1);
        const Bytes bytes = ReadBytes(dir / "QUIZ.SCO");
        // An entry takes 47 bytes: 4 for level and score, 21 for the name, 3 for the date and 19
        // for the comment. The file has no header, so three entries make 141.
        ASSERT_EQ(bytes.size(), 47u * 3);
        EXPECT_EQ(bytes,
                  WriteRankingFile({Initial(3, 4, "Anna", c.date), Initial(2, 3, "Bruno", c.date),
                                    Initial(1, 2, "Carla", c.date)}));
        EXPECT_FALSE(fs::exists(dir / "QUIZ.SCO.tmp"));
    }
}

// Two right answers pass the only level with the result (1, 2).
struct QualifyCase {
    const char* name;
    std::vector<ScoreRecord> list;
    int position;  // 0: does not qualify
};

TEST_F(RankingTest, TheResultTakesItsPlaceAndTheFileIsTheNewList) {
    // A result must be strictly better than an entry to go before it, and the level counts before
    // the right answers. (1, 2) goes third after (1, 5) and (1, 3), ahead of (1, 1), but an equal
    // last entry keeps it out. An empty list has no place to win.
    const std::vector<QualifyCase> cases = {
        {"BeatsOnlyTheLast", {{1, 5}, {1, 3}, {1, 1}}, 3},
        {"BeatsEvery", {{1, 1}, {1, 1}, {1, 0}}, 1},
        {"BeatsTheLastTwo", {{1, 5}, {1, 1}, {1, 0}}, 2},
        {"EqualToTheLastDoesNotPass", {{1, 5}, {1, 2}}, 0},
        {"LowerLevelLoses", {{2, 0}}, 0},
        {"EmptyList", {}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform = FakePlatform();
        // The cases share one folder. A ranking file left by the case before would be used in
        // place of the new list copied from the index.
        fs::remove(Dir() / "QUIZ.SCO");
        const auto files = Quiz(1, 1, 2, 2, c.list);
        Start(files.quiz);
        ASSERT_EQ(Session->Loaded, 1);
        // Drops what the loading recorded, so the trace holds only what the two answers cause.
        platform.events.clear();
        view.comments.push_back("Bravo");
        AnswerRight();
        AnswerRight();

        std::vector<RankingEntry> expected = InitialList(c.list);
        if (c.position > 0) {
            // The list keeps its length: the new entry goes in at its place, counted from 1, and
            // the last one falls out.
            expected.insert(expected.begin() + (c.position - 1), Learner(1, 2, "Bravo"));
            expected.pop_back();
            EXPECT_EQ(platform.Trace(),
                      (std::vector<std::string>{
                          "message:Tu as dépassé le niveau maximum et t'es intégré dans la liste!",
                          "comment", "ranking"}));
            EXPECT_EQ(RankingPosition, c.position);
        } else {
            // The comment was not asked for, so it is still queued. Left there, it would be handed
            // to the next case that qualifies.
            view.comments.clear();
            EXPECT_EQ(platform.Trace(),
                      (std::vector<std::string>{"message:Tu as dépassé le niveau maximum mais ne "
                                                "t'es pas intégré dans la liste!"}));
            // A result without a place gets the position after the last entry: 3 for a list of
            // two, 1 for an empty one.
            EXPECT_EQ(RankingPosition, static_cast<int>(c.list.size()) + 1);
        }
        EXPECT_EQ(RankingBytes(), WriteRankingFile(expected));
        // The list in memory must match the one on disk, whether or not the result got in.
        EXPECT_EQ(Session->RankingEntries(), expected);
    }
}

TEST_F(RankingTest, AHigherLevelWinsWhateverTheRightAnswers) {
    // Every answer passes a level: one wrong answer passes the top level 3 with 0 right.
    const auto files = Quiz(3, 3, 5, 0, {{2, 50}, {2, 40}});
    // With no right answers needed, a single answer ends the level. The result (3, 0) goes before
    // (2, 50) because the level decides first, and (2, 40) falls out.
    Start(files.quiz);
    view.comments.push_back("");
    AnswerWrong();
    EXPECT_EQ(RankingBytes(), WriteRankingFile({Learner(3, 0, ""), Initial(2, 50, "N1")}));
}

TEST_F(RankingTest, AnEqualResultAfterAnInsertionTakesTheNextPlace) {
    // The first result turns the list into (1, 5), (1, 2), (1, 0). The second equals the middle
    // entry, so it beats only the last and takes third place, below the earlier one.
    const auto files = Quiz(1, 1, 2, 2, {{1, 5}, {1, 1}, {1, 0}});
    Start(files.quiz);
    view.comments.push_back("un");
    AnswerRight();
    AnswerRight();
    // No new start is needed: after the top level is passed the questions go on, and two more
    // right answers pass it again.
    view.comments.push_back("deux");
    AnswerRight();
    AnswerRight();
    EXPECT_EQ(RankingBytes(),
              WriteRankingFile({Initial(1, 5, "N1"), Learner(1, 2, "un"), Learner(1, 2, "deux")}));
}

TEST_F(RankingTest, NameIsStoredOemCommentEmptyOnCancelAndTodaysDate) {
    const auto files = Quiz(1, 1, 2, 2, {{1, 0}});
    // The platform gives the full year; the file stores 1995 - 1980 = 15 in one byte.
    platform.today = {5, 3, 1995};
    Start(files.quiz, "Zoé Müller");
    view.comments.push_back(std::nullopt);  // the comment dialog cancelled
    AnswerRight();
    AnswerRight();
    const Bytes bytes = RankingBytes();
    ASSERT_EQ(bytes.size(), 47u);
    // Name at 4N: OEM é is 0x82, ü is 0x81.
    EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 15),
              (Bytes{'Z', 'o', 0x82, ' ', 'M', 0x81, 'l', 'l', 'e', 'r', 0}));
    // Date at 25N: day, month, year − 1980.
    EXPECT_EQ(Bytes(bytes.begin() + 25, bytes.begin() + 28), (Bytes{5, 3, 15}));
    // Comment at 28N, empty.
    EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.end()), Bytes(19, 0));
}

// What code page 850 lacks is stored transliterated, as the authoring tool would write it;
// a name or comment too long for its field is cut between characters, never inside one.
TEST_F(RankingTest, TextsTheCodePageLacksAreStoredTransliterated) {
    struct Case {
        const char* name;
        std::string learner, comment;
        Bytes storedName, storedComment;
    };
    // The field as it lies in the file: the text followed by zeros up to its full size. Comparing
    // all of it also checks that nothing is left behind the text.
    const auto field = [](std::string_view text, std::size_t size) {
        Bytes b(text.begin(), text.end());
        b.resize(size, 0);
        return b;
    };
    // The Polish comment's literal is split after \xA2 because the d that follows is a hexadecimal
    // digit and would be read into the escape. The longest name has 20 characters and would fit,
    // but each Œ becomes two letters, making 24; the 21-byte field keeps 20 and its closing zero.
    const std::vector<Case> cases = {
        // ó is in the code page and keeps its accent; ź is not and loses it.
        {"PolishName", "Łucja", "Łódź", field("Lucja", 21),
         field("L\xA2"
               "dz",
               19)},
        {"FrenchLigature", "Cœur", "l’eau", field("Coeur", 21), field("l'eau", 19)},
        // No transliteration: one '?' for each character, counted as the tool counts them.
        {"Cyrillic", "Анна", "Да", field("????", 21), field("??", 19)},
        {"LongerThanTheField", "Œdipe Œdipe Œdipe Œd", "", field("OEdipe OEdipe OEdipe", 21),
         field("", 19)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(Dir() / "QUIZ.SCO");
        const auto files = Quiz(1, 1, 2, 2, {{1, 0}});
        platform = FakePlatform();
        Start(files.quiz, c.learner);
        view.comments.push_back(c.comment);
        AnswerRight();
        AnswerRight();
        const Bytes bytes = RankingBytes();
        ASSERT_EQ(bytes.size(), 47u);
        EXPECT_EQ(Bytes(bytes.begin() + 4, bytes.begin() + 25), c.storedName);
        EXPECT_EQ(Bytes(bytes.begin() + 28, bytes.end()), c.storedComment);
    }
}

TEST_F(RankingTest, WhileTheCommentIsAskedTheFileStillHoldsThePreviousList) {
    const auto files = Quiz(1, 1, 2, 2, {{1, 5}, {1, 1}, {1, 0}});
    Start(files.quiz);
    const Bytes previous = RankingBytes();
    // Shows that the callback ran. Without it the test would pass the check inside even if the
    // comment were never asked for.
    bool checked = false;
    view.whileCommentAsked = [&] {
        EXPECT_EQ(RankingBytes(), previous);
        checked = true;
    };
    view.comments.push_back("x");
    AnswerRight();
    AnswerRight();
    EXPECT_TRUE(checked);
    EXPECT_NE(RankingBytes(), previous);
}

TEST_F(RankingTest, AFileOfTheWrongSizeIsKeptAsBackupAndMadeAgain) {
    const auto files = Quiz(1, 1, 2, 2, {{1, 5}, {1, 1}});
    // Two entries take 94 bytes, so five cannot be a list of this quiz.
    const Bytes damaged{1, 2, 3, 4, 5};
    WriteBytes(Dir() / "QUIZ.SCO", damaged);
    // The first backup name is already taken. The damaged file must go to .bak1, and this older
    // backup must keep its byte.
    WriteBytes(Dir() / "QUIZ.SCO.bak", Bytes{9});
    Start(files.quiz);

    ASSERT_EQ(Session->Loaded, 1);
    const std::string sco = Utf8(Dir() / "QUIZ.SCO");
    EXPECT_EQ(platform.MessageTexts(),
              std::vector<std::string>{"Le fichier " + sco +
                                       " n'avait pas la longueur d'une liste: il a été renommé " +
                                       sco + ".bak1 et créé de nouveau."});
    EXPECT_EQ(ReadBytes(Dir() / "QUIZ.SCO.bak1"), damaged);
    EXPECT_EQ(ReadBytes(Dir() / "QUIZ.SCO.bak"), Bytes{9});
    // The new file is built from the index's list; nothing of the damaged one is carried over.
    EXPECT_EQ(RankingBytes(), WriteRankingFile(InitialList({{1, 5}, {1, 1}})));
}

// ---------------------------------------------------------------------------------------
// Items and levels.

TEST_F(SessionLoadTest, PicksComeInRunsOfTheAnswerColumns) {
    // Field 0 is asked and fields 1 to 3 are expected in turn under the same prompt. The cursor
    // tells which column comes next: 1 and 2 while some remain, 0 once the last is being asked.
    StartOn(WriteTestQuiz(Dir(), "ROWS", RowsQuiz(3)));
    for (int item = 0; item < 3; ++item) {
        ASSERT_EQ(Session->AnswerCursor, 1);
        // Prompt and fields are copied, because the answers below change the session they come
        // from.
        const std::string prompt = Session->Prompt;
        const auto fields = Session->ItemFields;
        EXPECT_EQ(Session->ExpectedAnswer, fields[1]);
        AnswerRight();
        EXPECT_EQ(Session->Prompt, prompt);
        EXPECT_EQ(Session->ExpectedAnswer, fields[2]);
        EXPECT_EQ(Session->AnswerCursor, 2);
        AnswerRight();
        EXPECT_EQ(Session->Prompt, prompt);
        EXPECT_EQ(Session->ExpectedAnswer, fields[3]);
        EXPECT_EQ(Session->AnswerCursor, 0);
        // A wrong answer also moves on. The next round starts by checking that a new item stands
        // at its first column.
        AnswerWrong();
    }
}

TEST_F(SessionLoadTest, Version100AsksTheSecondFieldAndExpectsTheThird) {
    TestQuiz quiz = BasicQuiz(1, 1);
    quiz.quiz.version = QuizVersion::V100;
    // Fields are counted from 1 here, so "Question" is asked and the third field is the answer.
    // "Premier" appears nowhere.
    quiz.quiz.columns = {2, 3};
    quiz.quiz.info.reset();
    quiz.index.versionCode = std::string(VersionCode(QuizVersion::V100));
    // A question field longer than the index says: it is cut, and the answer is still the
    // whole third field.
    quiz.index.maxAnswerLenByte = 2;
    // Cuts "Question" to "Qu" in the prompt. The answer is expected whole, as "Bé".
    quiz.index.maxQuestionLenByte = 2;
    quiz.records = {{"Premier", "Question", "B\x82"}};  // code page 850: é
    StartOn(WriteTestQuiz(Dir(), "OLD", quiz));
    EXPECT_EQ(Session->Prompt, "Capitale de Qu?");
    EXPECT_EQ(Session->ExpectedAnswer, "Bé");
    EXPECT_EQ(Session->AnswerCursor, 0);
}

// The same quiz is loaded with one and with two prompt lines. The break character turns into a
// line break only in the second case; with one line it stays in the prompt as an ordinary
// character.
TEST_F(SessionLoadTest, PromptJoinsTheTextsAndBreaksLinesOnlyForSeveralLines) {
    struct Case {
        const char* name;
        std::uint8_t lines;
        std::string expected;
    };
    for (const Case& c :
         {Case{"OneLine", 1, "Avant|Q0 Après"}, Case{"TwoLines", 2, "Avant\nQ0 Après"}}) {
        SCOPED_TRACE(c.name);
        const fs::path dir = Dir() / c.name;
        fs::create_directories(dir);
        TestQuiz quiz = BasicQuiz(1, 1);
        // The texts stand around the question, here Q0, and the empty one adds nothing. They are
        // stored in Windows-1252 and come out as UTF-8.
        quiz.quiz.prompt = QuizPrompt{"Avant|", "", " Apr\xE8s"};  // Windows-1252: è
        quiz.quiz.promptLines = c.lines;
        quiz.quiz.lineBreakChar = '|';
        platform = FakePlatform();
        StartOn(WriteTestQuiz(dir, "QUIZ", quiz));
        EXPECT_EQ(Session->Prompt, c.expected);
        EXPECT_EQ(Session->ExpectedAnswer, "A0");
    }
}

TEST_F(SessionLoadTest, IndexTextsAndLimitsAsTheSessionHoldsThem) {
    TestQuiz quiz = BasicQuiz();
    // With the quiz's own info block gone, the information line has to be formed from the index's
    // texts, I1 to I4.
    quiz.quiz.info.reset();
    // The session's title stops before the dot and keeps the space in front of it.
    quiz.index.title = "Capitales d'Europe . ";
    // The session does not take these two bytes as lengths directly: 248 and 30 both end up as 514
    // below.
    quiz.index.maxAnswerLenByte = 248;
    quiz.index.maxQuestionLenByte = 30;
    StartOn(WriteTestQuiz(Dir(), "QUIZ", quiz));
    EXPECT_EQ(Session->Title, "Capitales d'Europe ");
    EXPECT_EQ(Session->MaxAnswerLen, 514);
    EXPECT_EQ(Session->MaxQuestionLen, 514);
    // The lengths of the prompt's three texts and of the longest question: "Capitale de " has 12
    // characters, the second text none and "?" one, which makes 527.
    EXPECT_EQ(Session->PromptCapacity, 12 + 0 + 1 + 514);
    EXPECT_EQ(Session->QuestionsPerCycle, 10);
    EXPECT_EQ(Session->MinRightAnswers, 8);
    std::string line;
    Session->FormatInfoLine(line);
    EXPECT_EQ(line, "I1 - I2 - I3 - I4. ");
    // The info texts stay scrambled in memory.
    EXPECT_NE(Session->InfoText[0], "I1");
}

TEST_F(SessionLoadTest, EmptyInformationTextsAreLeftOutOfTheInformationLine) {
    const struct {
        std::array<std::string, 4> info;
        const char* line;
    } cases[] = {
        {{"Mes mots", "", "", ""}, "Mes mots. "},
        {{"", "Europe", "", "2025"}, "Europe - 2025. "},
        {{"", "", "", ""}, ". "},
        {{"A", "B", "C", "D"}, "A - B - C - D. "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        TestQuiz quiz = BasicQuiz();
        quiz.quiz.info.reset();
        quiz.index.info = c.info;
        // The distance from the array's start numbers the folders 0 to 3. This needs c to be a
        // reference into the array; with a copy the subtraction would mean nothing.
        StartOn(WriteTestQuiz(Dir() / std::to_string(&c - cases), "QUIZ", quiz));
        ASSERT_EQ(Session->Loaded, 1);
        std::string line;
        Session->FormatInfoLine(line);
        EXPECT_EQ(line, c.line);
    }
}

}  // namespace
}  // namespace ardevo::testing
