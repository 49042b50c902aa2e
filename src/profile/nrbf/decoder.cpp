// Stream decoder: reads records one at a time, keeping the objects still being filled on an explicit stack
// (a class waiting for members, an array waiting for elements), so nesting depth costs heap, not call stack.
// Typed primitive members and primitive array elements are read raw; everything else is a record. After the
// message end, references are resolved. Every allocation the graph makes is charged against a memory budget.
#include "profile/nrbf/decoder.hpp"

#include <limits>
#include <new>

#include "profile/nrbf/byte_reader.hpp"

namespace game::save::nrbf {
namespace {

// DateTime.MaxValue in ticks; the low 62 bits of a DateTime may not exceed it.
constexpr std::uint64_t kMaxDateTimeTicks = 3155378975999999999ULL;
// The top two bits of a DateTime's 64 bits hold its kind, not ticks, so ReadBits masks them off
// for the range test and still returns the full value.
constexpr std::uint64_t kDateTimeTickMask = (1ULL << 62) - 1;
// Most elements one array may declare (the writer's own arrays cannot hold more).
constexpr std::uint64_t kMaxArrayElements = std::numeric_limits<std::uint32_t>::max();

// What record may fill the slot being read.
enum class Slot : std::uint8_t {
    Top,     // a top-level record
    Any,     // object-typed member or element: any value record
    String,  // string-typed: a string, a reference or null
    Array,   // array-typed: an array, a reference or null
};

// Maps a declared type to the records its slot accepts. Both class types fall to Any, so the class
// name a member declares is not compared with the record that arrives. Primitive lands there too
// but has no effect: Run reads such members raw, and a primitive array gets no frame.
Slot SlotFor(BinaryType t) {
    switch (t) {
        case BinaryType::String: return Slot::String;
        case BinaryType::ObjectArray:
        case BinaryType::StringArray:
        case BinaryType::PrimitiveArray: return Slot::Array;
        default: return Slot::Any;
    }
}

const char* SlotName(Slot s) {
    switch (s) {
        case Slot::Top: return "at top level";
        case Slot::Any: return "as a value";
        case Slot::String: return "where a string belongs";
        case Slot::Array: return "where an array belongs";
    }
    return "";
}

// Being noreturn, it lets switch cases and value-returning functions end in a Fail call without a
// return. Decode catches the exception and adds the byte offset to the text.
[[noreturn]] void Fail(const std::string& why) { throw DecodeError(why); }

// Checks the text of a Decimal: [-]digits[.digits], a mantissa that fits 96 bits and at most 28 decimals.
bool IsDecimalText(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    // Collects the digits from both sides of the point, because the 96-bit limit applies to the
    // number with the point removed: "12.50" is tested as 1250.
    std::string mantissa;
    std::size_t intDigits = 0, fracDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++intDigits) mantissa += s[i];
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++fracDigits) mantissa += s[i];
        // A point needs a digit after it, so "5." is refused, while ".5" passes with no integer
        // digits.
        if (fracDigits == 0) return false;
    }
    // Refuses leftover characters, text without a digit (an empty string or a lone "-") and more
    // than 28 decimals.
    if (i != s.size() || intDigits + fracDigits == 0 || fracDigits > 28) return false;
    // Leading zeros are dropped so that the digit count reflects the size of the number. A
    // mantissa of zeros alone has nothing left to compare and is in range.
    std::size_t lead = mantissa.find_first_not_of('0');
    if (lead == std::string::npos) return true;
    std::string_view digits(mantissa.data() + lead, mantissa.size() - lead);
    constexpr std::string_view kMax = "79228162514264337593543950335";  // 2^96 - 1
    // Two digit strings of equal length sort as text in the same order as their numbers, so no
    // wide integer is needed. "0.5" becomes "05", then "5": one digit against 29, accepted.
    return digits.size() < kMax.size() || (digits.size() == kMax.size() && digits <= kMax);
}

