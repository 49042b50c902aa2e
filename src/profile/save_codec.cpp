// Profile record <-> binary-formatter stream. Encoding writes the exact layout the game has always written;
// decoding goes through the general stream decoder and then picks the members out of the root by name.
#include "profile/save_codec.hpp"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "profile/nrbf/byte_writer.hpp"
#include "profile/nrbf/decoder.hpp"

namespace game::save {
namespace {

using nrbf::ArrayObject;
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;
using nrbf::Value;

// Object ids the game writes.
constexpr std::int32_t kRootId = 1;
// The class record names this id, and the library record that defines it is written first.
constexpr std::int32_t kLibraryId = 2;
// The root refers to this id before the array itself has been written, so readers meet a forward
// reference.
constexpr std::int32_t kUnlockedId = 3;
// Appears in the stream only when PendingToWrite returns more than 0.
constexpr std::int32_t kPendingId = 4;

// One row describes a member both for writing the class record and for reading records that carry
// no types.
struct MemberLayout {
    std::string_view name;
    BinaryType type;
    PrimitiveType primitive;  // the value type, or the element type of an array
};

// The row order is the wire order. EncodeGameData writes the values by hand in this same order, so
// a row added or moved here needs the same change there; reading goes by name and does not depend
// on it.
constexpr std::array<MemberLayout, 12> kMembers = {{
    {"coinNo", BinaryType::Primitive, PrimitiveType::Int32},
    {"bestScore", BinaryType::Primitive, PrimitiveType::Int32},
    {"characterUnlocked", BinaryType::PrimitiveArray, PrimitiveType::Boolean},
    {"characterSelected", BinaryType::Primitive, PrimitiveType::Int32},
    {"isFbGet", BinaryType::Primitive, PrimitiveType::Boolean},
    {"isIgGet", BinaryType::Primitive, PrimitiveType::Boolean},
    {"isFbGet2", BinaryType::Primitive, PrimitiveType::Boolean},
    {"isIgGet2", BinaryType::Primitive, PrimitiveType::Boolean},
    {"isFbGet3", BinaryType::Primitive, PrimitiveType::Boolean},
    {"isIgGet3", BinaryType::Primitive, PrimitiveType::Boolean},
    {"PendingUnlockNo", BinaryType::Primitive, PrimitiveType::Int32},
    {"PendingUnlock", BinaryType::PrimitiveArray, PrimitiveType::Int32},
}};

// How many pending entries get written: the count, capped by what the array holds; 0 means a null.
std::size_t PendingToWrite(const GameData& d) {
    // The sign is tested before the cast below, which would turn a negative count into a huge one.
    // A count of 3 with 2 entries held gives 2, and an empty array gives 0, the same as an absent
    // one.
    if (d.PendingUnlockNo <= 0 || !d.PendingUnlock) return 0;
    return std::min(static_cast<std::size_t>(d.PendingUnlockNo), d.PendingUnlock->size());
}

// The member types of the game's record, for class records that carry none.
const nrbf::DecodeOptions& LayoutOptions() {
    // Built on first use and then shared by later calls. The member names are views of the
    // literals in kMembers, so they stay valid as long as the options do.
    static const nrbf::DecodeOptions options = [] {
        nrbf::KnownLayout layout{kClassName, {}};
        for (const auto& m : kMembers) layout.members.emplace_back(m.name, nrbf::TypeInfo{m.type, m.primitive, {}, 0});
        nrbf::DecodeOptions o;
        o.layouts.push_back(std::move(layout));
        return o;
    }();
    return options;
}

// Kept apart from other exceptions so that DecodeGameData can report a readable stream with
// unusable contents as Invalid instead of Malformed.
struct InvalidRecord : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Reads the members of a root object already known to be a class named GameData.
class MemberReader {
public:
    // Keeps references only, so the graph and the object must outlive the reader.
    MemberReader(const nrbf::Graph& g, const nrbf::ClassObject& obj)
        : graph_(g), obj_(obj), info_(g.classes[obj.classInfo]) {}

    // The type must match exactly; an Int16 or Int64 is refused, not converted. The bits are
    // sign-extended, so narrowing them gives back the stored value, -1 included.
    std::int32_t Int(std::string_view name) {
        const Value& v = Member(name);
        if (v.kind != Value::Kind::Primitive || !v.primitive.Is(PrimitiveType::Int32))
            throw InvalidRecord(std::string(name) + " is not an Int32");
        return static_cast<std::int32_t>(v.primitive.AsInt64());
    }

    bool Bool(std::string_view name) {
        const Value& v = Member(name);
        if (v.kind != Value::Kind::Primitive || !v.primitive.Is(PrimitiveType::Boolean))
            throw InvalidRecord(std::string(name) + " is not a Boolean");
        return v.primitive.bits != 0;
    }

