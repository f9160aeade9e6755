// A quiz handed out as one file: what a bundle may hold, and unpacking one into the learner's
// quiz folder without ever writing anywhere else or leaving half a quiz.
#include "files/quiz_bundle.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <string>

#include "files/index_file.h"
#include "files/quiz_bundle_unpacking.h"
#include "files/zip_archive.h"
#include "tests/fuzz/zip_maker.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"
#include "tests/support/test_quiz.h"

namespace ardevo::testing {
namespace {

namespace fs = std::filesystem;

// Keeps zero bytes, since the string is built from a range and not from a C string.
std::string Text(const Bytes& bytes) {
    return {bytes.begin(), bytes.end()};
}

Bytes BytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The members of a small quiz named `name`, as its files are.
std::vector<QuizBundleMember> QuizMembers(const std::string& name, TestQuiz quiz = BasicQuiz()) {
    TemporaryFolder folder;
    // The tests pick members by place, so this order matters: 0 is the quiz file, 1 the index and
    // 2 the dictionary. The bytes are read back into memory, so the result does not depend on the
    // temporary folder.
    const QuizFiles files = WriteTestQuiz(folder.path(), name, std::move(quiz));
    return {{name + ".INW", ReadBytes(files.quiz)},
            {"DATA.INT", ReadBytes(files.index)},
            {"DATA.DIC", ReadBytes(files.dictionary)}};
}

// Turns members into input for MakeZip, so that a test can change names and contents at will
// without going through WriteQuizBundle.
std::vector<fuzz::ZipMember> ZipMembers(const std::vector<QuizBundleMember>& members) {
    std::vector<fuzz::ZipMember> zip;
    for (const auto& m : members)
        zip.push_back({m.name, Text(m.bytes)});
    return zip;
}

// Every path under `folder`, relative to it.
std::set<std::string> Listing(const fs::path& folder) {
    // Folders are listed as well as files, so a quiz folder with three files gives four names. An
    // empty folder left behind shows up too.
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.insert(fs::relative(entry.path(), folder).string());
    return names;
}

TEST(QuizBundleTest, WritesWhatItReadsBackTheSameBytesEachTime) {
    auto members = QuizMembers("pays");
    members.push_back({"pays.CFG", Bytes{1, 2, 3}});
    const Bytes bundle = WriteQuizBundle(members);
    ASSERT_FALSE(bundle.empty());
    // The output may depend on the members alone. A time of writing stored in the archive would
    // break this equality.
    EXPECT_EQ(WriteQuizBundle(members), bundle);
    EXPECT_EQ(Text(Bytes(bundle.begin(), bundle.begin() + 2)), "PK");
    const auto read = ReadQuizBundle(bundle);
    ASSERT_TRUE(read.ok()) << read.error;
    EXPECT_EQ(read.bundle.quizName, "pays");
    // Compares names, bytes and order, with the optional .CFG member included.
    EXPECT_EQ(read.bundle.members, members);
}

TEST(QuizBundleTest, RefusesWhatIsNoBundleOfOneQuiz) {
    const auto quiz = ZipMembers(QuizMembers("pays"));
    // Appends members to a copy of the valid quiz, so that the added member is the one thing that
    // can cause the refusal.
    const auto with = [&](std::vector<fuzz::ZipMember> extra) {
        auto all = quiz;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    // The index follows the order of QuizMembers: 0 drops the quiz file and 2 the dictionary.
    const auto without = [&](std::size_t i) {
        auto all = quiz;
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
        return all;
    };
    // Bytes that unpack a thousand to one: past 1 MiB, a bomb.
    const std::string zeros(2u << 20, '\0');
    // One byte over the size limit, filled with noise that hardly compresses, so the refusal comes
    // from the size and not from the packing ratio. The fixed start state gives the same bytes on
    // each run.
    const std::string noise = [] {
        std::string bytes(ZipMemberMaxSize + 1, '\0');
        std::uint32_t state = 1;
        for (auto& c : bytes) {
            state = state * 1103515245 + 12345;
            // The high byte is taken because the low bits of such a generator repeat after a few
            // steps. The first state is 0x41C67EA6, which gives 0x41.
            c = static_cast<char>(state >> 24);
        }
        return bytes;
    }();
    auto renamed = quiz;
    renamed[1].name = "../DATA.INT";
    // The text in why only has to occur somewhere in the error, so the wording around it can
    // change without touching the table.
    struct Case {
        const char* name;
        std::vector<fuzz::ZipMember> members;
        const char* why;
    };
    // The name pays.CFG is accepted in the round trip above, so in the link case only the file
    // mode 0120777, a symbolic link, can be at fault. Names are compared without regard to case,
    // which makes data.int a second DATA.INT. The invalid quiz file stands alone, yet the message
    // expected is about the quiz and not about the absent data files.
    const Case cases[] = {
        {"a name that leaves its folder", renamed, "un nom hors de son dossier, « ../DATA.INT »"},
        {"an absolute name", with({{"/etc/pays.CFG", "x"}}), "un nom hors de son dossier"},
        {"a backslash", with({{"..\\pays.CFG", "x"}}), "un nom hors de son dossier"},
        {"a folder", with({{"sous/", ""}}), "un nom hors de son dossier"},
        {"a link", with({{"pays.CFG", "/etc/passwd", true, 0120777}}),
         "un nom hors de son dossier, « pays.CFG »"},
        {"a hidden name", with({{".pays.CFG", "x"}}), "un nom hors de son dossier"},
        {"one name twice in two cases", with({{"data.int", "x"}}), "deux fois le nom « data.int »"},
        {"a ranking list", with({{"pays.SCO", "x"}}), "pas du quiz, « pays.SCO »"},
        {"something else", with({{"lisez-moi.txt", "x"}}), "pas du quiz, « lisez-moi.txt »"},
        {"two quizzes", with({{"autre.INW", "x"}}), "deux quiz"},
        {"no quiz file", without(0), "aucun fichier .INW"},
        {"no dictionary", without(2), "il lui manque le fichier « DATA.DIC »"},
        {"a quiz file that is none", {{"pays.INW", "not a quiz"}}, "le quiz n'est pas valide"},
        {"a member packed a thousand to one", with({{"pays.CFG", zeros}}),
         "trop grand ou endommagé : « pays.CFG »"},
        {"a member past 32 MiB", with({{"pays.CFG", noise, false}}),
         "trop grand ou endommagé : « pays.CFG »"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string zip = fuzz::MakeZip(c.members);
        // An empty result would mean that the archive could not be made, and the case would then
        // test nothing of its own.
        ASSERT_FALSE(zip.empty());
        const auto read = ReadQuizBundle(AsBytes(zip));
        EXPECT_NE(read.error.find(c.why), std::string::npos) << read.error;
        // A refusal must not hand over the members read before the fault was found.
        EXPECT_TRUE(read.bundle.members.empty());
    }
    // The right first two letters are not enough to pass for an archive.
    EXPECT_NE(ReadQuizBundle(AsBytes("PK not really")).error.find("pas une archive zip"),
              std::string::npos);
}

// Keeps the bundles in one temporary folder and the learner's quizzes in another, so that whatever
// an unpacking writes can be listed apart from its input.
class BundleUnpackingTest : public ::testing::Test {
protected:
    fs::path Bundle(const std::string& file, const std::vector<QuizBundleMember>& members) {
        const fs::path path = mail_ / file;
        WriteBytes(path, WriteQuizBundle(members));
        return path;
    }
    TemporaryFolder mail_;
    TemporaryFolder home_;
    // Built from home_, so it must stay declared after it: members are initialised in the order of
    // their declaration.
    fs::path quizzes_ = home_ / "quiz";
    // The quiz folder has to exist before unpacking, since a missing one makes UnpackQuizBundle
    // fail, as the last test checks.
    void SetUp() override { fs::create_directory(quizzes_); }
};

TEST_F(BundleUnpackingTest, UnpacksIntoAFolderOfItsNameAndReopensItThere) {
    const auto members = QuizMembers("pays");
    // The file name differs from the quiz name on purpose: the folder is named after the quiz
    // inside, not after the bundle.
    const fs::path bundle = Bundle("pays (1).ardevo", members);
    const auto first = UnpackQuizBundle(bundle, quizzes_);
    ASSERT_TRUE(first.ok()) << first.error;
    EXPECT_EQ(first.quizFile, quizzes_ / "pays" / "pays.INW");
    EXPECT_EQ(Listing(quizzes_),
              (std::set<std::string>{"pays", "pays/pays.INW", "pays/DATA.INT", "pays/DATA.DIC"}));
    for (const auto& m : members)
        EXPECT_EQ(ReadBytes(quizzes_ / "pays" / m.name), m.bytes) << m.name;

    // Drilled: the index holds another initial level, and the quiz has a ranking list.
    Bytes index = ReadBytes(quizzes_ / "pays" / "DATA.INT");
    // Flipping one bit is enough to make the index differ from the bundle's copy. Unpacking again
    // must still see the same quiz and must not overwrite the change.
    index[InitialLevelOffset] ^= 1;
    WriteBytes(quizzes_ / "pays" / "DATA.INT", index);
    WriteBytes(quizzes_ / "pays" / "pays.SCO", Bytes(10, 0));
    const auto again = UnpackQuizBundle(bundle, quizzes_);
    ASSERT_TRUE(again.ok()) << again.error;
    EXPECT_EQ(again.quizFile, first.quizFile);
    EXPECT_EQ(ReadBytes(quizzes_ / "pays" / "DATA.INT"), index);
    // The folder, its three unpacked files and the ranking list. A second copy of the quiz would
    // raise the count.
    EXPECT_EQ(Listing(quizzes_).size(), 5u);
}

TEST_F(BundleUnpackingTest, RemovesWhatAKilledUnpackingLeftOnlyOnceItIsOld) {
    // Each leftover holds a subfolder, so removing one has to be recursive.
    for (const char* name : {".ardevo-bundle-old123", ".ardevo-bundle-new123", ".ardevo-bundle-x"})
        fs::create_directories(quizzes_ / name / "donnees");
    const auto old = fs::file_time_type::clock::now() - std::chrono::hours(2);
    // Set after the subfolder is made, because creating an entry renews the parent folder's time.
    // The folder ending in new123 keeps its fresh time, as an unpacking still at work would have.
    fs::last_write_time(quizzes_ / ".ardevo-bundle-old123", old);
    fs::last_write_time(quizzes_ / ".ardevo-bundle-x", old);  // not a name it makes
    // The cleaning is part of an ordinary unpacking, so one successful call has to do it.
    ASSERT_TRUE(UnpackQuizBundle(Bundle("pays.ardevo", QuizMembers("pays")), quizzes_).ok());
    EXPECT_FALSE(fs::exists(quizzes_ / ".ardevo-bundle-old123"));
    EXPECT_TRUE(fs::exists(quizzes_ / ".ardevo-bundle-new123"));
    EXPECT_TRUE(fs::exists(quizzes_ / ".ardevo-bundle-x"));
}

TEST_F(BundleUnpackingTest, ADifferentQuizOfTheSameNameGetsTheNextNumber) {
    ASSERT_TRUE(
        UnpackQuizBundle(Bundle("a.ardevo", QuizMembers("pays", BasicQuiz(2))), quizzes_).ok());
    // Even an empty folder counts as taken: the quiz goes to pays-3 and nothing is put in here.
    fs::create_directory(quizzes_ / "pays-2");  // a folder the learner made
    const auto other = UnpackQuizBundle(Bundle("b.ardevo", QuizMembers("pays")), quizzes_);
    ASSERT_TRUE(other.ok()) << other.error;
    EXPECT_EQ(other.quizFile, quizzes_ / "pays-3" / "pays.INW");
    EXPECT_TRUE(fs::is_empty(quizzes_ / "pays-2"));
    // The quiz that came first keeps its folder and its contents.
    EXPECT_EQ(ReadBytes(quizzes_ / "pays" / "pays.INW"),
              QuizMembers("pays", BasicQuiz(2))[0].bytes);
}

TEST_F(BundleUnpackingTest, ARefusedBundleWritesNothingAnywhere) {
    auto damaged = QuizMembers("pays");
    damaged[2].bytes.resize(8);  // a dictionary too short for its items
    const std::vector<std::pair<const char*, fs::path>> cases = {
        {"a part that is not valid", Bundle("cut.ardevo", damaged)},
        {"a name that leaves its folder",
         [&] {
             auto zip = ZipMembers(QuizMembers("pays"));
             // From a folder inside quizzes_ this path leads to home_/pays.INW. The listing below
             // starts at home_, so it would show such a file.
             zip[0].name = "../../pays.INW";
             WriteBytes(mail_ / "out.ardevo", BytesOf(fuzz::MakeZip(zip)));
             return mail_ / "out.ardevo";
         }()},
        {"a zip bomb",
         [&] {
             auto zip = ZipMembers(QuizMembers("pays"));
             // 8 MiB is under the 32 MiB limit for a member, so it is the packing ratio that must
             // cause the refusal.
             zip.push_back({"pays.CFG", std::string(8u << 20, '\0')});
             WriteBytes(mail_ / "bomb.ardevo", BytesOf(fuzz::MakeZip(zip)));
             return mail_ / "bomb.ardevo";
         }()},
        {"a file that is not there", mail_ / "none.ardevo"},
    };
    for (const auto& [name, bundle] : cases) {
        SCOPED_TRACE(name);
        const auto done = UnpackQuizBundle(bundle, quizzes_);
        EXPECT_FALSE(done.ok());
        EXPECT_TRUE(done.quizFile.empty());
        // The cases share one home folder, which must hold nothing but the empty quiz folder after
        // each of them. A temporary folder left by a failed unpacking would show here.
        EXPECT_TRUE(Listing(home_.path()) == std::set<std::string>{"quiz"});
    }
    EXPECT_FALSE(UnpackQuizBundle(Bundle("pays.ardevo", QuizMembers("pays")), home_ / "none").ok());
}

}  // namespace
}  // namespace ardevo::testing