// Good for one stream: Run moves the graph out, and the counters and flags are not reset. It keeps
// a reference to the options, so they must outlive it.
class Parser {
public:
    Parser(std::span<const std::uint8_t> bytes, const DecodeOptions& options) : in_(bytes), options_(options) {
        limit_ = options.memoryLimit;
        // A limit of 0 means one derived from the input size and capped at kMaxMemory; a limit
        // given by the caller is used as it is. Comparing against the quotient first keeps the
        // multiplication below the cap, so it cannot overflow.
        if (limit_ == 0) {
            limit_ = kMaxMemory;
            if (bytes.size() < kMaxMemory / kMemoryPerInputByte) limit_ = bytes.size() * kMemoryPerInputByte;
        }
    }

    std::size_t Offset() const { return in_.Offset(); }

    // Each pass fills one slot of the innermost unfinished container. For a class with an Int32
    // and a string member, the first pass reads four raw bytes, the second reads a string record,
    // and the third finds next at 2 of 2 and pops the frame.
    Graph Run() {
        ReadHeader();
        Charge(kBaseCost);
        stack_.push_back({});
        for (;;) {
            Frame& f = stack_.back();
            // The bottom frame has a count of 0 and would look finished, so it is exempt and stays
            // on the stack. The parent of a popped frame needs no update, since Place moved it on
            // when the child's reference was stored.
            if (f.kind != Frame::Kind::Top && f.next >= f.count) {
                stack_.pop_back();
                continue;
            }
            // Copied out because ReadRecord may push a frame and move the stack's storage; f must
            // not be used after that call.
            Slot slot = f.slot;
            expectArrayOf_ = f.arrayOf;
            if (f.kind == Frame::Kind::Class) {
                auto& obj = std::get<ClassObject>(graph_.objects[f.object].body);
                const TypeInfo& type = graph_.classes[obj.classInfo].members[f.next].type;
                if (type.type == BinaryType::Primitive) {
                    Primitive p = ReadPrimitive(type.primitive);
                    // Covers the text alone, as ReadClass has already charged for the value slots
                    // of the whole object.
                    Charge(p.text.size());
                    obj.values.push_back(Value::Of(std::move(p)));
                    ++f.next;
                    continue;
                }
                slot = SlotFor(type.type);
                // Set again for each record, so an expectation from an earlier slot cannot leak
                // into this one. ReadArray checks it for an array given in place, and a reference
                // carries it along to Resolve.
                expectArrayOf_ = type.type == BinaryType::PrimitiveArray ? type.primitive : PrimitiveType::None;
            }
            if (!ReadRecord(slot)) break;
        }
        Resolve();
        return std::move(graph_);
    }

private:
    // One container still being filled, or the top level. It names its object by index, not by
    // pointer, because graph_.objects moves its storage as it grows while outer frames are still
    // open.
    struct Frame {
        enum class Kind : std::uint8_t { Top, Class, Array };
        Kind kind = Kind::Top;
        Slot slot = Slot::Top;    // what each element may be (arrays)
        std::uint32_t object = 0;  // index into graph_.objects
        std::uint64_t next = 0;    // next member / element to fill
        std::uint64_t count = 0;
        PrimitiveType arrayOf = PrimitiveType::None;  // elements declared as arrays of this primitive (arrays)
    };

