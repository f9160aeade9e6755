#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ardevo {

using Bytes = std::vector<std::uint8_t>;
using ByteSpan = std::span<const std::uint8_t>;

// Little-endian reads over a byte span that can never run past its end. A read that does
// not fit leaves the reader failed and returns zero or empty, like a stream at its end;
// every format checks `ok()` where a short read matters.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes, std::size_t pos = 0) : bytes_(bytes), pos_(pos) {
        if (pos_ > bytes_.size()) {
            pos_ = bytes_.size();
            ok_ = false;
        }
    }

    bool ok() const { return ok_; }
    std::size_t pos() const { return pos_; }
    std::size_t size() const { return bytes_.size(); }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    bool AtEnd() const { return pos_ == bytes_.size(); }

    // Moves to an absolute position; past the end fails the reader.
    bool Seek(std::size_t pos);

    std::uint8_t GetU8();
    std::int8_t GetI8() { return static_cast<std::int8_t>(GetU8()); }
    std::int16_t GetI16();
    std::uint16_t GetU16() { return static_cast<std::uint16_t>(GetI16()); }
    // Exactly `count` bytes, or fails and returns what there was.
    Bytes GetBytes(std::size_t count);
    // The bytes up to the next zero byte, which is consumed and not kept. Without a zero
    // before the end, the reader fails and returns the bytes that were there.
    std::string GetCString();
    // As GetCString, but fails when more than `limit` bytes come before the zero.
    std::string GetCString(std::size_t limit);

private:
    ByteSpan bytes_;
    std::size_t pos_ = 0;
    bool ok_ = true;
};

class ByteWriter {
public:
    void PutU8(std::uint8_t v) { bytes_.push_back(v); }
    void PutI8(std::int8_t v) { PutU8(static_cast<std::uint8_t>(v)); }
    void PutI16(std::int16_t v);
    void PutU16(std::uint16_t v) { PutI16(static_cast<std::int16_t>(v)); }
    void PutBytes(ByteSpan v) { bytes_.insert(bytes_.end(), v.begin(), v.end()); }
    // The text's bytes and a zero byte.
    void PutCString(std::string_view text);
    // Overwrites two bytes already written.
    void PatchI16(std::size_t pos, std::int16_t v);
    void PatchU8(std::size_t pos, std::uint8_t v) { bytes_.at(pos) = v; }
    void PatchBytes(std::size_t pos, ByteSpan v);
    // Pads with zero bytes up to `pos`.
    void PadTo(std::size_t pos);

    std::size_t size() const { return bytes_.size(); }
    const Bytes& bytes() const { return bytes_; }
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

inline ByteSpan AsBytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace ardevo
