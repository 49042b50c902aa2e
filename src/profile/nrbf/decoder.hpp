// Decodes a whole binary-formatter stream (header to message end) into a Graph, for untrusted input: every
// count is checked against the bytes left before anything is reserved, nesting is walked with an explicit
// stack, the memory the graph takes is bounded, and references are resolved (forward ones too) and checked for
// missing ids at the end. Object graphs may be cyclic. Bytes after the message-end record are ignored. Never
// throws.
#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "profile/nrbf/graph.hpp"

namespace game::save::nrbf {

struct DecodeOutcome {
    bool ok = false;
    std::string error;      // why not, with the byte offset, when !ok
    std::size_t consumed = 0;  // bytes up to and including the message end, when ok
    Graph graph;
};

// Member types known out of band for a class that a record may carry without them (ClassWithMembers and
// SystemClassWithMembers): an untyped record of this class name reads the listed members by these types.
struct KnownLayout {
    std::string_view className;
    std::vector<std::pair<std::string_view, TypeInfo>> members;
};

struct DecodeOptions {
    std::vector<KnownLayout> layouts;
    // Most bytes of memory the graph may take, 0 for the default: 64 times the input or 64 MiB, whichever is
    // less. A stream that needs more is refused.
    std::size_t memoryLimit = 0;
};

inline constexpr std::size_t kMemoryPerInputByte = 64;
inline constexpr std::size_t kMaxMemory = std::size_t{64} << 20;

DecodeOutcome Decode(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});

}  // namespace game::save::nrbf