    void ReadHeader() {
        if (in_.U8("stream header") != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail("not a serialization stream: no header record");
        // Kept unchecked for now, since the root object has not been read yet; Resolve looks it up
        // after the message end.
        graph_.rootId = in_.I32("stream header");
        graph_.headerId = in_.I32("stream header");
        std::int32_t major = in_.I32("stream header");
        std::int32_t minor = in_.I32("stream header");
        if (major != 1 || minor != 0)
            Fail("unsupported stream version " + std::to_string(major) + "." + std::to_string(minor));
    }

    // Reads one record into the current slot; false at the message end.
    bool ReadRecord(Slot slot) {
        std::uint8_t code = in_.U8("record type");
        auto type = static_cast<RecordType>(code);
        // After a message that announced a call array, the next top-level record other than a
        // library must be that array. The test comes before the switch, so a message end in its
        // place is refused as well.
        if (slot == Slot::Top && expectCallArray_ && type != RecordType::BinaryLibrary &&
            type != RecordType::ArraySingleObject)
            Fail("method message without its call array");
        switch (type) {
            case RecordType::SerializedStreamHeader: Fail("second stream header");
            // A library record fills no slot. The frame's position stays where it is, and Run
            // comes back to the same slot, so a library may be declared just before the member
            // that uses it.
            case RecordType::BinaryLibrary: ReadLibrary(); return true;
            case RecordType::MessageEnd:
                // Run pops finished frames before it reads the next record, so a size above 1
                // means that some object still lacks members or elements.
                if (stack_.size() != 1) Fail("message end inside an unfinished object");
                return false;
            case RecordType::ObjectNull: Place(Value::Null()); return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: ReadNullRun(type); return true;
            case RecordType::MemberReference: {
                if (slot == Slot::Top) Fail("reference at top level");
                std::int32_t id = in_.I32("reference");
                if (id <= 0) Fail("reference to non-positive id " + std::to_string(id));
                Charge(3 * sizeof(Reference));
                // The target may come later in the stream, so neither its existence nor its type
                // can be checked here. The expected element type is saved with the id for Resolve.
                references_.push_back(Reference{id, expectArrayOf_});
                Place(Value::Ref(id));
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                // Unlike strings, classes and arrays, a typed primitive is refused at top level
                // too, not just in string and array slots.
                if (slot != Slot::Any) Fail(std::string("typed primitive ") + SlotName(slot));
                std::uint8_t p = in_.U8("typed primitive");
                if (!IsValuePrimitive(p)) Fail("bad primitive type " + std::to_string(p));
                Primitive value = ReadPrimitive(static_cast<PrimitiveType>(p));
                Charge(value.text.size());
                Place(Value::Of(std::move(value)));
                return true;
            }
            case RecordType::BinaryObjectString: {
                if (slot == Slot::Array) Fail(std::string("string ") + SlotName(slot));
                std::int32_t id = in_.I32("string");
                std::string text = in_.String("string");
                Charge(text.size());
                NewObject(id, StringObject{std::move(text)});
                Place(Value::Ref(id));
                return true;
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                if (slot == Slot::String || slot == Slot::Array) Fail(std::string("class ") + SlotName(slot));
                ReadClass(type);
                return true;
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                if (slot == Slot::String) Fail(std::string("array ") + SlotName(slot));
                ReadArray(type, slot);
                return true;
            case RecordType::MethodCall:
            case RecordType::MethodReturn:
                if (slot != Slot::Top) Fail("method message inside an object");
                if (graph_.message) Fail("second method message");
                ReadMessage(type == RecordType::MethodReturn);
                return true;
        }
        // The switch has no default, so a byte that matches none of the listed record types ends
        // up here.
        Fail("unknown record type " + std::to_string(code));
    }

    // Puts a value into the slot being filled (top-level values only count for the null-root case).
    void Place(Value v) {
        Frame& f = stack_.back();
        switch (f.kind) {
            case Frame::Kind::Top:
                // The first top-level value alone decides this; later ones leave it unchanged.
                // Resolve accepts a missing root object when that first value was a null.
                if (!sawTopValue_) nullRoot_ = v.kind == Value::Kind::Null;
                sawTopValue_ = true;
                return;
            case Frame::Kind::Class:
                // Nulls are stored here, so that values[i] stays paired with member i of the
                // class.
                std::get<ClassObject>(graph_.objects[f.object].body).values.push_back(std::move(v));
                break;
            case Frame::Kind::Array:
                // Array items are stored with their index and nulls are left out: an index missing
                // from items is a null element. A long, mostly null array therefore takes little
                // memory.
                if (v.kind != Value::Kind::Null) {
                    Charge(3 * sizeof(std::pair<std::uint64_t, Value>));
                    std::get<ArrayObject>(graph_.objects[f.object].body).items.emplace_back(f.next, std::move(v));
                }
                break;
        }
        ++f.next;
    }

    // Registers an object and returns its index, which stays valid when the list grows. Id 0 and
    // repeated ids are refused; a negative id is accepted, although a MemberReference record can
    // name positive ids only.
    std::uint32_t NewObject(std::int32_t id, decltype(Object::body) body) {
        if (id == 0) Fail("object id 0");
        // The object list doubles as it grows: old and new storage are both held while it moves.
        Charge(3 * sizeof(Object) + kMapNode);
        auto index = static_cast<std::uint32_t>(graph_.objects.size());
        if (!graph_.byId.emplace(id, index).second) Fail("duplicate object id " + std::to_string(id));
        graph_.objects.push_back(Object{id, std::move(body)});
        return index;
    }

    void PushFrame(Frame::Kind kind, std::uint32_t object, std::uint64_t count, Slot slot = Slot::Any,
                   PrimitiveType arrayOf = PrimitiveType::None) {
        // An empty class or array is complete as soon as it is registered, so it needs no frame.
        if (count == 0) return;
        // Charged only when the push will make the stack grow, for the old storage plus the
        // doubled new one: at a capacity of 4 that is nine frames.
        if (stack_.size() == stack_.capacity()) Charge(stack_.capacity() * sizeof(Frame) * 2 + sizeof(Frame));
        stack_.push_back(Frame{kind, slot, object, 0, count, arrayOf});
    }

    void ReadLibrary() {
        std::int32_t id = in_.I32("library");
        std::string name = in_.String("library name");
        if (id <= 0) Fail("library id " + std::to_string(id) + " is not positive");
        Charge(kMapNode + name.size());
        if (!graph_.libraries.emplace(id, std::move(name)).second) Fail("duplicate library id " + std::to_string(id));
    }

    // Libraries must come before their first use, so this can be checked at once, unlike object
    // references, which wait for Resolve.
    void CheckLibrary(std::int32_t id) const {
        if (!graph_.libraries.count(id)) Fail("library id " + std::to_string(id) + " not declared before use");
    }

    void ReadNullRun(RecordType type) {
        // Held in 64 bits so that the one-byte and the four-byte form share the checks below, and
        // a negative four-byte count is still seen as negative.
        std::int64_t n = type == RecordType::ObjectNullMultiple256 ? in_.U8("null run") : in_.I32("null run");
        Frame& f = stack_.back();
        if (f.kind != Frame::Kind::Array) Fail("null run outside an array");
        if (n < 1) Fail("null run of " + std::to_string(n) + " objects");
        // Run has already popped full frames, so next is below count and the subtraction cannot
        // wrap. With 2 of 5 elements filled, a run of 3 is accepted and a run of 4 is refused.
        if (static_cast<std::uint64_t>(n) > f.count - f.next) Fail("null run past the end of its array");
        f.next += static_cast<std::uint64_t>(n);
    }

    // The extra description after a member's or element's binary type.
    void ReadTypeDetail(TypeInfo& t) {
        switch (t.type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray: {
                std::uint8_t p = in_.U8("member type");
                if (!IsValuePrimitive(p)) Fail("bad primitive type " + std::to_string(p));
                t.primitive = static_cast<PrimitiveType>(p);
                break;
            }
            case BinaryType::SystemClass:
                t.className = in_.String("member class name");
                Charge(t.className.size());
                break;
            case BinaryType::Class:
                t.className = in_.String("member class name");
                Charge(t.className.size());
                t.libraryId = in_.I32("member class library");
                CheckLibrary(t.libraryId);
                break;
            default: break;
        }
    }

    BinaryType ReadBinaryType(const char* what) {
        std::uint8_t b = in_.U8(what);
        if (b > kMaxBinaryType) Fail("bad binary type " + std::to_string(b));
        return static_cast<BinaryType>(b);
    }

    // Reads the header of a class object and leaves its members to Run. A ClassWithId record
    // reuses the description of an earlier object; the other forms bring their own, which is added
    // to graph_.classes for later records to share.
    void ReadClass(RecordType type) {
        std::int32_t id = in_.I32("class");
        std::uint32_t info;
        if (type == RecordType::ClassWithId) {
            std::int32_t metadataId = in_.I32("class");
            auto it = metadataById_.find(metadataId);
            if (it == metadataById_.end()) Fail("class metadata id " + std::to_string(metadataId) + " not seen before");
            info = it->second;
        } else {
            ClassInfo ci;
            ci.name = in_.String("class name");
            std::int32_t n = in_.I32("member count");
            // Each member name takes at least its length byte, so a larger count cannot be
            // genuine. Checking it here keeps a bogus count from reaching the charge and the
            // reserve.
            if (n < 0 || static_cast<std::size_t>(n) > in_.Remaining()) Fail("member count beyond the input");
            Charge(2 * sizeof(ClassInfo) + kMapNode + ci.name.size() + static_cast<std::size_t>(n) * sizeof(MemberInfo));
            ci.members.reserve(static_cast<std::size_t>(n));
            for (std::int32_t i = 0; i < n; ++i) {
                ci.members.push_back(MemberInfo{in_.String("member name"), {}});
                Charge(ci.members.back().name.size());
            }
            ci.typed = type == RecordType::SystemClassWithMembersAndTypes ||
                       type == RecordType::ClassWithMembersAndTypes;
            if (ci.typed) {
                // The stream holds the type bytes of all members first and their extra
                // descriptions after that, so the two loops cannot be merged.
                for (auto& m : ci.members) m.type.type = ReadBinaryType("member types");
                for (auto& m : ci.members) ReadTypeDetail(m.type);
            } else {
                ApplyKnownLayout(ci);
            }
            if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
                ci.libraryId = in_.I32("class library");
                CheckLibrary(ci.libraryId);
            }
            info = static_cast<std::uint32_t>(graph_.classes.size());
            graph_.classes.push_back(std::move(ci));
        }
        std::size_t members = graph_.classes[info].members.size();
        // Every member value takes at least a byte.
        if (members > in_.Remaining()) Fail("class members beyond the input");
        Charge(members * sizeof(Value));
        ClassObject obj{info, {}};
        obj.values.reserve(members);
        std::uint32_t index = NewObject(id, std::move(obj));
        // Only a record with its own description is registered, so a later ClassWithId must name
        // that object and not one that merely reused it. NewObject has already refused a repeated
        // id.
        if (type != RecordType::ClassWithId) metadataById_.emplace(id, info);
        Place(Value::Ref(id));
        PushFrame(Frame::Kind::Class, index, members);
    }

    // Reads shape and element type, then the elements at once if they are primitive; otherwise it
    // pushes a frame and Run reads them as records.
    void ReadArray(RecordType type, Slot slot) {
        ArrayObject a;
        a.record = type;
        std::int32_t id = in_.I32("array");
        if (type == RecordType::BinaryArray) {
            std::uint8_t kind = in_.U8("array kind");
            if (kind > kMaxArrayKind) Fail("bad array kind " + std::to_string(kind));
            a.kind = static_cast<ArrayKind>(kind);
            std::int32_t rank = in_.I32("array rank");
            bool multi = a.kind == ArrayKind::Rectangular || a.kind == ArrayKind::RectangularOffset;
            // Only the rectangular kinds may have more than one dimension; single and jagged
            // arrays must have rank 1.
            if (rank < 1 || rank > kMaxArrayRank || (!multi && rank != 1))
                Fail("bad array rank " + std::to_string(rank));
            a.count = 1;
            Charge(4 * static_cast<std::size_t>(rank) * sizeof(std::int32_t));
            for (std::int32_t i = 0; i < rank; ++i) {
                std::int32_t len = in_.I32("array lengths");
                if (len < 0) Fail("negative array length");
                a.lengths.push_back(len);
            }
            for (std::int32_t len : a.lengths) {
                std::int32_t lb = 0;
                if (HasLowerBounds(a.kind)) lb = in_.I32("array lower bounds");
                // Tests the highest index in 64 bits, where it cannot overflow. A lower bound of
                // 2147483647 passes with length 1 and fails with length 2.
                if (static_cast<std::int64_t>(lb) + len - 1 > std::numeric_limits<std::int32_t>::max())
                    Fail("array bounds overflow");
                a.lowerBounds.push_back(lb);
            }
            for (std::int32_t len : a.lengths) {
                // Dividing the limit avoids overflow in the product: for 65536 by 65536 the
                // quotient is 65535, so the second length is refused. A zero length makes the
                // count 0 for good, and the test for 0 then prevents a division by zero.
                if (a.count != 0 && static_cast<std::uint64_t>(len) > kMaxArrayElements / a.count)
                    Fail("array too large");
                a.count *= static_cast<std::uint64_t>(len);
            }
            a.element.type = ReadBinaryType("array element type");
            ReadTypeDetail(a.element);
        } else {
            Charge(4 * sizeof(std::int32_t));
            std::int32_t len = in_.I32("array length");
            if (len < 0) Fail("negative array length");
            a.lengths = {len};
            a.lowerBounds = {0};
            // Not compared with the remaining input for arrays of records, because one short null
            // run can fill a great many elements. No storage is reserved from this count for them
            // either.
            a.count = static_cast<std::uint64_t>(len);
            if (type == RecordType::ArraySinglePrimitive) {
                a.element.type = BinaryType::Primitive;
                std::uint8_t p = in_.U8("array element type");
                if (!IsValuePrimitive(p)) Fail("bad primitive type " + std::to_string(p));
                a.element.primitive = static_cast<PrimitiveType>(p);
            } else {
                a.element.type = type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
            }
        }
        if (expectArrayOf_ != PrimitiveType::None && (!a.IsPrimitive() || a.element.primitive != expectArrayOf_))
            Fail("array of other elements where an array of " + PrimitiveName(expectArrayOf_) + " belongs");
        if (a.IsPrimitive()) ReadPrimitiveElements(a);
        // Everything PushFrame needs is taken from the array before it is moved into the graph
        // below.
        Slot elementSlot = SlotFor(a.element.type);
        PrimitiveType elementArrayOf =
            a.element.type == BinaryType::PrimitiveArray ? a.element.primitive : PrimitiveType::None;
        bool records = !a.IsPrimitive();
        std::uint64_t count = a.count;
        std::uint32_t index = NewObject(id, std::move(a));
        // The first array at top level after such a message is its call array; recording its id
        // lifts the restriction in ReadRecord.
        if (slot == Slot::Top && expectCallArray_) {
            graph_.message->callArray = id;
            expectCallArray_ = false;
        }
        Place(Value::Ref(id));
        if (records) PushFrame(Frame::Kind::Array, index, count, elementSlot, elementArrayOf);
    }

    void ReadPrimitiveElements(ArrayObject& a) {
        PrimitiveType t = a.element.primitive;
        // Checked before anything is reserved, and by division so that a large count cannot
        // overflow a product. With a minimum of 4 bytes per element, 10 remaining bytes allow 2
        // elements.
        if (a.count > in_.Remaining() / MinWireSize(t)) Fail("array length beyond the input");
        if (t == PrimitiveType::Decimal) {
            Charge(a.count * sizeof(std::string));
            a.texts.reserve(a.count);
            for (std::uint64_t i = 0; i < a.count; ++i) {
                a.texts.push_back(ReadDecimal());
                Charge(a.texts.back().size());
            }
        } else {
            Charge(a.count * sizeof(std::uint64_t));
            a.bits.reserve(a.count);
            for (std::uint64_t i = 0; i < a.count; ++i) a.bits.push_back(ReadBits(t));
        }
    }

    Primitive ReadPrimitive(PrimitiveType t) {
        if (t == PrimitiveType::Decimal) return Primitive{t, 0, ReadDecimal()};
        return Primitive{t, ReadBits(t), {}};
    }

    std::string ReadDecimal() {
        std::string s = in_.String("decimal");
        if (!IsDecimalText(s)) Fail("bad decimal \"" + s.substr(0, 40) + "\"");
        return s;
    }

    // Returns every fixed-size primitive in one 64-bit form. Signed integers are sign-extended, so
    // an SByte byte of 0xFF becomes 64 one bits and casts back to -1; floating-point values keep
    // their raw bit pattern.
    std::uint64_t ReadBits(PrimitiveType t) {
        switch (t) {
            // Any non-zero byte counts as true and is stored as 1.
            case PrimitiveType::Boolean: return in_.U8("boolean") != 0;
            case PrimitiveType::Byte: return in_.U8("byte");
            case PrimitiveType::SByte:
                return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int8_t>(in_.U8("sbyte"))));
            case PrimitiveType::Int16:
                return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int16_t>(in_.U16("int16"))));
            case PrimitiveType::UInt16: return in_.U16("uint16");
            case PrimitiveType::Int32:
                return static_cast<std::uint64_t>(static_cast<std::int64_t>(in_.I32("int32")));
            case PrimitiveType::UInt32:
            case PrimitiveType::Single: return in_.U32("32-bit value");
            case PrimitiveType::Int64:
            case PrimitiveType::UInt64:
            case PrimitiveType::Double:
            case PrimitiveType::TimeSpan: return in_.U64("64-bit value");
            case PrimitiveType::DateTime: {
                std::uint64_t v = in_.U64("date-time");
                if ((v & kDateTimeTickMask) > kMaxDateTimeTicks) Fail("date-time out of range");
                return v;
            }
            case PrimitiveType::Char: {
                // A char takes one to four bytes, and its length is known only after decoding. It
                // is decoded from a view of the rest and consumed afterwards, so the offset in an
                // error message still points at the bad char.
                auto rest = in_.Rest();
                char32_t cp = 0;
                std::size_t len = DecodeUtf8(rest.data(), rest.size(), cp);
                if (len == 0) Fail(rest.empty() ? "truncated char" : "bad UTF-8 char");
                in_.Take(len, "char");
                return cp;
            }
            default: break;
        }
        Fail("bad primitive type " + std::to_string(static_cast<int>(t)));
    }

    std::string StringWithCode(const char* what) {
        if (in_.U8(what) != static_cast<std::uint8_t>(PrimitiveType::String))
            Fail(std::string(what) + " is not a string");
        return in_.String(what);
    }

    // Message values are written inline, with a type byte in front and no object id. Null and
    // String are handled here because ReadPrimitive cannot read them.
    Primitive ValueWithCode() {
        std::uint8_t p = in_.U8("message value");
        if (p == static_cast<std::uint8_t>(PrimitiveType::Null)) return Primitive{PrimitiveType::Null, 0, {}};
        if (p == static_cast<std::uint8_t>(PrimitiveType::String))
            return Primitive{PrimitiveType::String, 0, in_.String("message value")};
        if (!IsValuePrimitive(p)) Fail("bad primitive type " + std::to_string(p));
        return ReadPrimitive(static_cast<PrimitiveType>(p));
    }

    std::vector<Primitive> ValuesWithCode() {
        std::int32_t n = in_.I32("message arguments");
        // Each argument takes at least its type byte, which bounds the count before memory is
        // reserved for it.
        if (n < 0 || static_cast<std::size_t>(n) > in_.Remaining()) Fail("argument count beyond the input");
        std::vector<Primitive> out;
        Charge(static_cast<std::size_t>(n) * sizeof(Primitive));
        out.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) {
            out.push_back(ValueWithCode());
            Charge(out.back().text.size());
        }
        return out;
    }

    void ReadMessage(bool isReturn) {
        namespace mf = message_flags;
        MethodMessage m;
        m.isReturn = isReturn;
        m.flags = in_.U32("message flags");
        // Clearing the lowest set bit leaves 0 when at most one bit was set: 4 & 3 is 0, but 6 & 5
        // is 4. No bit set also passes.
        auto atMostOne = [](std::uint32_t bits) { return (bits & (bits - 1)) == 0; };
        std::uint32_t f = m.flags;
        // Refuses unknown bits, two choices from one group, return flags on a call, and signature
        // or generic-method flags on a return. An exception in the array also excludes every
        // return-value flag.
        if ((f & ~mf::kAll) || !atMostOne(f & mf::kArgs) || !atMostOne(f & mf::kContext) ||
            !atMostOne(f & mf::kReturn) || ((f & mf::ExceptionInArray) && (f & mf::kReturn)) ||
            (!isReturn && (f & (mf::kReturn | mf::ExceptionInArray))) ||
            (isReturn && (f & (mf::MethodSignatureInArray | mf::GenericMethod))))
            Fail("bad message flags");
        if (!isReturn) {
            m.methodName = StringWithCode("method name");
            m.typeName = StringWithCode("type name");
        } else if (f & mf::ReturnValueInline) {
            m.returnValue = ValueWithCode();
        }
        if (f & mf::ContextInline) m.callContext = StringWithCode("call context");
        if (f & mf::ArgsInline) m.args = ValuesWithCode();
        graph_.message = std::move(m);
        // The message is stored first, because ReadArray writes the array's id into it when this
        // flag is set.
        expectCallArray_ = (f & mf::kNeedsCallArray) != 0;
    }

    // Runs after the message end, when every object is registered, so forward and circular
    // references are accepted. A target of the wrong kind is refused only where the slot asked for
    // an array of one primitive type.
    void Resolve() {
        for (const Reference& r : references_) {
            const Object* target = graph_.Find(r.id);
            if (!target) Fail("reference to missing object id " + std::to_string(r.id));
            if (r.arrayOf == PrimitiveType::None) continue;
            const auto* a = std::get_if<ArrayObject>(&target->body);
            if (!a || !a->IsPrimitive() || a->element.primitive != r.arrayOf)
                Fail("reference to object id " + std::to_string(r.id) + " where an array of " +
                     PrimitiveName(r.arrayOf) + " belongs");
        }
        // A stream with a method message need not contain its root id. Without a message a missing
        // root is an error, unless the first top-level value was null.
        if (!graph_.message && !graph_.Find(graph_.rootId)) {
            if (!nullRoot_) Fail("root object id " + std::to_string(graph_.rootId) + " not in the stream");
            graph_.nullRoot = true;
        }
    }

    // Member types of an untyped class record, from a layout known for its class name.
    void ApplyKnownLayout(ClassInfo& ci) const {
        // The first layout with the class name is used, and its members are matched by name, so
        // their order may differ from the stream's. Members it does not list, and classes without
        // a layout, keep the default type.
        for (const KnownLayout& layout : options_.layouts) {
            if (layout.className != ci.name) continue;
            for (MemberInfo& m : ci.members)
                for (const auto& [name, type] : layout.members)
                    if (name == m.name) m.type = type;
            return;
        }
    }

    static std::string PrimitiveName(PrimitiveType t) {
        switch (t) {
            case PrimitiveType::Boolean: return "Boolean";
            case PrimitiveType::Int32: return "Int32";
            default: return "primitive type " + std::to_string(static_cast<int>(t));
        }
    }

    // Counts bytes the graph is about to take; past the budget the stream is refused.
    void Charge(std::size_t bytes) {
        // A running total that is not reduced when frames are popped or temporary storage is
        // freed, so it bounds the whole work of decoding, not the peak alone.
        used_ += bytes;
        if (used_ > limit_)
            Fail("stream needs more than " + std::to_string(limit_) + " bytes of memory");
    }

    // Rough cost of one node of an ordered map, and of the parser's own fixed parts.
    static constexpr std::size_t kMapNode = 64;
    static constexpr std::size_t kBaseCost = 512;

    struct Reference {
        std::int32_t id = 0;
        PrimitiveType arrayOf = PrimitiveType::None;  // the slot was declared as an array of this primitive
    };

    ByteReader in_;
    const DecodeOptions& options_;
    std::size_t limit_ = 0;
    std::size_t used_ = 0;
    // Valid for one record: Run sets it before each ReadRecord call, and None means no
    // restriction.
    PrimitiveType expectArrayOf_ = PrimitiveType::None;  // what the record being read must be an array of
    Graph graph_;
    std::vector<Frame> stack_;
    std::map<std::int32_t, std::uint32_t> metadataById_;  // class object id -> Graph::classes index
    std::vector<Reference> references_;
    bool expectCallArray_ = false;
    bool sawTopValue_ = false;
    bool nullRoot_ = false;  // the first top-level value was a null
};

}  // namespace

// Turns every exception from the parser into an error text, so callers test ok instead of
// catching. The graph is assigned only when Run succeeds, so a failed decode hands out no partial
// one.
DecodeOutcome Decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    DecodeOutcome out;
    Parser parser(bytes, options);
    try {
        out.graph = parser.Run();
        out.ok = true;
        // Reading stops at the message end, so bytes after it are not an error here; a caller can
        // find them by comparing this with the input size.
        out.consumed = parser.Offset();
    } catch (const DecodeError& e) {
        out.error = std::string(e.what()) + " (byte " + std::to_string(parser.Offset()) + ")";
    } catch (const std::bad_alloc&) {
        // This handler must stay ahead of the std::exception one, which would catch bad_alloc as
        // well.
        out.error = "out of memory";
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

}  // namespace game::save::nrbf
