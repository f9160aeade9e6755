// ardevo-make --bundle: the one file a teacher hands out, beside the quiz it holds.
#include <gtest/gtest.h>

#include "files/file_access.h"
#include "files/quiz_bundle.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

namespace fs = std::filesystem;
using test::RunMake;
using test::TempDir;

const fs::path SamplesDir = fs::path(ARDEVO_SOURCE_DIR) / "samples";

TEST(MakeBundleTest, HoldsTheQuizFilesByteForByteAndItsConfiguration) {
    TempDir dir;
    // A configuration file an author put beside the quiz goes into the bundle too.
    test::WriteText(dir / "out" / "pays.CFG", "settings");
    const auto run = RunMake({(SamplesDir / "pays.toml").string(), "--out", (dir / "out").string(),
                              "--seed", "3", "--bundle"},
                             dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    // The bundle is written beside the quiz's own files, not instead of them.
    EXPECT_EQ(test::FilesBelow(dir / "out"),
              (std::vector<fs::path>{"donnees/pays.DIC", "donnees/pays.INT", "pays.CFG", "pays.INW",
                                     "pays.ardevo"}));
    const auto read = ReadQuizBundle(*ReadWholeFile(dir / "out" / "pays.ardevo"));
    ASSERT_TRUE(read.ok()) << read.error;
    std::vector<std::string> names;
    // Each member's name is also its path below the output folder, so the bytes in the bundle can
    // be compared with the file they came from.
    for (const auto& member : read.bundle.members) {
        names.push_back(member.name);
        EXPECT_EQ(member.bytes, *ReadWholeFile(dir / "out" / member.name)) << member.name;
    }
    // The members have an order of their own, the quiz file first and the configuration last,
    // unlike the sorted list of files above.
    EXPECT_EQ(names, (std::vector<std::string>{"pays.INW", "donnees/pays.INT", "donnees/pays.DIC",
                                               "pays.CFG"}));

    // The same seed, the same bundle: nothing in it dates it.
    const auto again = RunMake({(SamplesDir / "pays.toml").string(), "--out",
                                (dir / "again").string(), "--seed", "3", "--bundle"},
                               dir.path());
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_NE(*ReadWholeFile(dir / "again" / "pays.ardevo"),
              *ReadWholeFile(dir / "out" / "pays.ardevo"));  // the configuration is not there
    // Without the configuration file both folders hold the same input. The bundle is then built a
    // second time over the old one, and has to lose the member whose file is gone.
    fs::remove(dir / "out" / "pays.CFG");
    ASSERT_EQ(RunMake({(SamplesDir / "pays.toml").string(), "--out", (dir / "out").string(),
                       "--seed", "3", "--bundle"},
                      dir.path())
                  .status,
              0);
    EXPECT_EQ(*ReadWholeFile(dir / "again" / "pays.ardevo"),
              *ReadWholeFile(dir / "out" / "pays.ardevo"));
}

TEST(MakeBundleTest, MakesNoBundleOfASourceOnlyImport) {
    TempDir dir;
    test::WriteText(dir / "mots.csv", "chat,gatto\n");
    const auto run =
        RunMake({(dir / "mots.csv").string(), "--source-only", "--bundle"}, dir.path());
    // Status 2 marks options that exclude each other: with --source-only there is no quiz to put
    // into a bundle.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "ardevo-make: --bundle writes a quiz, --source-only none\n");
    // The options are refused before the import starts, so not even a source is written beside the
    // list.
    EXPECT_EQ(test::FilesBelow(dir.path()), (std::vector<fs::path>{"mots.csv"}));
}

}  // namespace
}  // namespace ardevo
