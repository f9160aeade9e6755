/*
 * Reads members out of a zip archive held in memory, within limits on what they may expand to, and
 * builds archives in memory. Open wraps the libzip handle in an object or gives the reason as
 * text. Read finds a member, tests its declared size, unpacks it in chunks and adds its size to a
 * total that later reads on the same object are measured against. WriteZipArchive stands apart: it
 * lets libzip write into a buffer and copies the bytes out after the close.
 */
#include "files/zip_archive.h"

#include <zip.h>

#include <sys/stat.h>

#include <array>

namespace ardevo {

namespace {

std::string Megabytes(std::uint64_t bytes) {
    return std::to_string(bytes >> 20) + " MiB";
}

}  // namespace

ZipArchive::Opened ZipArchive::Open(ByteSpan bytes) {
    Opened opened;
    zip_error_t error;
    zip_error_init(&error);
    // An empty buffer is no archive; libzip would take it for a new one.
    if (bytes.empty()) {
        opened.error = "not a zip archive, as an .ods or .xlsx file is: the file is empty";
        return opened;
    }
    // The 0 leaves the bytes to the caller: libzip neither copies nor frees them.
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        // A source passes to the archive only when the opening succeeds; after a failure it has to
        // be freed here.
        if (source)
            zip_source_free(source);
        opened.error = "not a zip archive, as an .ods or .xlsx file is";
        // ZIP_ER_NOZIP would only say the same again, so just other errors add their text, read
        // before zip_error_fini clears it.
        if (zip_error_code_zip(&error) != ZIP_ER_NOZIP)
            opened.error += std::string(" (") + zip_error_strerror(&error) + ")";
        zip_error_fini(&error);
        return opened;
    }
    zip_error_fini(&error);
    opened.archive.reset(new ZipArchive(archive));
    return opened;
}

ZipArchive::~ZipArchive() {
    // Frees the handle and its source without writing, as the archive was opened for reading only.
    zip_discard(archive_);
}

std::vector<ZipEntry> ZipArchive::Entries() const {
    std::vector<ZipEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive_, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = static_cast<zip_uint64_t>(i);
        const char* name = zip_get_name(archive_, index, 0);
        ZipEntry entry;
        entry.name = name ? name : "";
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive_, index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX) {
            // The Unix mode sits in the upper 16 bits: 0100644 is a regular file, while 0120777 is
            // a link and fails S_ISREG.
            const mode_t mode = static_cast<mode_t>(attributes >> 16);
            // Zero: no Unix mode recorded, as some writers leave it.
            entry.regularFile = mode == 0 || S_ISREG(mode);
        }
        // A trailing slash marks a folder by zip convention, also where no Unix mode says so.
        if (!entry.name.empty() && entry.name.back() == '/')
            entry.regularFile = false;
        entries.push_back(std::move(entry));
    }
    return entries;
}

