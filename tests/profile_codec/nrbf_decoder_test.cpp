// Decoder, stream level: the graph built from the reference streams (array shapes, metadata reuse, null runs,
// method call and return), primitive encodings, and what the format forbids.
#include <gtest/gtest.h>

#include <optional>

#include "profile/nrbf/decoder.hpp"
#include "test_support.hpp"

namespace {

using namespace qv_test;
using namespace game::save::nrbf;

// EXPECT is used because ASSERT needs a function returning void. After a failed decode the caller
// still receives a graph, and the lookups below then throw. The explicit move matters: a member of
// a local variable would otherwise be copied on return.
Graph MustDecode(const Bytes& b) {
    auto out = Decode(b);
    EXPECT_TRUE(out.ok) << out.error;
    return std::move(out.graph);
}

// Throws instead of returning null, so a wrong id ends the test with a message. The reference
// points into the graph, which must therefore stay alive and unchanged while it is used.
const ClassObject& AsClass(const Graph& g, std::int32_t id) {
    const Object* o = g.Find(id);
    if (!o || !std::holds_alternative<ClassObject>(o->body)) throw std::runtime_error("no class " + std::to_string(id));
    return std::get<ClassObject>(o->body);
}

// The object a member of class `c` refers to.
const Object& MemberObject(const Graph& g, const ClassObject& c, std::string_view name) {
    // The index found in the class layout is also the index into the object's values; the layout
    // may be shared by many objects, while the values belong to one.
    int i = g.classes[c.classInfo].FindMember(name);
    if (i < 0) throw std::runtime_error("no member " + std::string(name));
    const Value& v = c.values[static_cast<std::size_t>(i)];
    if (v.kind != Value::Kind::Object) throw std::runtime_error(std::string(name) + " is not an object");
    // Dereferenced without a check because decoding already refuses a stream whose reference names
    // no object.
    return *g.Find(v.object);
}

// std::get throws if the member refers to a string or class instead, which also ends the test.
const ArrayObject& MemberArray(const Graph& g, const ClassObject& c, std::string_view name) {
    return std::get<ArrayObject>(MemberObject(g, c, name).body);
}

TEST(NrbfDecoder, BinaryArrayShapes) {
    Graph g = MustDecode(Fixture("binary_arrays.dat"));
    const ClassObject& root = AsClass(g, g.rootId);
    EXPECT_EQ(g.classes[root.classInfo].name, "TestData.BinaryArrays");

    const ArrayObject& rect = MemberArray(g, root, "rect");
    EXPECT_EQ(rect.kind, ArrayKind::Rectangular);
    // For the rectangular kinds, lengths has one entry per dimension while the elements lie in one
    // flat list, hence the 25 below.
    EXPECT_EQ(rect.lengths, (std::vector<std::int32_t>{5, 5}));
    ASSERT_EQ(rect.bits.size(), 25u);
    // Element [1, 3] sits at 1 * 5 + 3 = 8 and holds 10 * 1 + 3 = 13. A column-major reading would
    // find [3, 1] there, which is 31.
    EXPECT_EQ(rect.bits[1 * 5 + 3], 13u);  // row-major: [i, j] = 10 i + j

    const ArrayObject& offset = MemberArray(g, root, "rectOffset");
    EXPECT_EQ(offset.kind, ArrayKind::RectangularOffset);
    EXPECT_EQ(offset.lowerBounds, (std::vector<std::int32_t>{1, 1}));

    const ArrayObject& jagged = MemberArray(g, root, "jagged");
    EXPECT_EQ(jagged.kind, ArrayKind::Jagged);
    // The elements are arrays in their own right, so they are held in items as object ids and not
    // in bits. Each row is looked up in the graph and can have its own length, 6 for the last one.
    EXPECT_EQ(jagged.element.type, BinaryType::PrimitiveArray);
    ASSERT_EQ(jagged.items.size(), 5u);
    const auto& row4 = std::get<ArrayObject>(g.Find(jagged.items[4].second.object)->body);
    EXPECT_TRUE(row4.IsVectorOf(PrimitiveType::Int32));
    EXPECT_EQ(row4.bits.size(), 6u);

    const ArrayObject& single = MemberArray(g, root, "singleOffset");
    EXPECT_EQ(single.kind, ArrayKind::SingleOffset);
    EXPECT_EQ(single.lowerBounds, (std::vector<std::int32_t>{1}));
    // This is the same property that makes the profile decoder refuse a flags array with lower
    // bound 1.
    EXPECT_FALSE(single.IsVectorOf(PrimitiveType::Int32));  // not zero-based
}

TEST(NrbfDecoder, PrimitiveArrayValues) {
    Graph g = MustDecode(Fixture("primitive_arrays.dat"));
    const ClassObject& root = AsClass(g, g.rootId);
    // Fixed-size primitives are widened to one 64-bit slot each, so Booleans become 1 or 0.
    EXPECT_EQ(MemberArray(g, root, "bools").bits, (std::vector<std::uint64_t>{1, 0, 1, 0, 1}));
    EXPECT_EQ(MemberArray(g, root, "ints").bits, (std::vector<std::uint64_t>{0, 1, 2, 3, 4}));
    const ArrayObject& decimals = MemberArray(g, root, "decimals");
    // Decimals are kept as the text found in the stream, in texts instead of bits, so no digits
    // are lost to a conversion.
    ASSERT_EQ(decimals.texts.size(), 5u);
    EXPECT_EQ(decimals.texts[0], "100.10101010101");
    EXPECT_EQ(MemberArray(g, root, "datetimes").element.primitive, PrimitiveType::DateTime);
}

TEST(NrbfDecoder, MetadataReuseNegativeIdsAndNullRuns) {
    Graph g = MustDecode(Fixture("game_data.dat"));
    const ClassObject& root = AsClass(g, g.rootId);
    EXPECT_EQ(g.classes[root.classInfo].name, "TestData.GameData");

    // The map's 10x10 tiles are value types: negative ids, one shared member layout.
    const ArrayObject& tiles = MemberArray(g, AsClass(g, 3), "tiles");
    EXPECT_EQ(tiles.count, 100u);
    // No tile is null, so the number of stored items equals the declared count; the entity list
    // below shows the two differing.
    ASSERT_EQ(tiles.items.size(), 100u);
    const Object& first = *g.Find(tiles.items[0].second.object);
    const Object& last = *g.Find(tiles.items[99].second.object);
    EXPECT_LT(first.id, 0);
    // Equal classInfo means that both tiles index the same layout entry, although the objects
    // themselves are distinct.
    EXPECT_EQ(std::get<ClassObject>(first.body).classInfo, std::get<ClassObject>(last.body).classInfo);

    // List<Entity>._items: two entities, then a run of two nulls.
    const ArrayObject& items = MemberArray(g, AsClass(g, 4), "_items");
    EXPECT_EQ(items.count, 4u);
    // Nulls count towards the array's length but are not stored. Each item therefore carries its
    // own index in first, and a position in items must not be taken for an array index once nulls
    // are present.
    ASSERT_EQ(items.items.size(), 2u);
    EXPECT_EQ(items.items[1].first, 1u);
    EXPECT_EQ(items.element.className, "TestData.Entity");
}

TEST(NrbfDecoder, MethodCallAndReturn) {
    // Two of the reference streams are a method call and its return; find them by what they hold.
    std::optional<Graph> call, ret;
    for (const auto& path : FixtureFiles()) {
        auto out = Decode(ReadBytes(path));
        // Besides the search, this checks that each reference stream decodes at this level,
        // including those the profile decoder turns away as NotGameData.
        ASSERT_TRUE(out.ok) << path << ": " << out.error;
        // std::move is only a cast here. The graph is moved by the assignment itself, after
        // isReturn has chosen the target.
        if (out.graph.message) (out.graph.message->isReturn ? ret : call) = std::move(out.graph);
    }
    ASSERT_TRUE(call && ret);

    EXPECT_EQ(call->message->methodName, "SendAddress");
    // rfind with start position 0 is a prefix test; the text after the comma is not compared.
    EXPECT_EQ(call->message->typeName.rfind("DOJRemotingMetadata.MyServer, ", 0), 0u);
    // A method call has no root object. Its arguments are reached through callArray, the id of an
    // array in the same graph.
    EXPECT_EQ(call->Root(), nullptr);
    const auto& args = std::get<ArrayObject>(call->Find(call->message->callArray)->body);
    ASSERT_EQ(args.items.size(), 1u);
    const ClassObject& address = AsClass(*call, args.items[0].second.object);
    EXPECT_EQ(call->classes[address.classInfo].name, "DOJRemotingMetadata.Address");
    EXPECT_EQ(std::get<StringObject>(MemberObject(*call, address, "City").body).text, "Redmond");

    ASSERT_TRUE(ret->message->returnValue);
    EXPECT_EQ(ret->message->returnValue->type, PrimitiveType::String);
    EXPECT_EQ(ret->message->returnValue->text, "Address received");
}

// A system class "V" with one member "v" typed as primitive `t`, whose raw value is `raw`.
Bytes OnePrimitive(PrimitiveType t, const Bytes& raw) {
    // Record 4 is a system class with member types, so no library is needed: id 1, name "V", one
    // member "v", type byte 0 for primitive, then the primitive type. The raw value follows
    // directly, and after it comes the message end, 0x0B, which is what a value cut short runs
    // into.
    Bytes body = {0x04, 1, 0, 0, 0, 1, 'V', 1, 0, 0, 0, 1, 'v', 0x00, static_cast<std::uint8_t>(t)};
    return Stream(1, Concat({body, raw}));
}

TEST(NrbfDecoder, PrimitiveEncodings) {
    // Worked values: C3 A9 is 3 * 64 + 0x29 = 0xE9. FE FF is -2, sign-extended to 64 bits. The
    // largest decimal is 2^96 - 1, and one more is refused. A DateTime keeps its kind in the top
    // two bits, so 0x6B at the top is UTC (01) over 0x2B; the remaining 62 bits are ticks, and the
    // tick after the maximum is refused.
    struct Case {
        const char* what;
        PrimitiveType type;
        Bytes raw;
        bool ok;
        // The defaults are also checked: a decimal must leave bits at 0, and a fixed-size value
        // must leave text empty.
        std::uint64_t bits = 0;
        std::string text = {};
    } cases[] = {
        {"ascii char", PrimitiveType::Char, {'A'}, true, 'A'},
        {"two-byte char", PrimitiveType::Char, {0xC3, 0xA9}, true, 0xE9},
        {"three-byte char", PrimitiveType::Char, {0xE2, 0x82, 0xAC}, true, 0x20AC},
        {"char continuation byte", PrimitiveType::Char, {0x82}, false},
        {"char surrogate", PrimitiveType::Char, {0xED, 0xA0, 0x80}, false},
        {"char cut short", PrimitiveType::Char, {0xE2, 0x82}, false},
        {"decimal", PrimitiveType::Decimal, {5, '-', '1', '.', '2', '5'}, true, 0, "-1.25"},
        {"decimal max", PrimitiveType::Decimal, Concat({{29}, Bytes{'7','9','2','2','8','1','6','2','5','1','4','2','6','4',
                                                 '3','3','7','5','9','3','5','4','3','9','5','0','3','3','5'}}), true, 0,
         "79228162514264337593543950335"},
        {"decimal over 96 bits", PrimitiveType::Decimal, Concat({{29}, Bytes{'7','9','2','2','8','1','6','2','5','1','4','2','6','4',
                                                 '3','3','7','5','9','3','5','4','3','9','5','0','3','3','6'}}), false},
        {"decimal exponent", PrimitiveType::Decimal, {3, '1', 'e', '5'}, false},
        {"decimal empty", PrimitiveType::Decimal, {0}, false},
        {"int16 sign", PrimitiveType::Int16, {0xFE, 0xFF}, true, static_cast<std::uint64_t>(-2)},
        {"timespan", PrimitiveType::TimeSpan, {1, 0, 0, 0, 0, 0, 0, 0x80}, true, 0x8000000000000001ULL},
        {"datetime max, UTC", PrimitiveType::DateTime, {0xFF, 0x3F, 0x37, 0xF4, 0x75, 0x28, 0xCA, 0x6B}, true,
         0x6BCA2875F4373FFFULL},
        {"datetime past year 9999", PrimitiveType::DateTime, {0x00, 0x40, 0x37, 0xF4, 0x75, 0x28, 0xCA, 0x2B}, false},
        {"double cut short", PrimitiveType::Double, {0, 0, 0, 0}, false},
    };
    for (const auto& c : cases) {
        auto out = Decode(OnePrimitive(c.type, c.raw));
        ASSERT_EQ(out.ok, c.ok) << c.what << ": " << out.error;
        // A refused stream has no value worth inspecting; for these cases the flag is the whole
        // expectation.
        if (!c.ok) continue;
        const Value& v = AsClass(out.graph, 1).values[0];
        ASSERT_EQ(v.kind, Value::Kind::Primitive) << c.what;
        EXPECT_EQ(v.primitive.type, c.type) << c.what;
        EXPECT_EQ(v.primitive.bits, c.bits) << c.what;
        EXPECT_EQ(v.primitive.text, c.text) << c.what;
    }
}

TEST(NrbfDecoder, ReferencesAndSharing) {
    // Root object array [ref 3, ref 3, inline string 2]; 3 comes after, referring back to 2. A DAG, not a cycle.
    Bytes b = Stream(1, {0x10, 1, 0, 0, 0, 3, 0, 0, 0, 0x09, 3, 0, 0, 0, 0x09, 3, 0, 0, 0, 0x06, 2, 0, 0, 0, 1, 'x',
                         0x10, 3, 0, 0, 0, 2, 0, 0, 0, 0x09, 2, 0, 0, 0, 0x0A});
    Graph g = MustDecode(b);
    const auto& root = std::get<ArrayObject>(g.Root()->body);
    ASSERT_EQ(root.items.size(), 3u);
    // Both entries keep the id 3, although object 3 is defined only later in the stream.
    // References are ids, so sharing costs no copy and forward references need no second form.
    EXPECT_EQ(root.items[0].second.object, 3);
    EXPECT_EQ(root.items[1].second.object, 3);
    const auto& three = std::get<ArrayObject>(g.Find(3)->body);
    EXPECT_EQ(three.count, 2u);
    EXPECT_EQ(three.items.size(), 1u);  // the null is not stored

    // A two-billion-element array of nulls costs five bytes and no memory.
    Graph sparse = MustDecode(Stream(1, {0x10, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x0E, 0xFF, 0xFF, 0xFF, 0x7F}));
    // The count is the declared length, 2147483647. Storage must follow the items really present,
    // so code walking an array should go through items and not count up to this number.
    EXPECT_EQ(std::get<ArrayObject>(sparse.Root()->body).count, 0x7FFFFFFFu);

    // Serialising a null: the root id names no object, the only value is a null record.
    Graph null = MustDecode(Stream(1, {0x0A}));
    // Root() is null for a method call too, so this flag is what tells a serialised null apart.
    EXPECT_TRUE(null.nullRoot);
    EXPECT_EQ(null.Root(), nullptr);
}

TEST(NrbfDecoder, ClassFormsAndMetadataReuse) {
    // Untyped system class with two boxed members, then a ClassWithId reusing its layout, in an object array.
    Bytes b = Stream(1, {0x10, 1, 0, 0, 0, 2, 0, 0, 0,
                         0x02, 2, 0, 0, 0, 1, 'P', 2, 0, 0, 0, 1, 'x', 1, 'y',
                         0x08, 8, 7, 0, 0, 0, 0x08, 1, 1,
                         0x01, 3, 0, 0, 0, 2, 0, 0, 0, 0x08, 8, 9, 0, 0, 0, 0x0A});
    // Object 2 boxes Int32 7 and Boolean true, each behind its own type byte. Object 3 is a type 1
    // record: its own id, then the id 2 of the object whose layout it borrows, then Int32 9 and a
    // null.
    Graph g = MustDecode(b);
    const ClassObject& two = AsClass(g, 2);
    const ClassObject& three = AsClass(g, 3);
    EXPECT_EQ(two.classInfo, three.classInfo);
    EXPECT_FALSE(g.classes[two.classInfo].typed);
    EXPECT_EQ(two.values[0].primitive.bits, 7u);
    EXPECT_EQ(three.values[0].primitive.bits, 9u);
    // In object 2 the same member was a Boolean. An untyped layout shares the member names but
    // does not fix the kinds of their values.
    EXPECT_EQ(three.values[1].kind, Value::Kind::Null);

    // The layout must come from an object earlier in the stream; here no object 2 precedes the
    // record.
    EXPECT_FALSE(Decode(Stream(1, {0x01, 3, 0, 0, 0, 2, 0, 0, 0})).ok) << "metadata id never seen";
}

// Each stream is meant to hold one forbidden form in otherwise sound bytes. In "null run of 0", a
// run of 2 follows that would fill the array exactly, so only the empty run can be at fault. In
// "class library declared later", the library does appear, but after the class that needs it.
TEST(NrbfDecoder, ForbiddenForms) {
    // Sizes must be checked before they are used. Lengths 2147483647, 2147483647 and 2 multiply to
    // nearly 2^63. Two lengths of 65535 claim 4294836225 Booleans with no bytes behind them. A
    // length of 2 from lower bound 2147483647 would need index 2147483648, beyond Int32.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"null run longer than the array", Stream(1, {0x10, 1, 0, 0, 0, 2, 0, 0, 0, 0x0D, 3})},
        {"null run as a class member", Stream(1, {0x02, 1, 0, 0, 0, 1, 'P', 1, 0, 0, 0, 1, 'x', 0x0D, 1})},
        {"negative null run", Stream(1, {0x10, 1, 0, 0, 0, 2, 0, 0, 0, 0x0E, 0xFF, 0xFF, 0xFF, 0xFF})},
        {"null run of 0", Stream(1, {0x10, 1, 0, 0, 0, 2, 0, 0, 0, 0x0E, 0, 0, 0, 0, 0x0E, 2, 0, 0, 0})},
        {"short null run of 0", Stream(1, {0x10, 1, 0, 0, 0, 2, 0, 0, 0, 0x0D, 0, 0x0D, 2})},
        {"jagged Int32[] element holds a Byte array",
         Stream(1, {0x07, 1, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 7, 8, 0x0F, 2, 0, 0, 0, 1, 0, 0, 0, 2, 9})},
        {"typed primitive in a string array", Stream(1, {0x11, 1, 0, 0, 0, 1, 0, 0, 0, 0x08, 8, 1, 0, 0, 0})},
        {"class in a string member",
         Stream(1, {0x04, 1, 0, 0, 0, 1, 'P', 1, 0, 0, 0, 1, 's', 0x01, 0x02, 2, 0, 0, 0, 1, 'Q', 0, 0, 0, 0})},
        {"string in an array member", Stream(1, {0x04, 1, 0, 0, 0, 1, 'P', 1, 0, 0, 0, 1, 'a', 0x05, 0x06, 2, 0, 0, 0, 0})},
        {"class library declared later",
         Stream(1, {0x03, 1, 0, 0, 0, 1, 'P', 0, 0, 0, 0, 5, 0, 0, 0, 0x0C, 5, 0, 0, 0, 1, 'L'})},
        {"duplicate library", Stream(1, {0x0C, 5, 0, 0, 0, 1, 'L', 0x0C, 5, 0, 0, 0, 1, 'M', 0x06, 1, 0, 0, 0, 0})},
        {"array rank 0", Stream(1, {0x07, 1, 0, 0, 0, 2, 0, 0, 0, 0, 0x02})},
        {"single array of rank 2", Stream(1, {0x07, 1, 0, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 0x02})},
        {"array rank 33", Stream(1, Concat({{0x07, 1, 0, 0, 0, 2, 33, 0, 0, 0}, Bytes(33 * 4, 1), {0x02}}))},
        {"array kind 6", Stream(1, {0x07, 1, 0, 0, 0, 6, 1, 0, 0, 0, 0, 0, 0, 0, 0x02})},
        {"element count overflows",
         Stream(1, {0x07, 1, 0, 0, 0, 2, 3, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 2, 0, 0, 0, 0x02})},
        {"primitive elements beyond the input",
         Stream(1, {0x07, 1, 0, 0, 0, 2, 2, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0xFF, 0xFF, 0, 0, 0x00, 0x01})},
        {"lower bound overflows", Stream(1, {0x07, 1, 0, 0, 0, 3, 1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F, 0x02})},
        {"member count beyond the input", Stream(1, {0x02, 1, 0, 0, 0, 1, 'P', 0xFF, 0xFF, 0, 0})},
        {"reference to id 0", Stream(1, {0x10, 1, 0, 0, 0, 1, 0, 0, 0, 0x09, 0, 0, 0, 0})},
        {"message end inside an array", Stream(1, {0x10, 1, 0, 0, 0, 1, 0, 0, 0})},
        {"conflicting message flags", Stream(0, {0x16, 0x03, 0, 0, 0})},
        {"call with return flags", Stream(0, Concat({{0x15, 0x11, 0x08, 0, 0, 0x12, 1, 'm', 0x12, 1, 't', 0x12, 0}}))},
        {"unknown message flag", Stream(0, {0x16, 0x00, 0x40, 0, 0})},
        {"call array missing", Stream(0, {0x15, 0x14, 0, 0, 0, 0x12, 1, 'm', 0x12, 1, 't'})},
        {"method name not a string", Stream(0, {0x15, 0x11, 0, 0, 0, 0x08, 1, 0, 0, 0, 0x12, 1, 't'})},
        {"two messages", Stream(0, {0x16, 0x11, 0x02, 0, 0, 0x16, 0x11, 0x02, 0, 0})},
    };
    for (const auto& c : cases) {
        auto out = Decode(c.bytes);
        EXPECT_FALSE(out.ok) << c.what;
        // A refusal must also give a reason, since the profile decoder's callers expect error text
        // with every Malformed result.
        EXPECT_FALSE(out.error.empty()) << c.what;
    }
}

// The flag byte 0x22 combines inline arguments (0x02) with an inline context (0x20). The context
// string therefore comes straight after the type name, followed by the argument count as an Int32.
// Nothing refers to a call array, so none follows.
TEST(NrbfDecoder, InlineMessageValues) {
    // A call with three inline arguments (Int32 7, null, "hi") and an inline context.
    Bytes b = Stream(0, {0x15, 0x22, 0, 0, 0, 0x12, 1, 'm', 0x12, 1, 't', 0x12, 2, 'c', 'x',
                         3, 0, 0, 0, 0x08, 7, 0, 0, 0, 0x11, 0x12, 2, 'h', 'i'});
    Graph g = MustDecode(b);
    ASSERT_TRUE(g.message);
    EXPECT_EQ(g.message->callContext, "cx");
    ASSERT_EQ(g.message->args.size(), 3u);
    EXPECT_EQ(g.message->args[0].bits, 7u);
    // A null argument stays in the list as a value of type Null, unlike nulls in object arrays, so
    // the position in args is the argument's position in the call.
    EXPECT_EQ(g.message->args[1].type, PrimitiveType::Null);
    EXPECT_EQ(g.message->args[2].text, "hi");
}

}  // namespace
