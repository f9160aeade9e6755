#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "files/file_access.h"
#include "files/file_change_hook.h"
#include "tests/engine/child_process.h"
#include "tests/engine/configuration_bytes.h"
#include "tests/engine/ranking_session_fixture.h"
#include "tests/support/folder_state.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// The calls of a whole write as the counting run saw them: each call's kind, and whether the
// list changed between it and the next.
struct CountedCall {
    FileChange kind;
    bool changedTheList;
};

fs::path ListSeen;
std::vector<FileChange> KindsSeen;
std::vector<Bytes> ListsSeen;
void CountCall(FileChange kind) {
    KindsSeen.push_back(kind);
    ListsSeen.push_back(ReadBytes(ListSeen));
}

int CallsLeft = 0;
void KillAtTheChosenCall(FileChange) {
    if (--CallsLeft == 0)
        ::raise(SIGKILL);
}

// A torn write: part of the new list on the disk over the old, as a kill in the middle of the
// write or a power cut before its flush leaves it, then the kill.
Bytes TornList;
void TearAtTheChosenCall(FileChange) {
    if (--CallsLeft != 0)
        return;
    const int list = ::open(ListSeen.c_str(), O_WRONLY | O_CLOEXEC);
    if (list >= 0) {
        (void)!::pwrite(list, TornList.data(), TornList.size(), 0);
        (void)!::ftruncate(list, static_cast<off_t>(TornList.size()));
    }
    ::raise(SIGKILL);
}

// The program killed (SIGKILL) at each call that changes a file, in turn, during each of its
// writes: every file of the quiz is then its old or its new content, and the next start loads
// the quiz and enters a result. A list written in place is also torn at each call of its
// write: the next start puts it back whole.
class KillDuringWriteTest : public RankingSessionTest {
protected:
    struct Scenario {
        const char* name;
        // Makes the folder as it is before the write.
        std::function<void(const QuizFiles&)> prepare;
        // The run that writes, from the program's start.
        std::function<void(const QuizFiles&)> run;
        // The quiz folder takes no new file from the writer: the list is written in place.
        bool inPlace = false;
    };

    std::vector<Scenario> ReplacingScenarios() {
        const auto quizWithList = [this](const QuizFiles& files) { MakeList(files); };
        return {
            {"FirstOpeningMakesTheList", [](const QuizFiles&) {},
             [this](const QuizFiles& files) { Start(files.quiz); }},
            {"RankingInsertion", quizWithList,
             [this](const QuizFiles& files) {
                 Start(files.quiz);
                 EnterWithComment("K");
             }},
            {"ConfigurationSave",
             [this](const QuizFiles& files) {
                 MakeList(files);
                 WriteBytes(files.quiz.parent_path() / "QUIZ.CFG", ConfigurationBytes(9));
             },
             [this](const QuizFiles& files) {
                 Start(files.quiz);
                 EXPECT_TRUE(WriteWholeFile(Session->ConfigFileName, ConfigurationBytes(11)));
             }},
            {"LevelWrite", quizWithList,
             [this](const QuizFiles& files) {
                 Start(files.quiz);
                 EXPECT_TRUE(Session->WriteInitialLevel(2));
             }},
        };
    }

    std::vector<Scenario> InPlaceScenarios() {
        return {
            {"RankingInsertionInPlace", [this](const QuizFiles& files) { MakeList(files); },
             [this](const QuizFiles& files) {
                 Start(files.quiz);
                 EnterWithComment("K");
             },
             true},
            {"DamagedListRecreatedInPlace",
             [this](const QuizFiles& files) {
                 MakeList(files);
                 WriteBytes(ListOf(files), Bytes(100, 'A'));
             },
             [this](const QuizFiles& files) { Start(files.quiz); }, true},
        };
    }

    static fs::path ListOf(const QuizFiles& files) { return files.quiz.parent_path() / "QUIZ.SCO"; }

    // The quiz in `run`/quiz, the learner's data folder `run`/learner. Two levels, so that the
    // level write has another level to write.
    QuizFiles Prepare(const Scenario& scenario, const fs::path& run) {
        fs::create_directories(run / "quiz");
        fs::create_directories(run / "learner");
        LearnerDataFolder = run / "learner";
        const QuizFiles files = WriteQuiz(run / "quiz", 2);
        scenario.prepare(files);
        if (scenario.inPlace) {
            // The writer owns the list, the index (opened for update) and their data folder.
            if (::getuid() == 0) {
                for (const fs::path& owned : {ListOf(files), files.index, run / "learner"})
                    EXPECT_EQ(::chown(owned.c_str(), Nobody, Nobody), 0);
                for (fs::path folder = run / "quiz"; folder != Dir().parent_path();
                     folder = folder.parent_path())
                    ::chmod(folder.c_str(), 0755);
            } else {
                ::chmod((run / "quiz").c_str(), 0555);
            }
        }
        return files;
    }

