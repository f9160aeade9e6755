// What the tools write and where: standard output for "-", every file of a run or none, a
// read-only file left alone, and lists longer than the tools hold at once.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include "authoring/output_files.h"
#include "authoring/quiz_loader.h"
#include "authoring/source_from_quiz.h"
#include "files/file_change_hook.h"
#include "tests/tools/tool_runner.h"

namespace ardevo {
namespace {

namespace fs = std::filesystem;
using test::FilesBelow;
using test::ReadText;
using test::RunDump;
using test::RunMake;
using test::TempDir;
using test::WriteText;

const fs::path PaysSource = fs::path(ARDEVO_SOURCE_DIR) / "samples" / "pays.toml";

// Runs `tool` in the folder `dir`, where a relative name like "-" would be made.
test::ToolRun RunIn(const fs::path& dir, const std::string& tool, std::vector<std::string> args) {
    args.insert(args.begin(), {"-c", "cd \"$0\" && exec \"$@\"", dir.string(), tool});
    return test::RunTool("/bin/sh", args, dir);
}

// Runs `tool` with at most `kib` KiB of address space (not under the address sanitizer, whose
// shadow memory needs far more).
test::ToolRun RunWithin(std::size_t kib, const std::string& tool, std::vector<std::string> args,
                        const fs::path& scratch) {
#if defined(__SANITIZE_ADDRESS__)
    (void)kib;
    return test::RunTool(tool, args, scratch);
#else
    args.insert(args.begin(),
                {"-c", "ulimit -v " + std::to_string(kib) + " && exec \"$0\" \"$@\"", tool});
    return test::RunTool("/bin/sh", args, scratch);
#endif
}

// Runs `tool` as the unprivileged user nobody, for whom permissions bind.
test::ToolRun RunAsNobody(const std::string& tool, std::vector<std::string> args,
                          const fs::path& scratch) {
    args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", tool});
    return test::RunTool("/usr/bin/setpriv", args, scratch);
}

void MakePays(const fs::path& dir) {
    const auto run = RunMake({PaysSource.string(), "--out", dir.string(), "--seed", "1"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
}

void MakeReadOnly(const fs::path& path) {
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
}

TEST(DumpTargetTest, AnEmptyNameIsACommandLineMistake) {
    TempDir dir;
    MakePays(dir.path());
    for (const char* option : {"--kvtml", "--csv", "--source"}) {
        SCOPED_TRACE(option);
        const auto run = RunIn(dir.path(), ARDEVO_DUMP, {"pays.INW", option, ""});
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, std::string("ardevo-dump: ") + option + ": the name is empty\n");
    }
}

TEST(DumpTargetTest, DashIsStandardOutput) {
    TempDir dir;
    MakePays(dir.path());
    for (const char* option : {"--kvtml", "--csv"}) {
        SCOPED_TRACE(option);
        ASSERT_EQ(RunIn(dir.path(), ARDEVO_DUMP, {"pays.INW", option, "list"}).status, 0);
        const auto run = RunIn(dir.path(), ARDEVO_DUMP, {"pays.INW", option, "-"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, ReadText(dir / "list"));
        EXPECT_FALSE(fs::exists(dir / "-"));
    }
    // A source is two files; one output cannot keep them apart.
    const auto run = RunIn(dir.path(), ARDEVO_DUMP, {"pays.INW", "--source", "-"});
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("a source is two files"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir / "-"));
}

TEST(ReadOnlyTargetTest, IsLeftAsItIs) {
    TempDir dir;
    MakePays(dir.path());
    WriteText(dir / "list.csv", "old list\n");
    MakeReadOnly(dir / "list.csv");
    const auto dump =
        RunDump({(dir / "pays.INW").string(), "--csv", (dir / "list.csv").string()}, dir.path());
    EXPECT_EQ(dump.status, 1);
    EXPECT_EQ(dump.err, "ardevo-dump: cannot write " + (dir / "list.csv").string() +
                            ": the file is read-only; it is left as it is\n");
    EXPECT_EQ(ReadText(dir / "list.csv"), "old list\n");

    // The quiz file is read-only: its data files are not replaced either.
    const fs::path index = dir / "donnees" / "pays.INT";
    WriteText(dir / "pays.INW", "old quiz");
    WriteText(index, "old index");
    MakeReadOnly(dir / "pays.INW");
    const auto make = RunMake({PaysSource.string(), "--out", dir.path().string()}, dir.path());
    EXPECT_EQ(make.status, 1);
    EXPECT_NE(make.err.find("pays.INW: the file is read-only"), std::string::npos) << make.err;
    EXPECT_EQ(ReadText(dir / "pays.INW"), "old quiz");
    EXPECT_EQ(ReadText(index), "old index");
}

TEST(ReadOnlyFolderTest, GetsNothingWrittenInPlace) {
    if (::geteuid() != 0 || !fs::exists("/usr/bin/setpriv"))
        GTEST_SKIP() << "needs root and setpriv to run the tools as an unprivileged user";
    TempDir dir;
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_read |
                                    fs::perms::group_exec | fs::perms::others_read |
                                    fs::perms::others_exec);
    MakePays(dir.path());
    fs::create_directory(dir / "src");
    for (const char* file : {"pays.toml", "pays.tsv"})
        fs::copy_file(PaysSource.parent_path() / file, dir / "src" / file);
    if (RunAsNobody("/usr/bin/test", {"-r", (dir / "src" / "pays.tsv").string()}, dir.path())
            .status != 0) {
        GTEST_SKIP() << "nobody cannot reach " << dir.path() << " (TMPDIR in a private folder?)";
    }
    // A read-only folder whose files anyone may write.
    const fs::path ro = dir / "ro";
    for (const auto& file : {ro / "list.csv", ro / "pays.INW", ro / "donnees" / "pays.INT",
                             ro / "donnees" / "pays.DIC"}) {
        WriteText(file, "old");
        fs::permissions(file, fs::perms::all & ~fs::perms::owner_exec & ~fs::perms::group_exec &
                                  ~fs::perms::others_exec);
    }
    for (const auto& folder : {ro / "donnees", ro})
        ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    const auto dump =
        RunAsNobody(ARDEVO_DUMP, {(dir / "pays.INW").string(), "--csv", (ro / "list.csv").string()},
                    dir.path());
    EXPECT_EQ(dump.status, 1);
    EXPECT_NE(dump.err.find("its folder takes no new file"), std::string::npos) << dump.err;
    const auto make = RunAsNobody(
        ARDEVO_MAKE, {(dir / "src" / "pays.toml").string(), "--out", ro.string()}, dir.path());
    EXPECT_EQ(make.status, 1);
    EXPECT_NE(make.err.find("its folder takes no new file"), std::string::npos) << make.err;
    for (const auto& file : {ro / "list.csv", ro / "pays.INW", ro / "donnees" / "pays.INT",
                             ro / "donnees" / "pays.DIC"}) {
        EXPECT_EQ(ReadText(file), "old") << file;
    }
}

// The next file to be put into place becomes a folder just before its rename: the rename is
// refused, as a file system refuses one half way through.
int RenamesToPass = 0;
std::filesystem::path RenameTarget;
void RefuseARename(FileChange kind) {
    if (kind == FileChange::Rename && RenamesToPass-- == 0)
        fs::create_directory(RenameTarget);
}

TEST(OutputFilesTest, ARenameRefusedHalfWayPutsTheOldFilesBack) {
    TempDir dir;
    WriteText(dir / "a.INW", "old quiz");
    WriteText(dir / "a.INT", "old index");
    {
        OutputFiles files;
        for (const auto* name : {"a.INW", "a.INT", "a.DIC"}) {
            const std::string bytes = std::string("new ") + name;
            ASSERT_TRUE(files.Stage(dir / name, AsBytes(bytes))) << files.error();
        }
        RenamesToPass = 2;
        RenameTarget = dir / "a.DIC";
        BeforeFileChange = RefuseARename;
        EXPECT_FALSE(files.Commit());
        BeforeFileChange = nullptr;
        EXPECT_NE(files.error().find("a.DIC"), std::string::npos) << files.error();
    }
    EXPECT_EQ(ReadText(dir / "a.INW"), "old quiz");
    EXPECT_EQ(ReadText(dir / "a.INT"), "old index");
    // Nothing staged or kept aside is left.
    EXPECT_EQ(FilesBelow(dir.path()), (std::vector<fs::path>{"a.INT", "a.INW"}));
}

// `count` rows "mot N,parola N"; every 1000th answer is quoted over two lines.
std::string LongList(int count) {
    std::string list;
    for (int i = 1; i <= count; ++i) {
        const auto n = std::to_string(i);
        list += "mot " + n + (i % 1000 == 0 ? ",\"parola\r\n" + n + "\"" : ",parola " + n) + "\r\n";
    }
    return list;
}

TEST(SplitOutputTest, IsEveryQuizOrNone) {
    TempDir dir;
    WriteText(dir / "mots.csv", LongList(30));
    WriteText(dir / "mots-1.INW", "old quiz");
    WriteText(dir / "mots-3.DIC", "old dictionary");
    MakeReadOnly(dir / "mots-3.DIC");
    const auto run = RunMake({(dir / "mots.csv").string(), "--split", "3"}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("mots-3.DIC: the file is read-only"), std::string::npos) << run.err;
    EXPECT_EQ(ReadText(dir / "mots-1.INW"), "old quiz");
    EXPECT_EQ(FilesBelow(dir.path()),
              (std::vector<fs::path>{"mots-1.INW", "mots-3.DIC", "mots.csv"}));

    // The last quiz cannot be built once the first two are staged: the folders made for them
    // go too.
    WriteText(dir / "long.csv", LongList(30) + "fin," + std::string(150, 'x') + "\n");
    const auto failed = RunMake(
        {(dir / "long.csv").string(), "--split", "3", "--out", (dir / "new" / "sub").string()},
        dir.path());
    EXPECT_EQ(failed.status, 1);
    EXPECT_NE(failed.err.find("the answer box takes at most 100"), std::string::npos) << failed.err;
    EXPECT_FALSE(fs::exists(dir / "new"));
}

TEST(LongListTest, IsReadWholeAcrossItsPieces) {
    TempDir dir;
    // Well past the piece the tool reads at a time, with records over two lines here and there.
    const int rows = 60000;
    WriteText(dir / "mots.csv", LongList(rows));
    const auto run =
        RunMake({(dir / "mots.csv").string(), "--split", "8", "--per-level", "100", "--seed", "1"},
                dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    int next = 1;
    for (int part = 1; part <= 8; ++part) {
        const auto load = LoadQuiz(dir / ("mots-" + std::to_string(part) + ".INW"));
        ASSERT_TRUE(load.quiz) << load.error;
        const auto source = SourceFromQuiz(*load.quiz, "back");
        ASSERT_TRUE(source.source) << source.error;
        for (const auto& item : source.source->items) {
            const auto n = std::to_string(next++);
            ASSERT_EQ(item.fields, (std::vector<std::string>{"mot " + n, "parola " + n}));
        }
    }
    EXPECT_EQ(next, rows + 1);

    // A mistake in the last line is reported at that line: one a row, one more a quoted break.
    WriteText(dir / "mots.csv", LongList(rows) + "fin,\xC5\x93uvre\r\n");
    const auto bad =
        RunMake({(dir / "mots.csv").string(), "--split", "8", "--format", "1"}, dir.path());
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err.substr(0, bad.err.find(" is not")),
              (dir / "mots.csv").string() + ":" + std::to_string(rows + rows / 1000 + 1) +
                  ": field 2, column 5: '\xC5\x93' (U+0153)");
}

TEST(LongListTest, TooLongForOneQuizIsRefusedBeforeItIsHeldWhole) {
    TempDir dir;
    // A million rows, 26 megabytes: held whole, they would take many times the ceiling below.
    WriteText(dir / "mots.csv", LongList(1000000));
    const auto run =
        RunWithin(256 << 10, ARDEVO_MAKE,
                  {(dir / "mots.csv").string(), "--out", (dir / "out").string()}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, (dir / "mots.csv").string() +
                           ": 1000000 items are too many for one quiz: its index file would "
                           "pass the 32768 bytes its 16-bit offsets address; split the list "
                           "with --split 130\n");
    EXPECT_FALSE(fs::exists(dir / "out"));
}

}  // namespace
}  // namespace ardevo
