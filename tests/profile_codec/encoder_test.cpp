// Encoder: byte-exact against the reference streams and a hand-written first-run save, and the pending-unlock
// count rules (only counted entries are written; no count means a null).
#include <gtest/gtest.h>

#include <string>

#include "profile/save_codec.hpp"
#include "test_support.hpp"

namespace {

using namespace qv_test;
using game::GameData;
using game::save::DecodeGameData;
using game::save::DecodeStatus;
using game::save::EncodeGameData;

void Append(Bytes& out, std::initializer_list<int> bytes) {
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
}
void AppendText(Bytes& out, const std::string& s) { out.insert(out.end(), s.begin(), s.end()); }

TEST(SaveEncoder, MatchesReferenceStreamsByteForByte) {
    EXPECT_EQ(EncodeGameData(FixtureDefault(), kFixtureLibrary), Fixture("gamedata_default.bin"));
    EXPECT_EQ(EncodeGameData(FixtureNullPending(), kFixtureLibrary), Fixture("gamedata_nullpending.bin"));
}

TEST(SaveEncoder, FirstRunRecordHasTheGameLayout) {
    GameData first;
    first.coinNo = 10;
    first.characterUnlocked[0] = true;

    Bytes want;
    // Header: record 0, root id 1, header id -1, version 1.0.
    Append(want, {0x00, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0});
    // Library 2 with the game's name (64 bytes).
    Append(want, {0x0C, 2, 0, 0, 0, 64});
    AppendText(want, "Quorvanta, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Root class 1 "GameData", 12 members.
    Append(want, {0x05, 1, 0, 0, 0, 8});
    AppendText(want, "GameData");
    Append(want, {12, 0, 0, 0});
    for (std::string name : {"coinNo", "bestScore", "characterUnlocked", "characterSelected", "isFbGet", "isIgGet",
                             "isFbGet2", "isIgGet2", "isFbGet3", "isIgGet3", "PendingUnlockNo", "PendingUnlock"}) {
        want.push_back(static_cast<std::uint8_t>(name.size()));
        AppendText(want, name);
    }
    Append(want, {0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 7});  // Primitive / PrimitiveArray
    Append(want, {8, 8, 1, 8, 1, 1, 1, 1, 1, 1, 8, 8});  // Int32 / Boolean
    Append(want, {2, 0, 0, 0});                          // library id
    // Values: coins 10, best 0, ref to array 3, selected 0, six flags, count 0, null pending.
    Append(want, {10, 0, 0, 0, 0, 0, 0, 0, 0x09, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0A});
    // Array 3: 22 Booleans, only the first set.
    Append(want, {0x0F, 3, 0, 0, 0, 22, 0, 0, 0, 0x01, 1});
    want.insert(want.end(), 21, 0);
    Append(want, {0x0B});

    Bytes got = EncodeGameData(first);
    EXPECT_EQ(got, want);
    auto back = DecodeGameData(got);
    ASSERT_EQ(back.status, DecodeStatus::Ok) << back.error;
    EXPECT_EQ(*back.data, first);
}

TEST(SaveEncoder, PendingUnlocksRoundTrip) {
    GameData d = FixtureDefault();
    d.PendingUnlockNo = 3;
    d.PendingUnlock = std::vector<std::int32_t>{0, 7, 21};
    auto back = DecodeGameData(EncodeGameData(d));
    ASSERT_EQ(back.status, DecodeStatus::Ok) << back.error;
    EXPECT_EQ(*back.data, d);
}

TEST(SaveEncoder, ZeroCountWritesNullWhateverTheArray) {
    GameData d = FixtureDefault();
    d.PendingUnlockNo = 0;  // array [5, 17] still there
    Bytes got = EncodeGameData(d, kFixtureLibrary);
    EXPECT_EQ(got, Fixture("gamedata_nullpending.bin"));
    auto back = DecodeGameData(got);
    ASSERT_EQ(back.status, DecodeStatus::Ok) << back.error;
    EXPECT_FALSE(back.data->PendingUnlock.has_value());
}

TEST(SaveEncoder, WritesOnlyTheCountedEntries) {
    GameData d = FixtureDefault();
    d.PendingUnlock = std::vector<std::int32_t>{5, 17, 9};  // count stays 2
    Bytes got = EncodeGameData(d, kFixtureLibrary);
    EXPECT_EQ(got, Fixture("gamedata_default.bin"));
    auto back = DecodeGameData(got);
    ASSERT_EQ(back.status, DecodeStatus::Ok) << back.error;
    EXPECT_EQ(back.data->PendingUnlock, (std::vector<std::int32_t>{5, 17}));
}

// The encoder writes what it is given; records the game cannot use come back Invalid, never Ok.
TEST(SaveEncoder, UnusableRecordsEncodeButDecodeInvalid) {
    struct Case {
        const char* what;
        std::function<void(GameData&)> edit;
    } cases[] = {
        {"count without array", [](GameData& d) { d.PendingUnlock.reset(); }},
        {"count beyond array", [](GameData& d) { d.PendingUnlockNo = 3; }},
    };
    for (const auto& c : cases) {
        GameData d = FixtureDefault();
        c.edit(d);
        EXPECT_TRUE(game::save::ValidateGameData(d).has_value()) << c.what;
        auto back = DecodeGameData(EncodeGameData(d));
        EXPECT_EQ(back.status, DecodeStatus::Invalid) << c.what << ": " << back.error;
    }
}

// Values the record format does not bound come back exactly as written; making them safe is the keeper's job.
TEST(SaveEncoder, UnboundedValuesRoundTripAsWritten) {
    struct Case {
        const char* what;
        std::function<void(GameData&)> edit;
    } cases[] = {
        {"count below 0, no list", [](GameData& d) { d.PendingUnlockNo = -1; d.PendingUnlock.reset(); }},
        {"selected 22", [](GameData& d) { d.characterSelected = 22; }},
        {"selected INT_MIN", [](GameData& d) { d.characterSelected = INT32_MIN; }},
        {"pending entries naming no skin", [](GameData& d) { (*d.PendingUnlock)[1] = -3; (*d.PendingUnlock)[0] = 99; }},
        {"a thousand pending entries", [](GameData& d) {
             d.PendingUnlock = std::vector<std::int32_t>(1000, 7);
             d.PendingUnlockNo = 1000; }},
    };
    for (const auto& c : cases) {
        GameData d = FixtureDefault();
        c.edit(d);
        EXPECT_FALSE(game::save::ValidateGameData(d).has_value()) << c.what;
        auto back = DecodeGameData(EncodeGameData(d));
        ASSERT_EQ(back.status, DecodeStatus::Ok) << c.what << ": " << back.error;
        EXPECT_EQ(*back.data, d) << c.what;
    }
}

}  // namespace