    // The member's one-dimensional array of `element`, or null when the member is null.
    const ArrayObject* Array(std::string_view name, PrimitiveType element) {
        const Value& v = Member(name);
        if (v.kind == Value::Kind::Null) return nullptr;
        // An inline primitive leaves this null and so ends in the same error as an object that is
        // not an array.
        const nrbf::Object* o = v.kind == Value::Kind::Object ? graph_.Find(v.object) : nullptr;
        const auto* a = o ? std::get_if<ArrayObject>(&o->body) : nullptr;
        // IsVectorOf also turns away arrays with several dimensions or a non-zero lower bound, so
        // callers can index `bits` from 0 up to `count`.
        if (!a || !a->IsVectorOf(element))
            throw InvalidRecord(std::string(name) + " is not an array of " +
                                (element == PrimitiveType::Boolean ? "Boolean" : "Int32"));
        return a;
    }

private:
    // FindMember tells a missing name (-1) from a repeated one (-2), and both throw. A repeated
    // name is refused because either value could be the intended one. The index fits `values`,
    // which holds one entry per member.
    const Value& Member(std::string_view name) {
        int i = info_.FindMember(name);
        if (i == -1) throw InvalidRecord("member " + std::string(name) + " missing");
        if (i < 0) throw InvalidRecord("member " + std::string(name) + " appears more than once");
        return obj_.values[static_cast<std::size_t>(i)];
    }

