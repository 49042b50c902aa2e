// The object graph a binary-formatter stream decodes to: classes (with their shared member descriptions),
// strings, arrays and the optional remoting message, all addressed by object id. Built by nrbf::Decode, read by
// the profile codec; every reference in a graph handed out names an object that exists. Ids are kept in ordered
// maps so crafted ids cannot degrade lookups (no hash collisions to aim at).
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <map>
#include <utility>
#include <variant>
#include <vector>

#include "profile/nrbf/format.hpp"

namespace game::save::nrbf {

// One primitive value. Integers sit sign- or zero-extended in `bits`, Single/Double as their IEEE bits, Boolean as
// 0/1, Char as its code point, DateTime/TimeSpan as their raw 64-bit field; Decimal and String keep their text.
struct Primitive {
    PrimitiveType type = PrimitiveType::None;
    std::uint64_t bits = 0;
    std::string text;

    bool Is(PrimitiveType t) const { return type == t; }
    std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
};

// A member or element slot: null, an inline primitive, or an object (inline or referenced, by id).
struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Object };
    Kind kind = Kind::Null;
    std::int32_t object = 0;  // Kind::Object
    Primitive primitive;      // Kind::Primitive

    static Value Null() { return {}; }
    static Value Ref(std::int32_t id) { return {Kind::Object, id, {}}; }
    static Value Of(Primitive p) { return {Kind::Primitive, 0, std::move(p)}; }
};

// How a member or an array's elements are declared. `primitive` is set for Primitive and PrimitiveArray,
// `className` for SystemClass and Class, `libraryId` for Class.
struct TypeInfo {
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::None;
    std::string className;
    std::int32_t libraryId = 0;
};

struct MemberInfo {
    std::string name;
    TypeInfo type;  // Object when the class record carried no types
};

// Member layout of a class; several objects share one (metadata reuse by ClassWithId).
struct ClassInfo {
    std::string name;
    std::int32_t libraryId = 0;  // 0: a system class (no library)
    bool typed = false;          // member types were on the wire
    std::vector<MemberInfo> members;

    // Index of the member with this exact name, or -1; -2 when the name appears more than once.
    int FindMember(std::string_view memberName) const {
        int found = -1;
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (members[i].name != memberName) continue;
            if (found >= 0) return -2;
            found = static_cast<int>(i);
        }
        return found;
    }
};

struct ClassObject {
    std::uint32_t classInfo = 0;  // index into Graph::classes
    std::vector<Value> values;    // one per member, in member order
};

struct StringObject {
    std::string text;
};

struct ArrayObject {
    RecordType record = RecordType::ArraySinglePrimitive;  // which array record it came from
    ArrayKind kind = ArrayKind::Single;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // one per dimension (zeros unless an offset kind)
    TypeInfo element;
    std::uint64_t count = 0;  // product of the lengths

    // Primitive elements (element.type == Primitive): `bits` per element, or `texts` for Decimal.
    std::vector<std::uint64_t> bits;
    std::vector<std::string> texts;
    // Other elements: only the non-null ones, as (index, value) in index order; the rest are null.
    std::vector<std::pair<std::uint64_t, Value>> items;

    bool IsPrimitive() const { return element.type == BinaryType::Primitive; }
    // A plain zero-based one-dimensional array of the primitive type `t` (T[] in the writer's terms).
    bool IsVectorOf(PrimitiveType t) const {
        return IsPrimitive() && element.primitive == t && lengths.size() == 1 && lowerBounds[0] == 0 &&
               (kind == ArrayKind::Single || kind == ArrayKind::SingleOffset);
    }
};

struct Object {
    std::int32_t id = 0;
    std::variant<ClassObject, StringObject, ArrayObject> body;
};

// A remoting call or return, with its inline parts; parts kept in the call array are in `callArray`.
struct MethodMessage {
    bool isReturn = false;
    std::uint32_t flags = 0;
    std::string methodName;  // calls only
    std::string typeName;    // calls only
    std::optional<std::string> callContext;
    std::vector<Primitive> args;  // ArgsInline; a Null entry has type Null
    std::optional<Primitive> returnValue;
    std::int32_t callArray = 0;  // id of the call array, 0 if none
};

struct Graph {
    std::int32_t rootId = 0;
    std::int32_t headerId = 0;
    std::vector<ClassInfo> classes;
    std::vector<Object> objects;  // in stream order
    std::map<std::int32_t, std::uint32_t> byId;
    std::map<std::int32_t, std::string> libraries;
    std::optional<MethodMessage> message;
    bool nullRoot = false;  // the stream serialised a null

    const Object* Find(std::int32_t id) const {
        auto it = byId.find(id);
        return it == byId.end() ? nullptr : &objects[it->second];
    }
    // The top object; null for a null root and for remoting messages (see `message`).
    const Object* Root() const { return message || nullRoot ? nullptr : Find(rootId); }
};

}  // namespace game::save::nrbf
