// Helpers for the profile codec tests: the reference fixture folder, the README's profile values, and a builder
// for hand-made GameData streams (members in any order, form or type) used by the hostile-input tables.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "profile/game_data.hpp"
#include "profile/nrbf/byte_writer.hpp"

namespace qv_test {

using Bytes = std::vector<std::uint8_t>;
using game::save::nrbf::BinaryType;
using game::save::nrbf::ByteWriter;
using game::save::nrbf::PrimitiveType;
using game::save::nrbf::RecordType;

inline constexpr const char* kFixtureLibrary = "GameLib, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// The reference streams kept with the tests (tests/fixtures/nrbf); the build passes the folder in.
inline std::filesystem::path FixtureDir() { return QV_FIXTURE_DIR; }

inline Bytes ReadBytes(const std::filesystem::path& p) {
    std::ifstream f(p, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

// Every reference stream (README excluded), in a stable order.
inline std::vector<std::filesystem::path> FixtureFiles() {
    std::vector<std::filesystem::path> out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(FixtureDir()))
        if (e.is_regular_file() && e.path().extension() != ".md") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The reference stream with this file name, wherever it sits in the fixture folder (empty if none).
inline Bytes Fixture(const std::string& fileName) {
    for (const auto& p : FixtureFiles())
        if (p.filename() == fileName) return ReadBytes(p);
    return {};
}

// The values of gamedata_default.bin (README of the fixture folder).
inline game::GameData FixtureDefault() {
    game::GameData d;
    d.coinNo = 1234;
    d.bestScore = 98765;
    for (int i : {0, 1, 3, 6, 11, 16, 21}) d.characterUnlocked[i] = true;
    d.characterSelected = 3;
    d.isFbGet = true;
    d.isFbGet2 = true;
    d.isIgGet3 = true;
    d.PendingUnlockNo = 2;
    d.PendingUnlock = std::vector<std::int32_t>{5, 17};
    return d;
}

inline game::GameData FixtureNullPending() {
    game::GameData d = FixtureDefault();
    d.PendingUnlockNo = 0;
    d.PendingUnlock.reset();
    return d;
}

// One member of a hand-built class record: its declaration and how its value is written.
struct Member {
    std::string name;
    BinaryType type = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // detail for Primitive / PrimitiveArray
    std::function<void(ByteWriter&)> value;
};

inline Member IntMember(std::string name, std::int32_t v) {
    return {std::move(name), BinaryType::Primitive, PrimitiveType::Int32, [v](ByteWriter& w) { w.I32(v); }};
}
inline Member BoolMember(std::string name, bool v) {
    return {std::move(name), BinaryType::Primitive, PrimitiveType::Boolean, [v](ByteWriter& w) { w.Bool(v); }};
}
inline Member RefMember(std::string name, PrimitiveType element, std::int32_t id) {
    return {std::move(name), BinaryType::PrimitiveArray, element, [id](ByteWriter& w) { w.Reference(id); }};
}
inline Member NullMember(std::string name, PrimitiveType element) {
    return {std::move(name), BinaryType::PrimitiveArray, element, [](ByteWriter& w) { w.Null(); }};
}

inline void BoolArray(ByteWriter& w, std::int32_t id, const std::vector<bool>& v) {
    w.Record(RecordType::ArraySinglePrimitive).I32(id).I32(static_cast<std::int32_t>(v.size()));
    w.Type(PrimitiveType::Boolean);
    for (bool b : v) w.Bool(b);
}
inline void IntArray(ByteWriter& w, std::int32_t id, const std::vector<std::int32_t>& v) {
    w.Record(RecordType::ArraySinglePrimitive).I32(id).I32(static_cast<std::int32_t>(v.size()));
    w.Type(PrimitiveType::Int32);
    for (std::int32_t x : v) w.I32(x);
}

// The twelve members as the game writes them for `d` (arrays by reference to ids 3 and 4).
inline std::vector<Member> GameMembers(const game::GameData& d) {
    std::vector<Member> m = {IntMember("coinNo", d.coinNo),
                             IntMember("bestScore", d.bestScore),
                             RefMember("characterUnlocked", PrimitiveType::Boolean, 3),
                             IntMember("characterSelected", d.characterSelected),
                             BoolMember("isFbGet", d.isFbGet),
                             BoolMember("isIgGet", d.isIgGet),
                             BoolMember("isFbGet2", d.isFbGet2),
                             BoolMember("isIgGet2", d.isIgGet2),
                             BoolMember("isFbGet3", d.isFbGet3),
                             BoolMember("isIgGet3", d.isIgGet3),
                             IntMember("PendingUnlockNo", d.PendingUnlockNo),
                             d.PendingUnlock ? RefMember("PendingUnlock", PrimitiveType::Int32, 4)
                                             : NullMember("PendingUnlock", PrimitiveType::Int32)};
    return m;
}

inline std::vector<bool> Flags(const game::GameData& d) {
    return std::vector<bool>(d.characterUnlocked.begin(), d.characterUnlocked.end());
}

// The arrays GameMembers refers to.
inline std::function<void(ByteWriter&)> GameArrays(const game::GameData& d) {
    return [d](ByteWriter& w) {
        BoolArray(w, 3, Flags(d));
        if (d.PendingUnlock) IntArray(w, 4, *d.PendingUnlock);
    };
}

struct StreamLayout {
    std::string className = "GameData";
    bool typed = true;  // ClassWithMembersAndTypes, else ClassWithMembers (values then carry their own records)
    std::vector<Member> members;
    std::function<void(ByteWriter&)> after;  // records after the root (the arrays)
};

// header, library 2, root class 1, member values, `after`, message end.
inline Bytes BuildStream(const StreamLayout& s) {
    ByteWriter w;
    w.Header(1).Library(2, kFixtureLibrary);
    w.Record(s.typed ? RecordType::ClassWithMembersAndTypes : RecordType::ClassWithMembers);
    w.I32(1).String(s.className).I32(static_cast<std::int32_t>(s.members.size()));
    for (const auto& m : s.members) w.String(m.name);
    if (s.typed) {
        for (const auto& m : s.members) w.Type(m.type);
        for (const auto& m : s.members) {
            if (m.type == BinaryType::Primitive || m.type == BinaryType::PrimitiveArray) w.Type(m.primitive);
        }
    }
    w.I32(2);
    for (const auto& m : s.members) m.value(w);
    if (s.after) s.after(w);
    w.End();
    return w.Take();
}

inline StreamLayout GameLayout(const game::GameData& d) { return {"GameData", true, GameMembers(d), GameArrays(d)}; }

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Header naming root `root`, then `body` verbatim, then a message end.
inline Bytes Stream(std::int32_t root, const Bytes& body) {
    ByteWriter w;
    w.Header(root);
    Bytes out = w.Take();
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(static_cast<std::uint8_t>(RecordType::MessageEnd));
    return out;
}

}  // namespace qv_test
