/*
 * Checks that a data name becomes a relative path with backslashes turned into slashes, or is
 * refused if it could leave the quiz folder.
 */
#include "files/data_name.h"

#include <gtest/gtest.h>

namespace ardevo {
namespace {

TEST(DataNamePathTest, KeepsNamesInsideTheQuizFolder) {
    const std::pair<const char*, const char*> kept[] = {
        {"capitales", "capitales"},
        {"donnees/pays", "donnees/pays"},
        {"donnees\\pays", "donnees/pays"},
        {"./pays", "pays"},
        {"a.b/c.d", "a.b/c.d"},
    };
    for (const auto& [name, path] : kept) {
        const auto result = DataNamePath(name);
        ASSERT_TRUE(result) << name;
        EXPECT_EQ(*result, std::filesystem::path(path)) << name;
    }
    // Even "a/../../pays" and "a\\..\\pays" are refused alike: a parent step is not weighed
    // against the folders before it.
    for (const char* refused : {"", "/etc/passwd", "\\pays", "C:pays", "c:\\pays", "../pays",
                                "a/../../pays", "a\\..\\pays", "a//b", "pays/", "..", "."}) {
        EXPECT_FALSE(DataNamePath(refused)) << refused;
    }
}

}  // namespace
}  // namespace ardevo
