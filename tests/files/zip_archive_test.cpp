// The zip reader the spreadsheets and the quiz bundles share: what it reads, and the bombs it
// refuses by their size.
#include <gtest/gtest.h>

#include "files/zip_archive.h"
#include "tests/fuzz/zip_maker.h"

namespace ardevo {
namespace {

TEST(ZipArchiveTest, ReadsWhatItHoldsAndSaysWhatItLacks) {
    const std::string zip = fuzz::MakeZip({{"a.xml", "<a/>"}, {"b.txt", "stored", false}});
    auto opened = ZipArchive::Open(AsBytes(zip));
    ASSERT_TRUE(opened.archive) << opened.error;
    EXPECT_EQ(opened.archive->Read("a.xml").bytes, "<a/>");
    EXPECT_EQ(opened.archive->Read("b.txt").bytes, "stored");
    const auto missing = opened.archive->Read("c.xml");
    EXPECT_FALSE(missing.found);
    EXPECT_EQ(ZipArchive::Open(AsBytes(zip.substr(0, zip.size() / 2))).error.find("not a zip"), 0u);
}

TEST(ZipArchiveTest, MemberPastTheAbsoluteCapIsRefusedWhateverItsPacking) {
    // Bytes that do not pack, so that only the size refuses them.
    std::string noise(ZipMemberMaxSize + 1, '\0');
    std::uint32_t state = 1;
    for (auto& c : noise) {
        state = state * 1103515245 + 12345;
        c = static_cast<char>(state >> 24);
    }
    const std::string zip = fuzz::MakeZip({{"big.xml", noise, false}});
    auto opened = ZipArchive::Open(AsBytes(zip));
    ASSERT_TRUE(opened.archive) << opened.error;
    EXPECT_EQ(opened.archive->Read("big.xml").error,
              "big.xml: expands to 33554433 bytes, more than the 32 MiB a spreadsheet may unpack "
              "to; refused as a zip bomb");
}

}  // namespace
}  // namespace ardevo
