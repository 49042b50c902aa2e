// Fuzzes the save decoder with arbitrary bytes. Besides not crashing, a record that decodes must survive
// encode -> decode unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "profile/save_codec.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace game::save;
    DecodeResult first = DecodeGameData(std::span<const std::uint8_t>(data, size));
    if (first.status != DecodeStatus::Ok) return 0;
    if (!first.data) std::abort();
    std::vector<std::uint8_t> again = EncodeGameData(*first.data);
    DecodeResult second = DecodeGameData(again);
    if (second.status != DecodeStatus::Ok || !second.data || !(*second.data == *first.data)) {
        std::fprintf(stderr, "re-encoded record did not decode to the same record: %s\n", second.error.c_str());
        std::abort();
    }
    return 0;
}
