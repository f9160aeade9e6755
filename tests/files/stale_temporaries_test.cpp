/*
 * Tests which leftover temporaries RemoveStaleTemporaries deletes from a folder, given the present
 * time. One test fills a folder with files, a subfolder and a link, sets their ages, and compares
 * the returned count and the remaining names with the table. The other passes paths that cannot be
 * listed as folders and expects zero removals.
 */
#include "files/stale_temporaries.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/temporary_folder.h"

namespace ardevo {
namespace {

namespace fs = std::filesystem;
using std::chrono::minutes;

// Gives `path` (never what a link points to) the last-write time `age` before `now`.
void SetAge(const fs::path& path, std::chrono::system_clock::time_point now,
            std::chrono::seconds age) {
    // The time is cut to whole seconds, so an entry may look up to a second older than asked. The
    // cases lie a minute or more from the hour, which makes this harmless.
    const auto written =
        std::chrono::duration_cast<std::chrono::seconds>((now - age).time_since_epoch());
    // utimensat takes the access time first and the modification time second.
    const timespec times[2] = {{written.count(), 0}, {written.count(), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

void Touch(const fs::path& path) {
    // The stream is a temporary, closed at the end of the statement, so no later write can replace
    // the time that SetAge gives the file.
    std::ofstream(path) << "bytes";
}

std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

TEST(StaleTemporariesTest, OnlyAnOldRegularFileNamedExactlyAsATemporaryGoes) {
    testing::TemporaryFolder folder;
    testing::TemporaryFolder outside;
    // One moment serves for setting ages and for the call, so the running time of the test does
    // not shift the cases.
    const auto now = std::chrono::system_clock::now();
    struct Case {
        const char* name;
        enum { File, Folder, Link } kind;
        std::chrono::seconds age;
        bool removed;
    };
    // The two cases at 59 and 61 minutes enclose the age limit. Names must have exactly ten
    // lower-case letters or digits after the prefix.
    const Case cases[] = {
        {".ardevo-a1b2c3d4e5", Case::File, minutes(61), true},
        {".ardevo-0123456789", Case::File, std::chrono::hours(24 * 400), true},
        // A running instance's temporary, written moments ago.
        {".ardevo-fresh00000", Case::File, minutes(0), false},
        {".ardevo-justunder1", Case::File, minutes(59), false},
        {".ardevo-a1b2c3d4e", Case::File, minutes(90), false},    // nine letters
        {".ardevo-a1b2c3d4e5f", Case::File, minutes(90), false},  // eleven
        {".ardevo-A1B2C3D4E5", Case::File, minutes(90), false},
        {".ardevo-a1b2c3d4.5", Case::File, minutes(90), false},
        {"x.ardevo-a1b2c3d4e5", Case::File, minutes(90), false},
        {".ardevo_a1b2c3d4e5", Case::File, minutes(90), false},
        {"QUIZ.SCO", Case::File, minutes(90), false},
        {".ardevo-folder0000", Case::Folder, minutes(90), false},
        // A link is neither followed nor removed, however old both are.
        {".ardevo-link000000", Case::Link, minutes(90), false},
    };
    for (const auto& c : cases) {
        const fs::path path = folder / c.name;
        if (c.kind == Case::Folder) {
            fs::create_directory(path);
        } else if (c.kind == Case::Link) {
            // The target is itself old and named as a temporary, in another folder, so following
            // the link would show up as its loss.
            const fs::path target = outside / ".ardevo-target0000";
            Touch(target);
            SetAge(target, now, c.age);
            fs::create_symlink(target, path);
        } else {
            Touch(path);
        }
        // The age is set last, and for a link it applies to the link itself, since SetAge does not
        // follow it.
        SetAge(path, now, c.age);
    }

    EXPECT_EQ(RemoveStaleTemporaries(folder.path(), now), 2);
    std::set<std::string> expected;
    for (const auto& c : cases) {
        if (!c.removed)
            expected.insert(c.name);
    }
    // Comparing whole sets catches both a file wrongly kept and one wrongly removed, which the
    // count alone could confuse.
    EXPECT_EQ(Names(folder.path()), expected);
    EXPECT_TRUE(fs::is_regular_file(outside / ".ardevo-target0000"));
}

TEST(StaleTemporariesTest, AFolderThatCannotBeReadRemovesNothing) {
    testing::TemporaryFolder folder;
    const auto now = std::chrono::system_clock::now();
    // An absent folder and a plain file both give 0 without an exception, which would fail the
    // test.
    EXPECT_EQ(RemoveStaleTemporaries(folder / "absent", now), 0);
    Touch(folder / "plain");
    EXPECT_EQ(RemoveStaleTemporaries(folder / "plain", now), 0);
    EXPECT_TRUE(fs::exists(folder / "plain"));
}

}  // namespace
}  // namespace ardevo
