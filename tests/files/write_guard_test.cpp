/*
 * Tests the guard kept beside a write in place, so that a file left half written can be put back
 * at the next start. SaveWriteGuard records the file's identity with its old and new content
 * before the write begins. RepairTornWrite later compares the file with that record, restores the
 * old content if the file is a mix of both, and removes the guard. The first tests cover the parts
 * this rests on: the guard's encoding, IsMixOf and the guard's path.
 */
#include "files/write_guard.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "tests/support/file_bytes.h"
#include "tests/support/temporary_folder.h"

namespace ardevo {
namespace {

namespace fs = std::filesystem;
using testing::B;
using testing::ReadBytes;
using testing::WriteBytes;

// A guard must be exactly as long as its sizes say: every shorter cut is refused, and so is one
// extra byte.
TEST(WriteGuard, ReadsBackWhatWasWrittenAndNothingOfACutOrForeignFile) {
    const WriteGuard guard{0x0102030405060708, 42, B("old bytes"), B("new")};
    const Bytes bytes = WriteWriteGuard(guard);
    EXPECT_EQ(ReadWriteGuard(bytes), guard);
    for (std::size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(ReadWriteGuard(ByteSpan(bytes).first(cut))) << cut;
    Bytes longer = bytes;
    longer.push_back(0);
    EXPECT_FALSE(ReadWriteGuard(longer));
    Bytes foreign = bytes;
    foreign[0] = 'X';
    EXPECT_FALSE(ReadWriteGuard(foreign));
    // Sizes that overflow when added up.
    Bytes huge = WriteWriteGuard({1, 2, {}, {}});
    // Bytes 24 to 39 hold the sizes of the two contents, so a length check that simply adds them
    // would wrap around.
    for (std::size_t i = 24; i < 40; ++i)
        huge[i] = 0xFF;
    EXPECT_FALSE(ReadWriteGuard(huge));
}

// The length must lie between the two contents', here 4 to 6, and each byte must equal the old or
// the new one at its position. The order is free, so "abab" passes, while "bbca" fails at its
// third byte.
TEST(WriteGuard, AMixIsEveryByteOldOrNewAtItsPlace) {
    struct Case {
        const char* name;
        const char* bytes;
        bool mix;
    };
    // From "aaaa" to "bbbbbb".
    const Case cases[] = {
        {"the old content", "aaaa", true},        {"the new content", "bbbbbb", true},
        {"new start, old end", "bbaa", true},     {"interleaved", "abab", true},
        {"grown, not yet all new", "bbab", true}, {"grown partway", "bbbbb", true},
        {"a byte of neither", "bbca", false},     {"shorter than both", "bbb", false},
        {"longer than both", "bbbbbbb", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMixOf(AsBytes(c.bytes), B("aaaa"), B("bbbbbb")), c.mix) << c.name;
}

TEST(WriteGuard, NamedAfterTheFileItGuards) {
    EXPECT_EQ(WriteGuardPath("/g", "/q/A.SCO"), WriteGuardPath("/g", "/q/./A.SCO"));
    EXPECT_NE(WriteGuardPath("/g", "/q/A.SCO"), WriteGuardPath("/g", "/q/B.SCO"));
    EXPECT_EQ(WriteGuardPath("/g", "/q/A.SCO").parent_path(), "/g");
}

// What a start finds after a write in place its guard outlived.
TEST(WriteGuard, RepairPutsATornFileBackWholeAndLeavesAnyOtherAsItIs) {
    struct Case {
        const char* name;
        Bytes held;  // the file at the next start
        bool sameFile;
        Bytes after;
    };
    // Both contents are 17 bytes long. The torn case joins the first 9 bytes of the new one to the
    // last 8 of the old.
    const Bytes old = B("Alice 12 Bruno 10");
    const Bytes now = B("Chloe 15 Alice 12");
    // The first and last cases hold the same bytes; only the file's identity decides that one is
    // restored and the other left alone. "Denis" matches neither content at its place, so that
    // file is no mix.
    const Case cases[] = {
        {"torn: new start, old end", B("Chloe 15 Bruno 10"), true, old},
        {"old whole: killed before the write", old, true, old},
        {"new whole: killed before the guard went", now, true, now},
        {"changed by another writer since", B("Chloe 15 Denis 14"), true, B("Chloe 15 Denis 14")},
        {"replaced by a new file since", B("Chloe 15 Bruno 10"), false, B("Chloe 15 Bruno 10")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TemporaryFolder folder;
        const fs::path list = folder / "QUIZ.SCO";
        const fs::path guards = folder / "learner";
        WriteBytes(list, old);
        struct stat status {};
        // The status is taken before the guard is saved, since it is what ties the guard to this
        // very file.
        ASSERT_EQ(::stat(list.c_str(), &status), 0);
        ASSERT_TRUE(SaveWriteGuard(guards, list, status, old, now));
        if (c.sameFile) {
            ASSERT_TRUE(WriteInPlace(list, 0, c.held));
        } else {
            // The old file kept under another name, so that the new one cannot get its inode.
            fs::rename(list, folder / "old");
            WriteBytes(list, c.held);
        }

        const FileResult repaired = RepairTornWrite(guards, list);

        EXPECT_TRUE(repaired) << repaired.reason();
        EXPECT_EQ(ReadBytes(list), c.after);
        // The guard goes in every case, even when the file is left alone, so a later start does
        // not act on it again.
        EXPECT_FALSE(fs::exists(WriteGuardPath(guards, list)));
    }
}

// A missing guard folder, an empty folder path and an unreadable guard all count as success, and
// the list keeps its content each time.
TEST(WriteGuard, RepairDropsAGuardThatCannotBeReadAndDoesNothingWithoutOne) {
    testing::TemporaryFolder folder;
    const fs::path list = folder / "QUIZ.SCO";
    const fs::path guards = folder / "learner";
    WriteBytes(list, B("as it is"));
    EXPECT_TRUE(RepairTornWrite(guards, list));
    EXPECT_TRUE(RepairTornWrite({}, list));
    fs::create_directories(guards);
    WriteBytes(WriteGuardPath(guards, list), B("ARDEVOG1 cut short"));

    EXPECT_TRUE(RepairTornWrite(guards, list));

    EXPECT_EQ(ReadBytes(list), B("as it is"));
    EXPECT_TRUE(fs::is_empty(guards));
}

}  // namespace
}  // namespace ardevo
