#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "files/byte_coding.h"

struct zip;

namespace ardevo {

// What a member of an archive may expand to. Spreadsheet XML packs about ten to one; a member
// packed far tighter than that, or larger than any word list, is a zip bomb.
inline constexpr std::uint64_t ZipMemberMaxSize = 32u << 20;
inline constexpr std::uint64_t ZipRatioFreeSize = 1u << 20;  // small members pack as they will
inline constexpr std::uint64_t ZipMaxRatio = 100;
inline constexpr std::uint64_t ZipTotalMaxSize = 64u << 20;  // all the members read from one

struct ZipEntry {
    std::string name;
    // A plain file: neither a folder nor a link (as the archive's Unix mode says) nor a device.
    bool regularFile = true;
};

struct ZipMemberRead {
    bool found = false;
    std::string bytes;
    std::string error;  // of a member that is there and cannot be read
    bool ok() const { return found && error.empty(); }
};

// A zip archive read from bytes the caller keeps alive. Members are read in bounded chunks and
// checked against the limits above both by the sizes the archive declares and by what they
// really expand to, so that neither a lying directory nor a bomb gets past them.
class ZipArchive {
public:
    struct Opened;
    static Opened Open(ByteSpan bytes);

    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    ZipMemberRead Read(std::string_view name);
    // Every member the central directory lists, in its order, duplicates included.
    std::vector<ZipEntry> Entries() const;

private:
    explicit ZipArchive(zip* archive) : archive_(archive) {}
    zip* archive_;
    std::uint64_t read_ = 0;  // bytes expanded from every member so far
};

struct ZipArchive::Opened {
    std::unique_ptr<ZipArchive> archive;
    std::string error;
};

struct ZipMemberToWrite {
    std::string name;  // UTF-8
    ByteSpan bytes;
    bool deflate = true;    // else stored as it is
    unsigned unixMode = 0;  // recorded as the member's Unix mode when not zero
};

// An archive of `members` in their order, every one dated 1 January 1980 (the first day a zip
// can date), so that the same members make the same bytes. Empty when libzip refuses them (a
// name given twice).
Bytes WriteZipArchive(const std::vector<ZipMemberToWrite>& members);

}  // namespace ardevo
