/*
 * Checks that ReadItemRecord cuts backslash-ended fields out of dictionary bytes, starting at a
 * given byte position. Two tables of RecordCase rows feed the same loop: one stays inside the
 * dictionary, the other runs over its end. A last test takes the position from an index entry
 * through DecodeItemPosition, so the two functions are seen to agree on where a record starts.
 */
#include "files/item_record.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "files/index_file.h"

namespace ardevo {
namespace {

using Fields = std::vector<std::string>;

// The expected list has fieldCount entries even when the dictionary runs out, and none when the
// count is zero or negative.
struct RecordCase {
    const char* name;
    std::string dictionary;
    std::uint64_t pos;
    int fieldCount;
    Fields fields;
};

TEST(ReadItemRecord, ReadsFieldsUpToEachBackslash) {
    // Offsets: "1" is at 0, "Paris" at 2, "France" at 8 and the second record at 15. Position 4
    // falls on the "r" of "Paris", hence "ris".
    const std::string dic = "1\\Paris\\France\\2\\Rome\\Italie\\";
    const std::vector<RecordCase> cases = {
        {"first record", dic, 0, 3, {"1", "Paris", "France"}},
        {"second record", dic, 15, 3, {"2", "Rome", "Italie"}},
        {"fewer fields than the record holds", dic, 0, 2, {"1", "Paris"}},
        {"more fields run into the next record", dic, 0, 4, {"1", "Paris", "France", "2"}},
        {"record starting inside a field", dic, 4, 2, {"ris", "France"}},
        {"empty fields", "\\\\x\\", 0, 3, {"", "", "x"}},
        {"OEM letters kept as they are", "caf\x82\\\x85 la\\", 0, 2, {"caf\x82", "\x85 la"}},
        {"no fields asked", dic, 0, 0, {}},
        {"negative field count", dic, 0, -1, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadItemRecord(AsBytes(c.dictionary), c.pos, c.fieldCount), c.fields) << c.name;
    }
}

TEST(ReadItemRecord, FileEndLeavesTheFieldsAfterItEmpty) {
    const std::string dic = "1\\Paris\\Fra";
    // A position of 0x100000000 cut to 32 bits would become 0 and wrongly give "1".
    const std::vector<RecordCase> cases = {
        {"last field cut by the end", dic, 0, 3, {"1", "Paris", "Fra"}},
        {"record cut before its last fields", dic, 0, 5, {"1", "Paris", "Fra", "", ""}},
        {"record ends with the file", "a\\b\\", 0, 3, {"a", "b", ""}},
        {"position at the end", dic, dic.size(), 2, {"", ""}},
        {"position past the end", dic, 1000, 2, {"", ""}},
        {"position past 32 bits", dic, 0x100000000ull, 1, {""}},
        {"empty dictionary", "", 0, 2, {"", ""}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadItemRecord(AsBytes(c.dictionary), c.pos, c.fieldCount), c.fields) << c.name;
    }
}

TEST(ReadItemRecord, FindsTheRecordAnItemEntryPointsTo) {
    // Bytes 01 00 34 12 put the record at 70196, past the first 64 KiB of the dictionary.
    std::string dic(70196, 'x');
    dic += "Berne\\Suisse\\";
    // The high 16-bit half comes first, each half low byte first: 0x0001 and 0x1234 make 0x11234,
    // which is 70196.
    const std::uint8_t entry[] = {0x01, 0x00, 0x34, 0x12};
    EXPECT_EQ(ReadItemRecord(AsBytes(dic), DecodeItemPosition(entry), 2),
              (Fields{"Berne", "Suisse"}));
}

}  // namespace
}  // namespace ardevo
