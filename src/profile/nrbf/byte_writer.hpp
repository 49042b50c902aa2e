// Little-endian byte sink for writing binary-formatter streams: fixed-size integers and length-prefixed strings,
// plus the handful of record headers the profile encoder (and tests that build streams by hand) need.
#pragma once
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "profile/nrbf/format.hpp"

namespace game::save::nrbf {

class ByteWriter {
public:
    std::vector<std::uint8_t>& Bytes() { return out_; }
    std::vector<std::uint8_t> Take() { return std::move(out_); }
    void Reserve(std::size_t n) { out_.reserve(n); }

    ByteWriter& U8(std::uint8_t v) { out_.push_back(v); return *this; }
    ByteWriter& Record(RecordType t) { return U8(static_cast<std::uint8_t>(t)); }
    ByteWriter& Type(BinaryType t) { return U8(static_cast<std::uint8_t>(t)); }
    ByteWriter& Type(PrimitiveType t) { return U8(static_cast<std::uint8_t>(t)); }
    ByteWriter& Bool(bool v) { return U8(v ? 1 : 0); }
    ByteWriter& U32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    ByteWriter& I32(std::int32_t v) { return U32(static_cast<std::uint32_t>(v)); }
    ByteWriter& U64(std::uint64_t v) {
        for (int i = 0; i < 8; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // Length as 7-bit groups, low group first, high bit = more to come; then the UTF-8 bytes as given.
    ByteWriter& String(std::string_view s) {
        std::uint32_t len = static_cast<std::uint32_t>(s.size());
        do {
            std::uint8_t b = len & 0x7F;
            len >>= 7;
            out_.push_back(len ? static_cast<std::uint8_t>(b | 0x80) : b);
        } while (len);
        out_.insert(out_.end(), s.begin(), s.end());
        return *this;
    }

    // SerializationHeader record.
    ByteWriter& Header(std::int32_t rootId, std::int32_t headerId = -1) {
        return Record(RecordType::SerializedStreamHeader).I32(rootId).I32(headerId).I32(1).I32(0);
    }
    ByteWriter& Library(std::int32_t id, std::string_view name) {
        return Record(RecordType::BinaryLibrary).I32(id).String(name);
    }
    ByteWriter& Reference(std::int32_t id) { return Record(RecordType::MemberReference).I32(id); }
    ByteWriter& Null() { return Record(RecordType::ObjectNull); }
    ByteWriter& End() { return Record(RecordType::MessageEnd); }

private:
    std::vector<std::uint8_t> out_;
};

}  // namespace game::save::nrbf
