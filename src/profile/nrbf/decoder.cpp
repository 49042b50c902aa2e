// Stream decoder: reads records one at a time, keeping the objects still being filled on an explicit stack
// (a class waiting for members, an array waiting for elements), so nesting depth costs heap, not call stack.
// Typed primitive members and primitive array elements are read raw; everything else is a record. After the
// message end, references are resolved and the graph is checked to be acyclic.
#include "profile/nrbf/decoder.hpp"

#include <limits>
#include <new>

#include "profile/nrbf/byte_reader.hpp"

namespace game::save::nrbf {
namespace {

// DateTime.MaxValue in ticks; the low 62 bits of a DateTime may not exceed it.
constexpr std::uint64_t kMaxDateTimeTicks = 3155378975999999999ULL;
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

[[noreturn]] void Fail(const std::string& why) { throw DecodeError(why); }

// Checks the text of a Decimal: [-]digits[.digits], a mantissa that fits 96 bits and at most 28 decimals.
bool IsDecimalText(const std::string& s) {
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-') ++i;
    std::string mantissa;
    std::size_t intDigits = 0, fracDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++intDigits) mantissa += s[i];
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++fracDigits) mantissa += s[i];
        if (fracDigits == 0) return false;
    }
    if (i != s.size() || intDigits + fracDigits == 0 || fracDigits > 28) return false;
    std::size_t lead = mantissa.find_first_not_of('0');
    if (lead == std::string::npos) return true;
    std::string_view digits(mantissa.data() + lead, mantissa.size() - lead);
    constexpr std::string_view kMax = "79228162514264337593543950335";  // 2^96 - 1
    return digits.size() < kMax.size() || (digits.size() == kMax.size() && digits <= kMax);
}

class Parser {
public:
    explicit Parser(std::span<const std::uint8_t> bytes) : in_(bytes) {}

    std::size_t Offset() const { return in_.Offset(); }

    Graph Run() {
        ReadHeader();
        stack_.push_back({});
        for (;;) {
            Frame& f = stack_.back();
            if (f.kind != Frame::Kind::Top && f.next >= f.count) {
                stack_.pop_back();
                continue;
            }
            Slot slot = f.slot;
            if (f.kind == Frame::Kind::Class) {
                auto& obj = std::get<ClassObject>(graph_.objects[f.object].body);
                const TypeInfo& type = graph_.classes[obj.classInfo].members[f.next].type;
                if (type.type == BinaryType::Primitive) {
                    obj.values.push_back(Value::Of(ReadPrimitive(type.primitive)));
                    ++f.next;
                    continue;
                }
                slot = SlotFor(type.type);
            }
            if (!ReadRecord(slot)) break;
        }
        Resolve();
        return std::move(graph_);
    }

private:
    struct Frame {
        enum class Kind : std::uint8_t { Top, Class, Array };
        Kind kind = Kind::Top;
        Slot slot = Slot::Top;    // what each element may be (arrays)
        std::uint32_t object = 0;  // index into graph_.objects
        std::uint64_t next = 0;    // next member / element to fill
        std::uint64_t count = 0;
    };

