// The spreadsheet fuzz targets' seeds, and every cut of them, replayed through their checks, so
// that a normal test run exercises the readers' rules too.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "tests/fuzz/spreadsheet_checks.h"
#include "tests/fuzz/spreadsheet_seeds.h"

namespace ardevo::fuzz {
namespace {

// Keyed by the target name that a seed carries. The test looks names up with at(), which throws on
// one missing here, so a seed for a new target needs an entry. A check returns an empty string
// when its rules hold.
const std::map<std::string, std::string (*)(ByteSpan)> Checks = {
    {"spreadsheet_file", CheckSpreadsheetFile},
    {"ods_content", CheckOdsContent},
    {"xlsx_sheet", CheckXlsxSheet}};

TEST(SpreadsheetSeedsTest, EverySeedAndEveryCutOfItKeepsTheRules) {
    std::set<std::string> targets;
    for (const auto& seed : MakeSpreadsheetSeeds()) {
        targets.insert(seed.target);
        const auto check = Checks.at(seed.target);
        // The bound is inclusive, so the whole seed is checked as well as its cuts: 3 bytes give
        // four inputs, from 0 to 3 bytes long.
        for (std::size_t n = 0; n <= seed.bytes.size(); ++n)
            ASSERT_EQ(check(ByteSpan(seed.bytes).first(n)), "") << seed.name << " cut at " << n;
    }
    // Fails both for a listed target without a seed and for a seed whose target is not listed.
    EXPECT_EQ(targets, std::set<std::string>(std::begin(kSpreadsheetTargets),
                                             std::end(kSpreadsheetTargets)));
}

TEST(SpreadsheetSeedsTest, SeedsReadAsTheirFormat) {
    for (const auto& seed : MakeSpreadsheetSeeds()) {
        const std::string bytes(seed.bytes.begin(), seed.bytes.end());
        SheetRead read;
        if (seed.target == "spreadsheet_file") {
            read = ReadSpreadsheet(
                seed.bytes,
                seed.name == std::string("ods") ? SpreadsheetKind::Ods : SpreadsheetKind::Xlsx,
                std::nullopt);
        } else if (seed.target == "ods_content") {
            read = ReadOdsContent(bytes, std::nullopt);
        } else {
            // Two NUL bytes part the shared strings, the date formats and the worksheet. For
            // "S\0D\0W", first is 1 and second is 3, giving substr(0, 1), substr(2, 1) and
            // substr(4).
            const auto first = bytes.find('\0');
            const auto second = bytes.find('\0', first + 1);
            read =
                ReadXlsxWorksheet("sheet", bytes.substr(second + 1),
                                  ReadXlsxSharedStrings("strings", bytes.substr(0, first)).strings,
                                  ReadXlsxDateFormats(bytes.substr(first + 1, second - first - 1)));
            // Must stop the test here, since rows[1] is indexed next.
            ASSERT_GE(read.rows.size(), 2u);
            EXPECT_EQ(read.rows[1].fields[5].text, "25/12/2026 10:30 AM");
            EXPECT_EQ(read.rows[1].fields[6].text, "1789-07-14");
        }
        EXPECT_EQ(read.error, "") << seed.name;
        EXPECT_GE(read.rows.size(), 3u) << seed.name;
    }
}

}  // namespace
}  // namespace ardevo::fuzz