ZipMemberRead ZipArchive::Read(std::string_view name) {
    ZipMemberRead read;
    const std::string member(name);
    const zip_int64_t index = zip_name_locate(archive_, member.c_str(), 0);
    if (index < 0)
        return read;
    read.found = true;
    // Drops what was unpacked so far, so that a refused member never hands out part of its bytes.
    // It adds nothing to `read_` either.
    const auto refuse = [&](std::string why) {
        read.bytes.clear();
        read.error = member + ": " + std::move(why);
        return read;
    };
    zip_stat_t stat;
    zip_stat_init(&stat);
    // libzip flags in `valid` which fields it filled in; the limits below need both sizes.
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
        return refuse("the archive does not say its size");
    }
    // Why a member of `size` bytes is refused; empty when it is not.
    const auto refusal = [&](std::uint64_t size) -> std::string {
        // With 40 MiB already read, a member of 30 MiB keeps to its own limit but brings the total
        // to 70 MiB, so it is refused and the message names the total's 64 MiB.
        if (size > ZipMemberMaxSize || read_ + size > ZipTotalMaxSize) {
            return "expands to " + std::to_string(size) + " bytes, more than the " +
                   Megabytes(read_ + size > ZipTotalMaxSize ? ZipTotalMaxSize : ZipMemberMaxSize) +
                   " a spreadsheet may unpack to; refused as a zip bomb";
        }
        // Dividing the size cannot overflow and needs no special case for a packed size of 0. For
        // 2 MiB, 2097152 / 100 is 20971: packed into 20000 bytes it is refused, into 21000 it
        // passes.
        if (size > ZipRatioFreeSize && size / ZipMaxRatio > stat.comp_size) {
            return "expands " + std::to_string(size) + " bytes packed into " +
                   std::to_string(stat.comp_size) + ", more than " + std::to_string(ZipMaxRatio) +
                   " to 1; refused as a zip bomb";
        }
        return {};
    };
    if (auto why = refusal(stat.size); !why.empty())
        return refuse(std::move(why));
    zip_file_t* file = zip_fopen_index(archive_, static_cast<zip_uint64_t>(index), 0);
    if (!file)
        return refuse(std::string("cannot be read: ") + zip_strerror(archive_));
    // Reserved only after the test above, so a declared size cannot ask for more than
    // ZipMemberMaxSize.
    read.bytes.reserve(static_cast<std::size_t>(stat.size));
    std::array<char, 64 * 1024> chunk;
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk.data(), chunk.size());
        if (n < 0) {
            // The text belongs to the open member and is copied before zip_fclose frees it.
            const std::string why = zip_file_strerror(file);
            zip_fclose(file);
            return refuse("cannot be read: " + why);
        }
        if (n == 0)
            break;
        read.bytes.append(chunk.data(), static_cast<std::size_t>(n));
        // What it really expands to counts, whatever the directory said.
        if (read.bytes.size() > stat.size) {
            zip_fclose(file);
            return refuse("expands past the " + std::to_string(stat.size) +
                          " bytes the archive declares; refused as a zip bomb");
        }
    }
    zip_fclose(file);
    // Counts members read to their end; reading the same one twice counts twice.
    read_ += read.bytes.size();
    return read;
}

Bytes WriteZipArchive(const std::vector<ZipMemberToWrite>& members) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* archive = buffer ? zip_open_from_source(buffer, ZIP_TRUNCATE, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (buffer)
            zip_source_free(buffer);
        return {};
    }
    // The buffer outlives the archive: its bytes are read once the archive is closed.
    zip_source_keep(buffer);
    // zip_discard gives back the archive's hold on the buffer, zip_source_free the one kept above.
    const auto fail = [&] {
        zip_discard(archive);
        zip_source_free(buffer);
        return Bytes{};
    };
    for (const auto& member : members) {
        // Only refers to the member's bytes, which are packed in zip_close and must stay in place
        // until then.
        zip_source_t* data =
            zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
        const zip_int64_t index =
            data ? zip_file_add(archive, member.name.c_str(), data, ZIP_FL_ENC_UTF_8) : -1;
        // A source that was not added still belongs to this function; once added, it goes with the
        // archive.
        if (index < 0) {
            if (data)
                zip_source_free(data);
            return fail();
        }
        const auto at = static_cast<zip_uint64_t>(index);
        // Level 9 packs tightest. The date holds the years since 1980 from bit 9, the month from
        // bit 5 and the day below, so 0, 1 and 1 give 1 January 1980.
        if (zip_set_file_compression(archive, at, member.deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE,
                                     9) != 0 ||
            zip_file_set_dostime(archive, at, 0, (0 << 9) | (1 << 5) | 1, 0) != 0 ||
            (member.unixMode != 0 &&
             zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                              member.unixMode << 16) != 0)) {
            return fail();
        }
    }
    // A failed close leaves the archive open, so it can still be discarded.
    if (zip_close(archive) != 0)
        return fail();
    Bytes bytes;
    if (zip_source_open(buffer) == 0) {
        std::array<std::uint8_t, 64 * 1024> chunk;
        for (zip_int64_t n; (n = zip_source_read(buffer, chunk.data(), chunk.size())) > 0;)
            bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return bytes;
}

}  // namespace ardevo