    const nrbf::Graph& graph_;
    const nrbf::ClassObject& obj_;
    const nrbf::ClassInfo& info_;
};

// Looks members up by name, so their order in the stream is free and unknown extra members are
// ignored. The first bad member throws, and no partly filled record gets out.
GameData ReadGameData(const nrbf::Graph& g, const nrbf::ClassObject& obj) {
    MemberReader r(g, obj);
    GameData d;
    d.coinNo = r.Int("coinNo");
    d.bestScore = r.Int("bestScore");
    const ArrayObject* unlocked = r.Array("characterUnlocked", PrimitiveType::Boolean);
    if (!unlocked) throw InvalidRecord("characterUnlocked is null");
    // Checked before the loop below indexes `bits`. A longer array is accepted and its surplus
    // entries are dropped.
    if (unlocked->count < static_cast<std::uint64_t>(TOTALCHARACTERNO))
        throw InvalidRecord("characterUnlocked has " + std::to_string(unlocked->count) + " entries, fewer than " +
                            std::to_string(TOTALCHARACTERNO));
    for (int i = 0; i < TOTALCHARACTERNO; ++i) d.characterUnlocked[i] = unlocked->bits[i] != 0;
    d.characterSelected = r.Int("characterSelected");
    d.isFbGet = r.Bool("isFbGet");
    d.isIgGet = r.Bool("isIgGet");
    d.isFbGet2 = r.Bool("isFbGet2");
    d.isIgGet2 = r.Bool("isIgGet2");
    d.isFbGet3 = r.Bool("isFbGet3");
    d.isIgGet3 = r.Bool("isIgGet3");
    // Has to be read before the array, because it limits how many entries are copied.
    d.PendingUnlockNo = r.Int("PendingUnlockNo");
    if (const ArrayObject* pending = r.Array("PendingUnlock", PrimitiveType::Int32)) {
        // Made present even if nothing gets copied, so ValidateGameData can tell a short array
        // from an absent one.
        d.PendingUnlock.emplace();
        // Only the counted entries matter; never copy more than that.
        std::size_t n = std::min<std::uint64_t>(pending->count, d.PendingUnlockNo > 0 ? d.PendingUnlockNo : 0);
        // With 5 entries and a count of 3, three are copied. With 2 entries and a count of 3, both
        // are copied and ValidateGameData then rejects the record.
        for (std::size_t i = 0; i < n; ++i)
            d.PendingUnlock->push_back(static_cast<std::int32_t>(static_cast<std::int64_t>(pending->bits[i])));
    }
    if (auto why = ValidateGameData(d)) throw InvalidRecord(*why);
    if (d.PendingUnlockNo <= 0) d.PendingUnlock.reset();  // an uncounted array means nothing
    return d;
}

}  // namespace

// Writes the header, library, root class record, the arrays it refers to and the end mark, in that
// order. PendingToWrite is asked once, so the reference, the array length and the entries agree.
std::vector<std::uint8_t> EncodeGameData(const GameData& d, std::string_view libraryName) {
    nrbf::ByteWriter w;
    std::size_t pending = PendingToWrite(d);
    w.Reserve(320 + libraryName.size() + 4 * pending);
    w.Header(kRootId);
    w.Library(kLibraryId, libraryName);

    w.Record(RecordType::ClassWithMembersAndTypes).I32(kRootId).String(kClassName);
    w.I32(static_cast<std::int32_t>(kMembers.size()));
    // Names, kinds and primitive codes go out as three separate runs, not member by member. The
    // last run works because each row is a Primitive or PrimitiveArray, whose extra type
    // information is one primitive code; another kind would need something else there.
    for (const auto& m : kMembers) w.String(m.name);
    for (const auto& m : kMembers) w.Type(m.type);
    for (const auto& m : kMembers) w.Type(m.primitive);
    w.I32(kLibraryId);

    // From here on the values follow in kMembers order without names. The two arrays are
    // represented by references, or by a null for absent pending entries.
    w.I32(d.coinNo).I32(d.bestScore).Reference(kUnlockedId).I32(d.characterSelected);
    w.Bool(d.isFbGet).Bool(d.isIgGet).Bool(d.isFbGet2).Bool(d.isIgGet2).Bool(d.isFbGet3).Bool(d.isIgGet3);
    w.I32(d.PendingUnlockNo);
    if (pending > 0)
        w.Reference(kPendingId);
    else
        w.Null();

    // The length is fixed at TOTALCHARACTERNO, so the loop below must write exactly that many
    // Booleans or the following records would be read from the wrong offset.
    w.Record(RecordType::ArraySinglePrimitive).I32(kUnlockedId).I32(TOTALCHARACTERNO).Type(PrimitiveType::Boolean);
    for (bool owned : d.characterUnlocked) w.Bool(owned);
    // Must be the same test as for the reference above; otherwise the root would name an array
    // that is not in the stream.
    if (pending > 0) {
        w.Record(RecordType::ArraySinglePrimitive).I32(kPendingId).I32(static_cast<std::int32_t>(pending));
        w.Type(PrimitiveType::Int32);
        for (std::size_t i = 0; i < pending; ++i) w.I32((*d.PendingUnlock)[i]);
    }
    w.End();
    return w.Take();
}

// Returns the reason for a refusal, or nothing when the record is consistent. With a count of 0 or
// less the array is not looked at, and an array longer than the count is fine.
std::optional<std::string> ValidateGameData(const GameData& d) {
    if (d.PendingUnlockNo <= 0) return std::nullopt;
    if (!d.PendingUnlock) return "PendingUnlockNo is " + std::to_string(d.PendingUnlockNo) + " but PendingUnlock is absent";
    if (d.PendingUnlock->size() < static_cast<std::size_t>(d.PendingUnlockNo))
        return "PendingUnlock has " + std::to_string(d.PendingUnlock->size()) + " entries, fewer than PendingUnlockNo " +
               std::to_string(d.PendingUnlockNo);
    return std::nullopt;
}

const char* ToString(DecodeStatus status) {
    switch (status) {
        case DecodeStatus::Ok: return "ok";
        case DecodeStatus::NotGameData: return "not a profile record";
        case DecodeStatus::Malformed: return "malformed";
        case DecodeStatus::Invalid: return "invalid profile record";
    }
    return "?";
}

// Failures come back as a status with a text: Malformed when the stream cannot be decoded,
// NotGameData when its root is something else, Invalid when a GameData root has unusable members.
DecodeResult DecodeGameData(std::span<const std::uint8_t> bytes) {
    DecodeResult result;
    try {
        // An untyped class record reads GameData's members by the game's own layout; a writer that boxed every
        // value in a record of its own instead decodes without it.
        nrbf::DecodeOutcome out = nrbf::Decode(bytes, LayoutOptions());
        if (!out.ok) {
            nrbf::DecodeOutcome boxed = nrbf::Decode(bytes);
            if (!boxed.ok) {
                result.status = DecodeStatus::Malformed;
                // When both attempts fail, the error of the first one, made with the game's
                // layout, is reported.
                result.error = out.error;
                return result;
            }
            out = std::move(boxed);
        }
        const nrbf::Graph& g = out.graph;
        // Set ahead of the checks so that each early return below carries this status.
        result.status = DecodeStatus::NotGameData;
        // Comes before the root check, because Root() is also null for a message and would lead to
        // the wrong explanation.
        if (g.message) {
            result.error = std::string("the stream holds a remoting method ") +
                           (g.message->isReturn ? "return" : "call") + ", not a profile";
            return result;
        }
        const nrbf::Object* root = g.Root();
        if (!root) {
            result.error = "the stream's root is null";
            return result;
        }
        const auto* obj = std::get_if<nrbf::ClassObject>(&root->body);
        if (!obj) {
            result.error = std::holds_alternative<nrbf::StringObject>(root->body) ? "the stream's root is a string"
                                                                                  : "the stream's root is an array";
            return result;
        }
        const std::string& name = g.classes[obj->classInfo].name;
        if (name != kClassName) {
            // The name comes from the stream and can be very long, so at most 200 bytes of it
            // enter the message.
            result.error = "the stream's root is a \"" + name.substr(0, 200) + "\", not a \"GameData\"";
            return result;
        }
        result.data = ReadGameData(g, *obj);
        // Reached only if ReadGameData did not throw; otherwise a handler below replaces the
        // status set earlier.
        result.status = DecodeStatus::Ok;
        result.error.clear();
    } catch (const InvalidRecord& e) {
        result.status = DecodeStatus::Invalid;
        result.error = e.what();
    } catch (const std::exception& e) {
        // Catches the remaining standard exceptions, such as a failed allocation. It has to follow
        // the InvalidRecord handler, since that type derives from std::exception too and would end
        // up here as Malformed.
        result.status = DecodeStatus::Malformed;
        result.error = e.what();
    }
    return result;
}

}  // namespace game::save