    // Runs the scenario's write as its writer, in a child; ChildCannot when the folder does not
    // bind the writer as it must.
    ChildEnd RunAsWriter(
        const Scenario& scenario, const QuizFiles& files, const std::function<void()>& arm,
        const std::function<void()>& done = [] {}) {
        return RunInChild([&] {
            if (scenario.inPlace) {
                const fs::path probe = files.quiz.parent_path() / "probe";
                if (!BecomeUnprivilegedWriter() ||
                    ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600) >= 0)
                    return ChildCannot;
            }
            arm();
            scenario.run(files);
            BeforeFileChange = nullptr;
            done();
            return ChildVerdict();
        });
    }

    void MakeList(const QuizFiles& files) {
        Start(files.quiz);
        EXPECT_EQ(Session->Loaded, 1);
    }

    // A fresh run on what the kill left: the quiz loads with the old or the new list whole,
    // no guard is left, and a result enters the list.
    void ExpectTheNextStartWorks(const QuizFiles& files, const Bytes& oldList,
                                 const Bytes& newList) {
        platform = FakePlatform();
        view.comments.clear();
        Start(files.quiz);
        ASSERT_EQ(Session->Loaded, 1) << ::testing::PrintToString(platform.Trace());
        const Bytes list = ReadBytes(ListOf(files));
        EXPECT_TRUE(list == oldList || list == newList) << "the list is neither old nor new";
        // A guard's own staged copy may stay, as any staged file a kill leaves.
        std::error_code none;
        for (const auto& entry :
             fs::directory_iterator(LearnerDataFolder / "unfinished-writes", none)) {
            EXPECT_TRUE(IsStagedName(entry.path().filename().string()))
                << "a guard outlived the start: " << entry.path();
        }
        EnterWithComment("next");
        EXPECT_FALSE(ToldOfAFailedWrite());
        const auto comments = Comments(ListOf(files));
        EXPECT_NE(std::find(comments.begin(), comments.end(), "next"), comments.end())
            << ::testing::PrintToString(comments);
    }

    struct Counts {
        int kills = 0;
        int tears = 0;
        bool writerCannot = false;
    };

    // The calls of the scenario's whole write, made by its writer in a child.
    std::vector<CountedCall> CountCalls(const Scenario& scenario, const QuizFiles& files,
                                        bool& cannot) {
        int fds[2] = {-1, -1};
        if (::pipe(fds) != 0)
            ADD_FAILURE() << "no pipe";
        UniqueFd read(fds[0]), write(fds[1]);
        const ChildEnd end = RunAsWriter(
            scenario, files,
            [&] {
                ListSeen = ListOf(files);
                KindsSeen.clear();
                ListsSeen.clear();
                BeforeFileChange = CountCall;
            },
            [&] {
                ListsSeen.push_back(ReadBytes(ListSeen));
                std::string calls;
                for (std::size_t k = 0; k < KindsSeen.size(); ++k) {
                    calls.push_back(static_cast<char>(KindsSeen[k]));
                    calls.push_back(ListsSeen[k] != ListsSeen[k + 1] ? 1 : 0);
                }
                (void)!::write(write.get(), calls.data(), calls.size());
            });
        write.Reset();  // the child's copy is gone too: the reads below end
        cannot = end.Cannot();
        EXPECT_TRUE(cannot || end.Passed()) << Describe(end);
        std::vector<CountedCall> calls;
        char pair[2];
        while (::read(read.get(), pair, 2) == 2 && !cannot) {
            calls.push_back({static_cast<FileChange>(pair[0]), pair[1] != 0});
            if (calls.size() > 1000)
                break;
        }
        return calls;
    }

    // Kills each scenario's write at each of its calls and, for a list written in place, tears
    // the list at each call from its first change to its flush.
    void KillAtEveryCall(const std::vector<Scenario>& scenarios, Counts& counts) {
        for (const Scenario& scenario : scenarios) {
            SCOPED_TRACE(scenario.name);
            const fs::path base = Dir() / scenario.name;

            // The whole write, counting its calls, gives the new content of every file.
            const QuizFiles counted = Prepare(scenario, base / "counted");
            const FolderState before = StateOf(counted.quiz.parent_path());
            const auto calls = CountCalls(scenario, counted, counts.writerCannot);
            if (counts.writerCannot)
                return;
            const FolderState after = StateOf(counted.quiz.parent_path());
            ASSERT_FALSE(calls.empty());
            ASSERT_NE(before, after);
            const Bytes oldList = FileIn(before, "QUIZ.SCO").value_or(Bytes{});
            const Bytes newList = FileIn(after, "QUIZ.SCO").value_or(Bytes{});
            RecordProperty(std::string(scenario.name) + "Changes", static_cast<int>(calls.size()));

            // The calls during which a torn list can be on the disk: from the list's first
            // change to the flush that follows it.
            std::vector<int> tearable;
            if (scenario.inPlace) {
                for (std::size_t k = 0; k < calls.size(); ++k) {
                    if (tearable.empty() && !calls[k].changedTheList)
                        continue;
                    tearable.push_back(static_cast<int>(k) + 1);
                    if (calls[k].kind == FileChange::Flush)
                        break;
                }
                EXPECT_FALSE(tearable.empty());
            }
            // Half the new list over the old, cut to the old one's length.
            TornList = oldList;
            for (std::size_t i = 0; i < oldList.size() / 2 && i < newList.size(); ++i)
                TornList[i] = newList[i];

            const auto killRun = [&](const std::string& label, int k, void (*hook)(FileChange)) {
                SCOPED_TRACE(label + " at call " + std::to_string(k));
                const QuizFiles files = Prepare(scenario, base / (label + std::to_string(k)));
                const fs::path dir = files.quiz.parent_path();
                ASSERT_EQ(StateOf(dir), before);
                const ChildEnd end = RunAsWriter(scenario, files, [&] {
                    ListSeen = ListOf(files);
                    CallsLeft = k;
                    BeforeFileChange = hook;
                });
                ASSERT_EQ(end.signal, SIGKILL) << Describe(end);

                const FolderState now = StateOf(dir);
                for (const auto& [name, bytes] : now) {
                    EXPECT_TRUE(before.contains(name) || after.contains(name) || IsStagedName(name))
                        << name;
                }
                // The torn list is what the next start must mend; every other file is whole.
                for (const auto* state : {&before, &after}) {
                    for (const auto& [name, bytes] : *state) {
                        const auto held = FileIn(now, name);
                        EXPECT_TRUE(held == FileIn(before, name) || held == FileIn(after, name) ||
                                    (hook == TearAtTheChosenCall && name == "QUIZ.SCO"))
                            << name << " is neither its old nor its new content";
                    }
                }
                // A staged file left by the kill is acceptable: a hidden name the program never
                // reads nor takes for a quiz file. The next run ignores it and stages its own.
                ExpectTheNextStartWorks(files, oldList, newList);
                for (const auto& [name, bytes] : now) {
                    if (IsStagedName(name)) {
                        EXPECT_EQ(FileIn(StateOf(dir), name), bytes) << name;
                    }
                }
            };
            for (int k = 1; k <= static_cast<int>(calls.size()); ++k) {
                killRun("killed", k, KillAtTheChosenCall);
                ++counts.kills;
            }
            for (const int k : tearable) {
                killRun("torn", k, TearAtTheChosenCall);
                ++counts.tears;
            }
        }
    }
};

TEST_F(KillDuringWriteTest, EveryFileIsOldOrNewAndTheNextStartWorks) {
    Counts counts;
    KillAtEveryCall(ReplacingScenarios(), counts);
    ASSERT_FALSE(counts.writerCannot);
    RecordProperty("Kills", counts.kills);
}

TEST_F(KillDuringWriteTest, AListWrittenInPlaceIsWholeAtTheNextStartAfterAKillOrATornWrite) {
    if (::getuid() == 0) {
        if (const std::string why = WhyUnprivilegedCannotReach(Dir().parent_path()); !why.empty())
            GTEST_SKIP() << why;
    }
    Counts counts;
    KillAtEveryCall(InPlaceScenarios(), counts);
    if (counts.writerCannot)
        GTEST_SKIP() << "the quiz folder cannot be made read-only to the writer here";
    RecordProperty("Kills", counts.kills);
    RecordProperty("Tears", counts.tears);
}

}  // namespace
}  // namespace ardevo::testing