    void ReadHeader() {
        if (in_.U8("stream header") != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader))
            Fail("not a serialization stream: no header record");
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
        if (slot == Slot::Top && expectCallArray_ && type != RecordType::BinaryLibrary &&
            type != RecordType::ArraySingleObject)
            Fail("method message without its call array");
        switch (type) {
            case RecordType::SerializedStreamHeader: Fail("second stream header");
            case RecordType::BinaryLibrary: ReadLibrary(); return true;
            case RecordType::MessageEnd:
                if (stack_.size() != 1) Fail("message end inside an unfinished object");
                return false;
            case RecordType::ObjectNull: Place(Value::Null()); return true;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: ReadNullRun(type); return true;
            case RecordType::MemberReference: {
                if (slot == Slot::Top) Fail("reference at top level");
                std::int32_t id = in_.I32("reference");
                if (id <= 0) Fail("reference to non-positive id " + std::to_string(id));
                references_.push_back(id);
                Place(Value::Ref(id));
                return true;
            }
            case RecordType::MemberPrimitiveTyped: {
                if (slot != Slot::Any) Fail(std::string("typed primitive ") + SlotName(slot));
                std::uint8_t p = in_.U8("typed primitive");
                if (!IsValuePrimitive(p)) Fail("bad primitive type " + std::to_string(p));
                Place(Value::Of(ReadPrimitive(static_cast<PrimitiveType>(p))));
                return true;
            }
            case RecordType::BinaryObjectString: {
                if (slot == Slot::Array) Fail(std::string("string ") + SlotName(slot));
                std::int32_t id = in_.I32("string");
                std::string text = in_.String("string");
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
        Fail("unknown record type " + std::to_string(code));
    }

    // Puts a value into the slot being filled (top-level values only count for the null-root case).
    void Place(Value v) {
        Frame& f = stack_.back();
        switch (f.kind) {
            case Frame::Kind::Top:
                if (!sawTopValue_) nullRoot_ = v.kind == Value::Kind::Null;
                sawTopValue_ = true;
                return;
            case Frame::Kind::Class:
                std::get<ClassObject>(graph_.objects[f.object].body).values.push_back(std::move(v));
                break;
            case Frame::Kind::Array:
                if (v.kind != Value::Kind::Null)
                    std::get<ArrayObject>(graph_.objects[f.object].body).items.emplace_back(f.next, std::move(v));
                break;
        }
        ++f.next;
    }

    std::uint32_t NewObject(std::int32_t id, decltype(Object::body) body) {
        if (id == 0) Fail("object id 0");
        auto index = static_cast<std::uint32_t>(graph_.objects.size());
        if (!graph_.byId.emplace(id, index).second) Fail("duplicate object id " + std::to_string(id));
        graph_.objects.push_back(Object{id, std::move(body)});
        return index;
    }

    void PushFrame(Frame::Kind kind, std::uint32_t object, std::uint64_t count, Slot slot = Slot::Any) {
        if (count > 0) stack_.push_back(Frame{kind, slot, object, 0, count});
    }

    void ReadLibrary() {
        std::int32_t id = in_.I32("library");
        std::string name = in_.String("library name");
        if (id <= 0) Fail("library id " + std::to_string(id) + " is not positive");
        if (!graph_.libraries.emplace(id, std::move(name)).second) Fail("duplicate library id " + std::to_string(id));
    }

    void CheckLibrary(std::int32_t id) const {
        if (!graph_.libraries.count(id)) Fail("library id " + std::to_string(id) + " not declared before use");
    }

    void ReadNullRun(RecordType type) {
        std::int64_t n = type == RecordType::ObjectNullMultiple256 ? in_.U8("null run") : in_.I32("null run");
        Frame& f = stack_.back();
        if (f.kind != Frame::Kind::Array) Fail("null run outside an array");
        if (n < 0 || static_cast<std::uint64_t>(n) > f.count - f.next) Fail("null run past the end of its array");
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
            case BinaryType::SystemClass: t.className = in_.String("member class name"); break;
            case BinaryType::Class:
                t.className = in_.String("member class name");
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
            if (n < 0 || static_cast<std::size_t>(n) > in_.Remaining()) Fail("member count beyond the input");
            for (std::int32_t i = 0; i < n; ++i) ci.members.push_back(MemberInfo{in_.String("member name"), {}});
            ci.typed = type == RecordType::SystemClassWithMembersAndTypes ||
                       type == RecordType::ClassWithMembersAndTypes;
            if (ci.typed) {
                for (auto& m : ci.members) m.type.type = ReadBinaryType("member types");
                for (auto& m : ci.members) ReadTypeDetail(m.type);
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
        ClassObject obj{info, {}};
        obj.values.reserve(members);
        std::uint32_t index = NewObject(id, std::move(obj));
        if (type != RecordType::ClassWithId) metadataById_.emplace(id, info);
        Place(Value::Ref(id));
        PushFrame(Frame::Kind::Class, index, members);
    }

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
            if (rank < 1 || rank > kMaxArrayRank || (!multi && rank != 1))
                Fail("bad array rank " + std::to_string(rank));
            a.count = 1;
            for (std::int32_t i = 0; i < rank; ++i) {
                std::int32_t len = in_.I32("array lengths");
                if (len < 0) Fail("negative array length");
                a.lengths.push_back(len);
            }
            for (std::int32_t len : a.lengths) {
                std::int32_t lb = 0;
                if (HasLowerBounds(a.kind)) lb = in_.I32("array lower bounds");
                if (static_cast<std::int64_t>(lb) + len - 1 > std::numeric_limits<std::int32_t>::max())
                    Fail("array bounds overflow");
                a.lowerBounds.push_back(lb);
            }
            for (std::int32_t len : a.lengths) {
                if (a.count != 0 && static_cast<std::uint64_t>(len) > kMaxArrayElements / a.count)
                    Fail("array too large");
                a.count *= static_cast<std::uint64_t>(len);
            }
            a.element.type = ReadBinaryType("array element type");
            ReadTypeDetail(a.element);
        } else {
            std::int32_t len = in_.I32("array length");
            if (len < 0) Fail("negative array length");
            a.lengths = {len};
            a.lowerBounds = {0};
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
        if (a.IsPrimitive()) ReadPrimitiveElements(a);
        Slot elementSlot = SlotFor(a.element.type);
        bool records = !a.IsPrimitive();
        std::uint64_t count = a.count;
        std::uint32_t index = NewObject(id, std::move(a));
        if (slot == Slot::Top && expectCallArray_) {
            graph_.message->callArray = id;
            expectCallArray_ = false;
        }
        Place(Value::Ref(id));
        if (records) PushFrame(Frame::Kind::Array, index, count, elementSlot);
    }

    void ReadPrimitiveElements(ArrayObject& a) {
        PrimitiveType t = a.element.primitive;
        if (a.count > in_.Remaining() / MinWireSize(t)) Fail("array length beyond the input");
        if (t == PrimitiveType::Decimal) {
            a.texts.reserve(a.count);
            for (std::uint64_t i = 0; i < a.count; ++i) a.texts.push_back(ReadDecimal());
        } else {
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

    std::uint64_t ReadBits(PrimitiveType t) {
        switch (t) {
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
        if (n < 0 || static_cast<std::size_t>(n) > in_.Remaining()) Fail("argument count beyond the input");
        std::vector<Primitive> out;
        out.reserve(static_cast<std::size_t>(n));
        for (std::int32_t i = 0; i < n; ++i) out.push_back(ValueWithCode());
        return out;
    }

    void ReadMessage(bool isReturn) {
        namespace mf = message_flags;
        MethodMessage m;
        m.isReturn = isReturn;
        m.flags = in_.U32("message flags");
        auto atMostOne = [](std::uint32_t bits) { return (bits & (bits - 1)) == 0; };
        std::uint32_t f = m.flags;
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
        expectCallArray_ = (f & mf::kNeedsCallArray) != 0;
    }

    void Resolve() {
        for (std::int32_t id : references_)
            if (!graph_.Find(id)) Fail("reference to missing object id " + std::to_string(id));
        if (!graph_.message && !graph_.Find(graph_.rootId)) {
            if (!nullRoot_) Fail("root object id " + std::to_string(graph_.rootId) + " not in the stream");
            graph_.nullRoot = true;
        }
        CheckAcyclic();
    }

    // Object ids a node refers to, one at a time.
    const Value* Edge(const Object& o, std::size_t k) const {
        if (auto* c = std::get_if<ClassObject>(&o.body)) return k < c->values.size() ? &c->values[k] : nullptr;
        if (auto* a = std::get_if<ArrayObject>(&o.body)) return k < a->items.size() ? &a->items[k].second : nullptr;
        return nullptr;
    }

    // Iterative depth-first search; an edge back to an object still on the path is a cycle.
    void CheckAcyclic() const {
        enum : std::uint8_t { New, OnPath, Done };
        std::vector<std::uint8_t> state(graph_.objects.size(), New);
        std::vector<std::pair<std::uint32_t, std::size_t>> path;
        for (std::uint32_t start = 0; start < graph_.objects.size(); ++start) {
            if (state[start] != New) continue;
            state[start] = OnPath;
            path.emplace_back(start, 0);
            while (!path.empty()) {
                auto& [node, edge] = path.back();
                const Value* v = Edge(graph_.objects[node], edge++);
                if (!v) {
                    state[node] = Done;
                    path.pop_back();
                    continue;
                }
                if (v->kind != Value::Kind::Object) continue;
                std::uint32_t target = graph_.byId.at(v->object);
                if (state[target] == OnPath)
                    Fail("reference cycle through object id " + std::to_string(v->object));
                if (state[target] == New) {
                    state[target] = OnPath;
                    path.emplace_back(target, 0);
                }
            }
        }
    }

    ByteReader in_;
    Graph graph_;
    std::vector<Frame> stack_;
    std::map<std::int32_t, std::uint32_t> metadataById_;  // class object id -> Graph::classes index
    std::vector<std::int32_t> references_;
    bool expectCallArray_ = false;
    bool sawTopValue_ = false;
    bool nullRoot_ = false;  // the first top-level value was a null
};

}  // namespace

DecodeOutcome Decode(std::span<const std::uint8_t> bytes) {
    DecodeOutcome out;
    Parser parser(bytes);
    try {
        out.graph = parser.Run();
        out.ok = true;
        out.consumed = parser.Offset();
    } catch (const DecodeError& e) {
        out.error = std::string(e.what()) + " (byte " + std::to_string(parser.Offset()) + ")";
    } catch (const std::bad_alloc&) {
        out.error = "out of memory";
    } catch (const std::exception& e) {
        out.error = e.what();
    }
    return out;
}

}  // namespace game::save::nrbf
