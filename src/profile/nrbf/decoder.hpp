// Decodes a whole binary-formatter stream (header to message end) into a Graph, for untrusted input: every
// count is checked against the bytes left before anything is reserved, nesting is walked with an explicit
// stack, and references are resolved (forward ones too) and checked for missing ids and cycles at the end.
// Bytes after the message-end record are ignored. Never throws.
#pragma once
#include <cstdint>
#include <span>
#include <string>

#include "profile/nrbf/graph.hpp"

namespace game::save::nrbf {

struct DecodeOutcome {
    bool ok = false;
    std::string error;      // why not, with the byte offset, when !ok
    std::size_t consumed = 0;  // bytes up to and including the message end, when ok
    Graph graph;
};

DecodeOutcome Decode(std::span<const std::uint8_t> bytes);

}  // namespace game::save::nrbf
