// The word-list fuzz targets' seeds, and every cut of them, replayed through their checks, so
// that a normal test run exercises the readers' rules too.
#include <gtest/gtest.h>

#include <map>

#include "tests/fuzz/word_list_checks.h"
#include "tests/fuzz/word_list_seeds.h"

namespace ardevo::fuzz {
namespace {

const std::map<std::string, std::string (*)(ByteSpan)> Checks = {
    {"csv_table", CheckCsvTable}, {"kvtml_reader", CheckKvtml}, {"anki_export", CheckAnkiExport}};

TEST(WordListSeedsTest, EverySeedAndEveryCutOfItKeepsTheRules) {
    std::set<std::string> targets;
    for (const auto& seed : MakeWordListSeeds()) {
        targets.insert(seed.target);
        const auto check = Checks.at(seed.target);
        for (std::size_t n = 0; n <= seed.bytes.size(); ++n)
            ASSERT_EQ(check(ByteSpan(seed.bytes).first(n)), "") << seed.name << " cut at " << n;
    }
    EXPECT_EQ(targets,
              std::set<std::string>(std::begin(kWordListTargets), std::end(kWordListTargets)));
}

TEST(WordListSeedsTest, SeedsReadAsTheirFormat) {
    for (const auto& seed : MakeWordListSeeds()) {
        const std::string_view text = TextOf(ByteSpan(seed.bytes));
        if (seed.target == "kvtml_reader") {
            EXPECT_TRUE(ReadKvtml(text).document) << seed.name;
        } else if (seed.target == "anki_export") {
            EXPECT_TRUE(ReadAnkiExport(text).export_) << seed.name;
        } else {
            EXPECT_TRUE(ReadCsvTable(text.substr(1), ',').ok()) << seed.name;
        }
    }
}

}  // namespace
}  // namespace ardevo::fuzz
