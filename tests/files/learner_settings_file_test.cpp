/*
 * Checks the text form of the learner's settings: formatting then parsing gives the same values,
 * and unreadable input falls back to defaults line by line. Expected values are built with
 * Settings and compared whole, so a field changed by accident fails too. The last test makes sure
 * a name cannot smuggle in a second setting.
 */
#include "files/learner_settings_file.h"

#include <gtest/gtest.h>

#include <string>

namespace ardevo {
namespace {

// Sets all four fields, so an expected value never leans on a default unseen. The cases show the
// defaults to be false, false, an empty name and true.
LearnerSettings Settings(bool letters, bool slip, std::string name, bool record) {
    LearnerSettings s;
    s.tolerateCapitalsAndAccents = letters;
    s.tolerateOneSlip = slip;
    s.lastName = std::move(name);
    s.recordHistory = record;
    return s;
}

TEST(LearnerSettingsFileTest, ReadsWhatItWritesAndDefaultsWhatItCannotRead) {
    const LearnerSettings changed = Settings(true, true, "Léa Müller", false);
    EXPECT_EQ(ParseLearnerSettings(FormatLearnerSettings(changed)), changed);
    EXPECT_EQ(ParseLearnerSettings(FormatLearnerSettings({})), LearnerSettings{});

    // The bytes of no format need their length of 8 spelled out, because they begin with a zero
    // byte that would otherwise end the string at once.
    const struct {
        const char* name;
        std::string text;
        LearnerSettings read;
    } cases[] = {
        {"empty file", "", {}},
        {"bytes of no format", std::string("\x00\xFF=\n=\n\n\x80", 8), {}},
        {"values not understood", "tolerate-one-slip=yes\nrecord-history=2\n", {}},
        {"unknown keys and comments", "# x=1\ncolour=red\ntolerate-one-slip=1",
         Settings(false, true, "", true)},
        {"line ends of another desktop", "last-name=Ana\r\nrecord-history=0\r\n",
         Settings(false, false, "Ana", false)},
        {"a name holding '='", "last-name=a=b\n", Settings(false, false, "a=b", true)},
        {"a name far too long", "last-name=" + std::string(1000, 'x'),
         Settings(false, false, std::string(kLearnerNameMaxBytes, 'x'), true)},
        {"the last of two lines counts", "tolerate-one-slip=1\ntolerate-one-slip=0\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseLearnerSettings(c.text), c.read);
    }
}

// The format holds one key per line, so the break inside the name has to go when the settings are
// written or read. What followed it stays as part of the name.
TEST(LearnerSettingsFileTest, ALineBreakInANameCannotStartAnotherKey) {
    const LearnerSettings sneaky = Settings(false, false, "Ana\nrecord-history=0", true);
    const LearnerSettings read = ParseLearnerSettings(FormatLearnerSettings(sneaky));
    EXPECT_TRUE(read.recordHistory);
    EXPECT_EQ(read.lastName, "Anarecord-history=0");
}

}  // namespace
}  // namespace ardevo
