// Decoder, profile level: every reference stream, the record's acceptance rules (by name, any class form, extra
// members and longer arrays fine), the Invalid cases, and hostile or truncated bytes (never Ok, never a crash).
#include <gtest/gtest.h>

#include <algorithm>

#include "profile/nrbf/decoder.hpp"
#include "profile/save_codec.hpp"
#include "test_support.hpp"

namespace {

using namespace qv_test;
using game::GameData;
using game::save::DecodeGameData;
using game::save::DecodeStatus;
using game::save::EncodeGameData;

// The file name picks the expectation. The two profile streams must give their exact records;
// every other reference stream must be refused as NotGameData, with a reason and no data. A new
// file in the folder therefore falls into the last branch unless a name check is added for it
// here.
TEST(SaveDecoder, EveryFixtureDecodes) {
    const auto files = FixtureFiles();
    // With an empty or wrong folder the loop would run zero times and the test would pass, so the
    // number of files is checked first.
    EXPECT_GE(files.size(), 10u) << "fixture folder " << FixtureDir();
    for (const auto& path : files) {
        const std::string name = path.filename().string();
        auto r = DecodeGameData(ReadBytes(path));
        SCOPED_TRACE(name + ": " + r.error);
        if (name == "gamedata_default.bin") {
            // ASSERT leaves the test on failure, so the next line never dereferences an empty
            // optional.
            ASSERT_EQ(r.status, DecodeStatus::Ok);
            EXPECT_EQ(*r.data, FixtureDefault());
        } else if (name == "gamedata_nullpending.bin") {
            ASSERT_EQ(r.status, DecodeStatus::Ok);
            EXPECT_EQ(*r.data, FixtureNullPending());
        } else {
            EXPECT_EQ(r.status, DecodeStatus::NotGameData);
            EXPECT_FALSE(r.data.has_value());
            EXPECT_FALSE(r.error.empty());
        }
    }
}

TEST(SaveDecoder, StrayBytesAfterMessageEndAreIgnored) {
    // The tail contains 0x0B, the code of the message end record, so reading has to stop at the
    // first end record rather than search for the last one.
    Bytes b = Concat({Fixture("gamedata_default.bin"), Bytes{0xDE, 0xAD, 0x00, 0x0B, 0xFF}});
    auto r = DecodeGameData(b);
    ASSERT_EQ(r.status, DecodeStatus::Ok) << r.error;
    EXPECT_EQ(*r.data, FixtureDefault());
}

// Streams another writer could produce for the same record: all must read as FixtureDefault (or as noted).
TEST(SaveDecoder, AcceptsOtherConformantLayouts) {
    const GameData want = FixtureDefault();
    struct Case {
        const char* what;
        StreamLayout layout;
        GameData expect;
    };
    std::vector<Case> cases;

    StreamLayout reversed = GameLayout(want);
    // Reversal proves that members are matched by name. The extra one lands after PendingUnlock,
    // PendingUnlockNo and isIgGet3, in the middle of the known members, so its value must be read
    // in full for the next one to start at the right byte. Its id 9 stays clear of the root (1)
    // and the arrays (3 and 4).
    std::reverse(reversed.members.begin(), reversed.members.end());
    reversed.members.insert(reversed.members.begin() + 3,
                            Member{"skinColour", BinaryType::String, PrimitiveType::None,
                                   [](ByteWriter& w) { w.Record(RecordType::BinaryObjectString).I32(9).String("red"); }});
    cases.push_back({"members reordered, extra member", reversed, want});

    // No member types: every value carries its own record.
    StreamLayout untyped = GameLayout(want);
    untyped.typed = false;
    for (auto& m : untyped.members) {
        // Members that are not primitive already write a record of their own, such as a reference,
        // and need no wrapper.
        if (m.type != BinaryType::Primitive) continue;
        // The old writer is copied out and captured by value, because m.value is about to be
        // replaced; calling m.value from inside the new lambda would make it call itself.
        auto inner = m.value;
        PrimitiveType p = m.primitive;
        m.value = [inner, p](ByteWriter& w) {
            w.Record(RecordType::MemberPrimitiveTyped).Type(p);
            inner(w);
        };
    }
    cases.push_back({"class without member types", untyped, want});

    // Arrays written inline as the member values instead of by reference, flags as a BinaryArray.
    StreamLayout inlined = GameLayout(want);
    inlined.members[2].value = [&want](ByteWriter& w) {
        // The fields are id 3, array kind 0 (single), rank 1, length 22 and the element type. The
        // result must equal that of the compact primitive array record.
        w.Record(RecordType::BinaryArray).I32(3).U8(0).I32(1).I32(22).Type(BinaryType::Primitive);
        w.Type(PrimitiveType::Boolean);
        for (bool b : want.characterUnlocked) w.Bool(b);
    };
    inlined.members[11].value = [](ByteWriter& w) { IntArray(w, 4, {5, 17}); };
    // The arrays now sit inside the class, so nothing may follow it: writing ids 3 and 4 a second
    // time would make the stream Malformed.
    inlined.after = nullptr;
    cases.push_back({"arrays inline", inlined, want});

    StreamLayout longer = GameLayout(want);
    longer.after = [&want](ByteWriter& w) {
        // 22 flags plus 3 give 25, of which the first 22 are kept; of the four pending entries the
        // count of 2 keeps [5, 17]. The result is therefore the unchanged record.
        auto flags = Flags(want);
        flags.insert(flags.end(), {true, true, true});
        BoolArray(w, 3, flags);
        IntArray(w, 4, {5, 17, 99, -4});  // uncounted entries need not be characters
    };
    cases.push_back({"more flags and pending entries than counted", longer, want});

    GameData zero = want;
    zero.PendingUnlockNo = 0;
    StreamLayout zeroSpec = GameLayout(zero);  // still refers to the [5, 17] array
    GameData zeroWant = zero;
    // A count of 0 wins over the array: the decoded record has no list at all, not an empty one,
    // and this matches the null the encoder writes for a count of 0.
    zeroWant.PendingUnlock.reset();
    cases.push_back({"count 0 with an array", zeroSpec, zeroWant});

    // No member types and the values written bare, as the record layout gives their types.
    StreamLayout bare = GameLayout(want);
    // Unlike the earlier untyped case, the values carry no record of their own, so nothing in the
    // stream tells their types. Both forms have to be accepted.
    bare.typed = false;
    cases.push_back({"class without member types, values bare", bare, want});

    // Object graphs may be cyclic: a member the game does not know refers to a ring of objects.
    StreamLayout ring = GameLayout(want);
    ring.members.push_back(Member{"friends", BinaryType::Object, PrimitiveType::None,
                                  [](ByteWriter& w) { w.Reference(9); }});
    ring.after = [&want](ByteWriter& w) {
        // Setting after replaces the default writer, so the two game arrays must be written here
        // as well or the references to 3 and 4 would name nothing.
        GameArrays(want)(w);
        w.Record(RecordType::ArraySingleObject).I32(9).I32(3);
        // Object 9 holds the root, itself and 10, and 10 points back to 9. Code that followed
        // references without remembering where it had been would never finish on this graph.
        w.Reference(1).Reference(9).Reference(10);
        w.Record(RecordType::ArraySingleObject).I32(10).I32(1).Reference(9);
    };
    cases.push_back({"cycles among members the game does not know", ring, want});

    GameData negative = want;
    // A negative count is kept as it is, not clamped to 0. It is acceptable here because there is
    // no list for it to disagree with.
    negative.PendingUnlockNo = -3;
    negative.PendingUnlock.reset();
    cases.push_back({"count below 0 without a list", GameLayout(negative), negative});

    StreamLayout early = GameLayout(want);  // arrays before the root: backward references
    // Built alone, this stream has references to 3 and 4 that nothing resolves. It only supplies
    // the part from the class record onwards for the splice below.
    early.after = nullptr;
    for (const auto& c : cases) {
        // The streams are built only here, and some writers hold want by reference, so want must
        // outlive the list of cases.
        auto r = DecodeGameData(BuildStream(c.layout));
        ASSERT_EQ(r.status, DecodeStatus::Ok) << c.what << ": " << r.error;
        EXPECT_EQ(*r.data, c.expect) << c.what;
    }

    ByteWriter w;
    // This prefix must match the one BuildStream writes byte for byte, since the splice drops
    // BuildStream's copy and keeps this one.
    w.Header(1).Library(2, kFixtureLibrary);
    GameArrays(want)(w);
    Bytes arraysFirst = w.Take();
    Bytes normal = BuildStream(early);
    // Splice: header+library, the arrays, then the root class record onwards.
    std::size_t headerAndLibrary = 17 + 5 + 1 + std::string(kFixtureLibrary).size();
    // The cut skips the 17-byte header, 5 bytes of library record type and id, 1 length byte and
    // the name. One length byte covers names up to 127 bytes; a longer fixture name would need a
    // wider prefix and move the cut.
    Bytes spliced(arraysFirst);
    spliced.insert(spliced.end(), normal.begin() + static_cast<std::ptrdiff_t>(headerAndLibrary), normal.end());
    auto r = DecodeGameData(spliced);
    ASSERT_EQ(r.status, DecodeStatus::Ok) << "arrays before root: " << r.error;
    EXPECT_EQ(*r.data, want);
}

// These streams are well formed, so they must get past the format checks and fail on the record's
// own rules: Invalid, not Malformed. Each case starts from a fresh accepted layout and changes one
// thing, which ties the failure to that change.
TEST(SaveDecoder, RecordsTheGameCannotUseAreInvalid) {
    const GameData base = FixtureDefault();
    struct Case {
        const char* what;
        std::function<void(StreamLayout&)> edit;
    } cases[] = {
        {"21 flags", [&](StreamLayout& s) { s.after = [&](ByteWriter& w) { auto f = Flags(base); f.pop_back();
                                                                          // Dropping one flag leaves 21, one short of the
                                                                          // required 22. Extra flags are accepted elsewhere,
                                                                          // so the length rule is a minimum.
                                                                          BoolArray(w, 3, f); IntArray(w, 4, {5, 17}); }; }},
        {"count with null array", [](StreamLayout& s) { s.members[11] = NullMember("PendingUnlock", PrimitiveType::Int32); }},
        {"count beyond array", [](StreamLayout& s) { s.members[10] = IntMember("PendingUnlockNo", 3); }},
        {"member missing", [](StreamLayout& s) { s.members.erase(s.members.begin() + 9); }},
        {"member twice", [](StreamLayout& s) { s.members.push_back(IntMember("coinNo", 5)); }},
        {"coins as Int64", [](StreamLayout& s) {
             // The value 7 would fit an Int32, but the declared type has to match exactly; there
             // is no narrowing.
             s.members[0] = {"coinNo", BinaryType::Primitive, PrimitiveType::Int64, [](ByteWriter& w) { w.U64(7); }}; }},
        {"flag as Byte", [](StreamLayout& s) {
             s.members[4] = {"isFbGet", BinaryType::Primitive, PrimitiveType::Byte, [](ByteWriter& w) { w.U8(1); }}; }},
        {"flags null", [](StreamLayout& s) { s.members[2] = NullMember("characterUnlocked", PrimitiveType::Boolean); }},
        {"flags array with lower bound 1", [&](StreamLayout& s) { s.after = [&](ByteWriter& w) {
             // Kind 3 is a single array with a lower bound, written after the length. There are 22
             // flags, the right number, but they are indexed from 1, so the array is not the
             // zero-based vector the record needs.
             w.Record(RecordType::BinaryArray).I32(3).U8(3).I32(1).I32(22).I32(1).Type(BinaryType::Primitive);
             w.Type(PrimitiveType::Boolean);
             for (bool b : base.characterUnlocked) w.Bool(b);
             IntArray(w, 4, {5, 17}); }; }},
    };
    for (const auto& c : cases) {
        StreamLayout layout = GameLayout(base);
        c.edit(layout);
        auto r = DecodeGameData(BuildStream(layout));
        EXPECT_EQ(r.status, DecodeStatus::Invalid) << c.what << ": " << r.error;
        EXPECT_FALSE(r.data.has_value()) << c.what;
    }
}

TEST(SaveDecoder, RootsThatAreNotTheProfile) {
    StreamLayout other = GameLayout(FixtureDefault());
    // The class name must match exactly: neither a namespace in front nor a change of case is
    // accepted.
    other.className = "Quorvanta.GameData";
    EXPECT_EQ(DecodeGameData(BuildStream(other)).status, DecodeStatus::NotGameData);
    other.className = "gamedata";
    EXPECT_EQ(DecodeGameData(BuildStream(other)).status, DecodeStatus::NotGameData);

    // A serialised null: the root id names nothing and the top-level value is a null record.
    Bytes nullRoot = Stream(1, {0x0A});
    auto r = DecodeGameData(nullRoot);
    EXPECT_EQ(r.status, DecodeStatus::NotGameData) << r.error;

    // The root is found and is a valid object, but it is a string, so the answer is NotGameData
    // rather than Malformed.
    Bytes stringRoot = Stream(1, Concat({{0x06, 1, 0, 0, 0, 2, 'h', 'i'}}));
    EXPECT_EQ(DecodeGameData(stringRoot).status, DecodeStatus::NotGameData);
}

// Each stream breaks the format; all must be Malformed with a reason.
TEST(SaveDecoder, HostileStreamsAreMalformed) {
    const GameData base = FixtureDefault();
    const Bytes good = EncodeGameData(base);
    // Overwrites bytes in a copy and keeps the length, so the offset plus the patch must stay
    // inside the stream.
    auto patched = [&](std::size_t at, std::initializer_list<std::uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
        return b;
    };
    // The root still refers to ids 3 and 4, so the writer passed in decides whether those
    // references resolve, and to what.
    auto gameWithArrays = [&](std::function<void(ByteWriter&)> arrays) {
        StreamLayout s = GameLayout(base);
        s.after = std::move(arrays);
        return BuildStream(s);
    };
    // Offset of the class record: 17 header bytes, then 6 for the library's type, id and length
    // prefix, then the name. A 64-byte name gives 87. The object id follows at +1 and the class
    // name's length prefix at +5.
    const std::size_t classAt = 17 + 6 + std::string(game::save::kLibraryName).size();
    // The pending array takes 18 bytes: type 1, id 4, length 4, element type 1 and two Int32
    // values. With the message end that is 19 from the end of the stream. Its length is at +5 and
    // its element type at +9.
    const std::size_t lastArray = good.size() - 1 - (9 + 2 * 4) - 1;  // the pending array record

    // The member type patch skips 9 bytes of class name with its prefix, 4 of member count and 135
    // of member names (123 letters and digits plus 12 prefixes). Any change to the names or to the
    // base record's pending entries moves these offsets.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"no header", Bytes(good.begin() + 17, good.end())},
        {"version 2.0", patched(9, {2})},
        {"unknown record type 0x63", patched(classAt, {0x63})},
        {"unused record type 19", patched(classAt, {19})},
        {"second header", patched(classAt, {0x00})},
        {"no message end", Bytes(good.begin(), good.end() - 1)},
        {"reference to missing id", gameWithArrays([&](ByteWriter& w) { BoolArray(w, 3, Flags(base)); })},
        {"duplicate id", gameWithArrays([&](ByteWriter& w) { BoolArray(w, 3, Flags(base)); IntArray(w, 3, {5, 17}); })},
        {"array id clashes with root", gameWithArrays([&](ByteWriter& w) { BoolArray(w, 3, Flags(base)); IntArray(w, 1, {5}); })},
        {"object id 0", patched(classAt + 1, {0, 0, 0, 0})},
        {"library not declared", patched(17 + 1, {9})},
        {"huge array length", patched(lastArray + 5, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"negative array length", patched(lastArray + 5, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"huge string length", patched(classAt + 5, {0xFF})},
        {"bad element type", patched(lastArray + 9, {18})},
        {"bad member type", patched(classAt + 5 + 9 + 4 + 135, {9})},
        {"reference at top level", Stream(1, {0x09, 1, 0, 0, 0})},
        {"null run at top level", Stream(1, {0x0D, 2})},
        {"Boolean array member refers to an Int32 array", gameWithArrays([&](ByteWriter& w) {
             // The length is right at 22 and only the element type is wrong. The class record
             // itself declares a Boolean array, so the stream contradicts itself and is Malformed;
             // a wrong type that is declared consistently is Invalid instead.
             IntArray(w, 3, std::vector<std::int32_t>(22, 1)); IntArray(w, 4, {5, 17}); })},
        {"Int32 array member holds a Boolean array inline", [&] {
             StreamLayout s = GameLayout(base);
             s.members[11].value = [&](ByteWriter& w) { BoolArray(w, 4, {true, false}); };
             // Id 4 is already used inline, so only array 3 follows; a second array 4 would fail
             // as a duplicate id and hide the type mismatch.
             s.after = [&](ByteWriter& w) { BoolArray(w, 3, Flags(base)); };
             return BuildStream(s); }()},
        {"Int32 array member refers to a string", gameWithArrays([&](ByteWriter& w) {
             BoolArray(w, 3, Flags(base)); w.Record(RecordType::BinaryObjectString).I32(4).String("5,17"); })},
        {"root id names nothing", Stream(7, {0x06, 1, 0, 0, 0, 0})},
        {"string length over 5 bytes", Stream(1, {0x06, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00})},
        {"string length fifth byte too big", Stream(1, {0x06, 1, 0, 0, 0, 0x80, 0x80, 0x80, 0x80, 0x08})},
        {"string not UTF-8", Stream(1, {0x06, 1, 0, 0, 0, 2, 0xC0, 0x80})},
    };
    for (const auto& c : cases) {
        auto r = DecodeGameData(c.bytes);
        EXPECT_EQ(r.status, DecodeStatus::Malformed) << c.what << ": " << r.error;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

// Every proper prefix of a valid stream lacks its message end: Malformed, whatever the cut, for every fixture.
TEST(SaveDecoder, TruncatedAtEveryOffsetIsMalformed) {
    for (const auto& path : FixtureFiles()) {
        Bytes full = ReadBytes(path);
        // Some reference streams carry stray bytes after their end; cut inside the stream proper only.
        std::size_t end = game::save::nrbf::Decode(full).consumed;
        // An end of 0 would skip the loop and test nothing.
        ASSERT_GT(end, 0u) << path;
        // The range starts with the empty input and stops one byte short of the complete stream.
        // Malformed is expected even for streams whose root is not the profile, so the answer
        // NotGameData must wait until the whole stream has been read.
        for (std::size_t n = 0; n < end; ++n) {
            auto r = DecodeGameData(std::span(full.data(), n));
            ASSERT_EQ(r.status, DecodeStatus::Malformed) << path.filename() << " cut at " << n;
        }
    }
}

// Every byte of the profile stream replaced by a few values: no crash, and anything still Ok re-encodes to itself.
TEST(SaveDecoder, SingleByteMutationsNeverBreakTheDecoder) {
    const Bytes good = Fixture("gamedata_default.bin");
    int ok = 0, other = 0;
    for (std::size_t i = 0; i < good.size(); ++i) {
        // Several of these values double as record codes, such as 0x00 for a header and 0x0B for
        // the message end, while 0x7F and 0x80 lie on either side of the continuation bit in
        // string lengths.
        for (std::uint8_t v : {0x00, 0x01, 0x07, 0x0B, 0x7F, 0x80, 0xFF}) {
            Bytes b = good;
            b[i] = v;
            auto r = DecodeGameData(b);
            if (r.status != DecodeStatus::Ok) {
                ++other;
                EXPECT_FALSE(r.error.empty());
                continue;
            }
            ++ok;
            // Records are compared, not bytes: the mutation may have hit something the record does
            // not keep, such as the library name, and the encoder writes its own.
            auto again = DecodeGameData(EncodeGameData(*r.data));
            ASSERT_EQ(again.status, DecodeStatus::Ok) << "byte " << i << " = " << int(v);
            EXPECT_EQ(*again.data, *r.data);
        }
    }
    // Both outcomes must occur, or one branch above was never exercised. A replacement can equal
    // the byte already there, as 0x00 does at offset 0, so the unchanged stream counts among the
    // Ok ones.
    EXPECT_GT(ok, 0);
    EXPECT_GT(other, 0);
}

}  // namespace
