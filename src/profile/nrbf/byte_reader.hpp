// Bounds-checked little-endian cursor over a byte span: every read either succeeds or throws DecodeError, so the
// stream decoder never reads past the input. Also reads the stream's length-prefixed UTF-8 strings.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>

namespace game::save::nrbf {

// Thrown inside the decoder for any non-conformant byte; caught at nrbf::Decode.
struct DecodeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Decodes one UTF-8 sequence at s[0..n); returns its length (0 if invalid: overlong, surrogate, > U+10FFFF,
// truncated) and stores the code point.
inline std::size_t DecodeUtf8(const std::uint8_t* s, std::size_t n, char32_t& cp) {
    if (n == 0) return 0;
    std::uint8_t b = s[0];
    std::size_t len;
    char32_t min;
    if (b < 0x80) { cp = b; return 1; }
    if ((b & 0xE0) == 0xC0) { len = 2; cp = b & 0x1F; min = 0x80; }
    else if ((b & 0xF0) == 0xE0) { len = 3; cp = b & 0x0F; min = 0x800; }
    else if ((b & 0xF8) == 0xF0) { len = 4; cp = b & 0x07; min = 0x10000; }
    else return 0;
    if (n < len) return 0;
    for (std::size_t i = 1; i < len; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[i] & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

inline bool IsValidUtf8(const std::uint8_t* s, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        if (s[i] < 0x80) { ++i; continue; }
        char32_t cp;
        std::size_t len = DecodeUtf8(s + i, n - i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : data_(bytes) {}

    std::size_t Offset() const { return pos_; }
    std::size_t Remaining() const { return data_.size() - pos_; }
    std::span<const std::uint8_t> Rest() const { return data_.subspan(pos_); }

    // Throws unless `n` more bytes are there.
    void Need(std::size_t n, const char* what) const {
        if (n > Remaining()) throw DecodeError(std::string("truncated ") + what);
    }

    const std::uint8_t* Take(std::size_t n, const char* what) {
        Need(n, what);
        const std::uint8_t* p = data_.data() + pos_;
        pos_ += n;
        return p;
    }

    std::uint8_t U8(const char* what) { return *Take(1, what); }
    std::uint16_t U16(const char* what) { return static_cast<std::uint16_t>(Le(Take(2, what), 2)); }
    std::uint32_t U32(const char* what) { return static_cast<std::uint32_t>(Le(Take(4, what), 4)); }
    std::int32_t I32(const char* what) { return static_cast<std::int32_t>(U32(what)); }
    std::uint64_t U64(const char* what) { return Le(Take(8, what), 8); }

    // A 7-bit-per-byte length of at most five bytes, then that many bytes of UTF-8.
    std::string String(const char* what) {
        std::uint32_t len = 0;
        for (int i = 0;; ++i) {
            std::uint8_t b = U8(what);
            if (i == 4) {
                if (b > 0x07) throw DecodeError(std::string("bad string length in ") + what);
                len |= static_cast<std::uint32_t>(b) << 28;
                break;
            }
            len |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
        }
        if (len > Remaining()) throw DecodeError(std::string("string length beyond the input in ") + what);
        const std::uint8_t* p = Take(len, what);
        if (!IsValidUtf8(p, len)) throw DecodeError(std::string("string is not UTF-8 in ") + what);
        return std::string(reinterpret_cast<const char*>(p), len);
    }

private:
    static std::uint64_t Le(const std::uint8_t* p, int n) {
        std::uint64_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | p[i];
        return v;
    }

    std::span<const std::uint8_t> data_;
    std::size_t pos_ = 0;
};

}  // namespace game::save::nrbf
