/*
 * Little-endian reads and writes over byte buffers. The reader holds a position that stays within
 * its span and a failure flag that no later call resets, so a format can read a run of fields and
 * test once after the last. The writer appends at the end; its patch methods change only bytes
 * already there.
 */
#include "files/byte_coding.h"

namespace ardevo {

// The size itself is a valid target and leaves the reader at its end. A good seek does not undo an
// earlier failure.
bool ByteReader::Seek(std::size_t pos) {
    if (pos > bytes_.size()) {
        pos_ = bytes_.size();
        ok_ = false;
        return false;
    }
    pos_ = pos;
    return true;
}

std::uint8_t ByteReader::GetU8() {
    if (pos_ >= bytes_.size()) {
        ok_ = false;
        return 0;
    }
    return bytes_[pos_++];
}

std::int16_t ByteReader::GetI16() {
    if (remaining() < 2) {
        // A lone last byte is skipped, so the next read cannot take it for a field of its own.
        pos_ = bytes_.size();
        ok_ = false;
        return 0;
    }
    const auto lo = bytes_[pos_];
    const auto hi = bytes_[pos_ + 1];
    pos_ += 2;
    // The low byte comes first: 0x34 0x12 gives 0x1234, and 0xFF 0xFF gives -1.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

Bytes ByteReader::GetBytes(std::size_t count) {
    const std::size_t n = count <= remaining() ? count : remaining();
    Bytes out(bytes_.begin() + static_cast<std::ptrdiff_t>(pos_),
              bytes_.begin() + static_cast<std::ptrdiff_t>(pos_ + n));
    pos_ += n;
    if (n < count)
        ok_ = false;
    return out;
}

std::string ByteReader::GetCString() {
    return GetCString(bytes_.size());
}

std::string ByteReader::GetCString(std::size_t limit) {
    std::string out;
    while (pos_ < bytes_.size()) {
        const auto c = bytes_[pos_++];
        if (c == 0)
            return out;
        // Tested after the zero, so a text of exactly `limit` bytes passes. On failure the byte
        // over the limit is already consumed.
        if (out.size() == limit) {
            ok_ = false;
            return out;
        }
        out.push_back(static_cast<char>(c));
    }
    ok_ = false;
    return out;
}

void ByteWriter::PutI16(std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    bytes_.push_back(static_cast<std::uint8_t>(u & 0xFF));
    bytes_.push_back(static_cast<std::uint8_t>(u >> 8));
}

void ByteWriter::PutCString(std::string_view text) {
    PutBytes(AsBytes(text));
    PutU8(0);
}

void ByteWriter::PatchI16(std::size_t pos, std::int16_t v) {
    const auto u = static_cast<std::uint16_t>(v);
    // at() throws beyond the written bytes, so a patch cannot lengthen the buffer.
    bytes_.at(pos) = static_cast<std::uint8_t>(u & 0xFF);
    bytes_.at(pos + 1) = static_cast<std::uint8_t>(u >> 8);
}

void ByteWriter::PatchBytes(std::size_t pos, ByteSpan v) {
    for (std::size_t i = 0; i < v.size(); ++i)
        bytes_.at(pos + i) = v[i];
}

void ByteWriter::PadTo(std::size_t pos) {
    if (bytes_.size() < pos)
        bytes_.resize(pos, 0);
}

}  // namespace ardevo
