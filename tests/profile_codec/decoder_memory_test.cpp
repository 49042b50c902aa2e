// The stream decoder's memory on hostile streams: the peak of everything it allocates stays under 64 times the
// input or 64 MiB, whichever is less, and a stream that would need more is refused. Counts every allocation of
// this test program, so it is a program of its own.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

#include "profile/nrbf/decoder.hpp"
#include "profile/save_codec.hpp"
#include "test_support.hpp"

namespace {

std::atomic<std::size_t> g_current{0}, g_peak{0};

}  // namespace

// Every allocation carries its size in front so the delete side can count it off.
void* operator new(std::size_t n) {
    void* p = std::malloc(n + 16);
    if (!p) throw std::bad_alloc();
    *static_cast<std::size_t*>(p) = n;
    std::size_t now = g_current.fetch_add(n) + n;
    std::size_t peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {}
    return static_cast<char*>(p) + 16;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    char* base = static_cast<char*>(p) - 16;
    g_current.fetch_sub(*reinterpret_cast<std::size_t*>(base));
    std::free(base);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }

namespace {

using namespace qv_test;
using game::save::nrbf::Decode;

// Streams built to take as much memory per input byte as the format lets them, `n` units each.
struct Shape {
    const char* what;
    std::function<void(ByteWriter&, std::size_t)> body;  // writes the root (id 1) and everything under it
};

void ObjectArrayOf(ByteWriter& w, std::size_t n, const std::function<void(ByteWriter&, std::size_t)>& element) {
    w.Record(RecordType::ArraySingleObject).I32(1).I32(static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) element(w, i);
}

const Shape kShapes[] = {
    {"nested classes, one unknown member each",
     [](ByteWriter& w, std::size_t n) {
         for (std::size_t i = 0; i < n; ++i) {
             w.Record(RecordType::SystemClassWithMembersAndTypes).I32(static_cast<std::int32_t>(i + 1)).String("N");
             w.I32(1).String("m").Type(BinaryType::Object);
         }
         w.Null();
     }},
    {"one class of many unnamed members",
     [](ByteWriter& w, std::size_t n) {
         w.Record(RecordType::SystemClassWithMembers).I32(1).String("C").I32(static_cast<std::int32_t>(n));
         for (std::size_t i = 0; i < n; ++i) w.String("");
         for (std::size_t i = 0; i < n; ++i) w.Null();
     }},
    {"objects reusing one class layout",
     [](ByteWriter& w, std::size_t n) {
         ObjectArrayOf(w, n, [](ByteWriter& w, std::size_t i) {
             if (i == 0) {
                 w.Record(RecordType::SystemClassWithMembers).I32(2).String("C").I32(1).String("");
                 w.Null();
             } else {
                 w.Record(RecordType::ClassWithId).I32(static_cast<std::int32_t>(i + 2)).I32(2);
                 w.Null();
             }
         });
     }},
    {"empty arrays",
     [](ByteWriter& w, std::size_t n) {
         ObjectArrayOf(w, n, [](ByteWriter& w, std::size_t i) {
             w.Record(RecordType::ArraySingleObject).I32(static_cast<std::int32_t>(i + 2)).I32(0);
         });
     }},
    {"empty strings",
     [](ByteWriter& w, std::size_t n) {
         ObjectArrayOf(w, n, [](ByteWriter& w, std::size_t i) {
             w.Record(RecordType::BinaryObjectString).I32(static_cast<std::int32_t>(i + 2)).String("");
         });
     }},
    {"references",
     [](ByteWriter& w, std::size_t n) { ObjectArrayOf(w, n, [](ByteWriter& w, std::size_t) { w.Reference(1); }); }},
    {"boolean elements",
     [](ByteWriter& w, std::size_t n) {
         w.Record(RecordType::ArraySinglePrimitive).I32(1).I32(static_cast<std::int32_t>(n)).Type(PrimitiveType::Boolean);
         for (std::size_t i = 0; i < n; ++i) w.Bool(true);
     }},
};

TEST(DecoderMemory, StaysUnderItsBoundOnHostileStreams) {
    for (const Shape& shape : kShapes) {
        for (std::size_t n : {std::size_t{10}, std::size_t{5000}, std::size_t{400000}, std::size_t{3000000}}) {
            ByteWriter w;
            w.Header(1);
            shape.body(w, n);
            w.End();
            const Bytes bytes = w.Take();
            const std::size_t bound = std::min(bytes.size() * 64, std::size_t{64} << 20);
            const std::size_t before = g_current.load();
            g_peak.store(before);
            std::string error;
            bool ok = false;
            {
                auto out = Decode(bytes);
                ok = out.ok;
                error = out.error;
            }
            const std::size_t used = g_peak.load() - before;
            EXPECT_LE(used, bound) << shape.what << ", " << bytes.size() << " bytes in: " << used << " bytes used";
            // Past the bound they are refused for it, never for anything else.
            if (!ok) {
                EXPECT_NE(error.find("memory"), std::string::npos) << shape.what << " x" << n << ": " << error;
            }
        }
    }
}

// A real profile is nowhere near the bound.
TEST(DecoderMemory, TheGamesOwnStreamDecodes) {
    const Bytes bytes = game::save::EncodeGameData(FixtureDefault());
    auto out = Decode(bytes);
    EXPECT_TRUE(out.ok) << out.error;
}

}  // namespace
