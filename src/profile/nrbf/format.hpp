// Wire constants of the binary-formatter stream the save file is written in: record tags, member and array
// kinds, primitive codes and method-message flags. Shared by the stream decoder and the profile encoder.
#pragma once
#include <cstddef>
#include <cstdint>

namespace game::save::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// How a class member or array element is declared.
enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};
inline constexpr std::uint8_t kMaxBinaryType = 7;

enum class PrimitiveType : std::uint8_t {
    None = 0,  // not a wire value: "no primitive type" in descriptions
    Boolean = 1,
    Byte = 2,
    Char = 3,
    // 4 is unused on the wire
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,    // only in method-message values
    String = 18,  // only in method-message values
};

// True for the codes that may appear as a member, array element or typed value (everything but Null/String).
constexpr bool IsValuePrimitive(std::uint8_t code) {
    return code >= 1 && code <= 16 && code != 4;
}

// Fewest bytes one value of the type takes on the wire (variable-size types count their shortest form).
constexpr std::size_t MinWireSize(PrimitiveType t) {
    switch (t) {
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16: return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single: return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime: return 8;
        default: return 1;
    }
}

enum class ArrayKind : std::uint8_t {
    Single = 0,
    Jagged = 1,
    Rectangular = 2,
    SingleOffset = 3,
    JaggedOffset = 4,
    RectangularOffset = 5,
};
inline constexpr std::uint8_t kMaxArrayKind = 5;
inline constexpr std::int32_t kMaxArrayRank = 32;

constexpr bool HasLowerBounds(ArrayKind k) {
    return k == ArrayKind::SingleOffset || k == ArrayKind::JaggedOffset || k == ArrayKind::RectangularOffset;
}

// Flags of a method call or return record.
namespace message_flags {
inline constexpr std::uint32_t NoArgs = 0x00000001;
inline constexpr std::uint32_t ArgsInline = 0x00000002;
inline constexpr std::uint32_t ArgsIsArray = 0x00000004;
inline constexpr std::uint32_t ArgsInArray = 0x00000008;
inline constexpr std::uint32_t NoContext = 0x00000010;
inline constexpr std::uint32_t ContextInline = 0x00000020;
inline constexpr std::uint32_t ContextInArray = 0x00000040;
inline constexpr std::uint32_t MethodSignatureInArray = 0x00000080;
inline constexpr std::uint32_t PropertiesInArray = 0x00000100;
inline constexpr std::uint32_t NoReturnValue = 0x00000200;
inline constexpr std::uint32_t ReturnValueVoid = 0x00000400;
inline constexpr std::uint32_t ReturnValueInline = 0x00000800;
inline constexpr std::uint32_t ReturnValueInArray = 0x00001000;
inline constexpr std::uint32_t ExceptionInArray = 0x00002000;
inline constexpr std::uint32_t GenericMethod = 0x00008000;

inline constexpr std::uint32_t kArgs = NoArgs | ArgsInline | ArgsIsArray | ArgsInArray;
inline constexpr std::uint32_t kContext = NoContext | ContextInline | ContextInArray;
inline constexpr std::uint32_t kReturn = NoReturnValue | ReturnValueVoid | ReturnValueInline | ReturnValueInArray;
inline constexpr std::uint32_t kAll = kArgs | kContext | kReturn | MethodSignatureInArray | PropertiesInArray |
                                      ExceptionInArray | GenericMethod;
// Any of these means an object array with the message's remaining parts follows the message record.
inline constexpr std::uint32_t kNeedsCallArray = ArgsIsArray | ArgsInArray | ContextInArray | MethodSignatureInArray |
                                                 PropertiesInArray | ReturnValueInArray | ExceptionInArray |
                                                 GenericMethod;
}  // namespace message_flags

}  // namespace game::save::nrbf
