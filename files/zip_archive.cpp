#include "files/zip_archive.h"

#include <zip.h>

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
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive =
        source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        if (source)
            zip_source_free(source);
        opened.error = "not a zip archive, as an .ods or .xlsx file is";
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
    zip_discard(archive_);
}

ZipMemberRead ZipArchive::Read(std::string_view name) {
    ZipMemberRead read;
    const std::string member(name);
    const zip_int64_t index = zip_name_locate(archive_, member.c_str(), 0);
    if (index < 0)
        return read;
    read.found = true;
    const auto refuse = [&](std::string why) {
        read.bytes.clear();
        read.error = member + ": " + std::move(why);
        return read;
    };
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archive_, static_cast<zip_uint64_t>(index), 0, &stat) != 0 ||
        !(stat.valid & ZIP_STAT_SIZE) || !(stat.valid & ZIP_STAT_COMP_SIZE)) {
        return refuse("the archive does not say its size");
    }
    // Why a member of `size` bytes is refused; empty when it is not.
    const auto refusal = [&](std::uint64_t size) -> std::string {
        if (size > ZipMemberMaxSize || read_ + size > ZipTotalMaxSize) {
            return "expands to " + std::to_string(size) + " bytes, more than the " +
                   Megabytes(read_ + size > ZipTotalMaxSize ? ZipTotalMaxSize : ZipMemberMaxSize) +
                   " a spreadsheet may unpack to; refused as a zip bomb";
        }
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
    read.bytes.reserve(static_cast<std::size_t>(stat.size));
    std::array<char, 64 * 1024> chunk;
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk.data(), chunk.size());
        if (n < 0) {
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
    read_ += read.bytes.size();
    return read;
}

}  // namespace ardevo
