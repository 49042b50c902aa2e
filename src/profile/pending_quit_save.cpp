// The pending quit save's file format.
#include "profile/pending_quit_save.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "host/platform/clock.hpp"

namespace game {

namespace {

// Turns a PendingQuitSave into four text lines followed by the raw record bytes, and back. The
// account goes through Hex on the way out and Unhex on the way in, so a space or line break in a
// name cannot upset the line-based header. Decoding takes the lines in order with one shared
// position, and whatever lies behind the fourth line becomes the data untouched.
constexpr std::string_view kHeader = "quorvanta pending cloud save 1";

// Two lower-case digits per byte, high half first: "A" (0x41) becomes "41". Looping over unsigned
// char matters, since a negative char would index before the digit table.
std::string Hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

// Accepts only what Hex produces: upper-case digits and odd lengths are refused, while an empty
// text gives an empty string.
std::optional<std::string> Unhex(std::string_view hex) {
    if (hex.size() % 2) return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = value(hex[i]), lo = value(hex[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
    }
    return out;
}

}  // namespace

std::string PendingQuitSaveFileName(const std::string& account) { return "cloud-pending-" + Hex(account) + ".bin"; }

std::vector<std::uint8_t> EncodePendingQuitSave(const PendingQuitSave& save) {
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%.3f", save.stampUtc);
    const std::string head = std::string(kHeader) + "\naccount " + Hex(save.account) + "\nstamp " + stamp + " " +
                             host::platform::FormatIsoUtc(save.stampUtc) + "\n\n";
    std::vector<std::uint8_t> out(head.begin(), head.end());
    out.insert(out.end(), save.data.begin(), save.data.end());
    return out;
}

std::optional<PendingQuitSave> DecodePendingQuitSave(const std::vector<std::uint8_t>& bytes, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<PendingQuitSave> {
        if (error) *error = why;
        return std::nullopt;
    };
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t pos = 0;
    // Hands out the text up to the next line feed and moves past it; with none left, the position
    // stays where it is.
    auto line = [&]() -> std::optional<std::string_view> {
        const std::size_t end = all.find('\n', pos);
        if (end == std::string_view::npos) return std::nullopt;
        std::string_view l = all.substr(pos, end - pos);
        pos = end + 1;
        return l;
    };
    // Declarators in one declaration are initialised left to right, so the four calls read the
    // lines in file order.
    const auto header = line(), account = line(), stamp = line(), blank = line();
    if (!header || *header != kHeader) return fail("not a pending cloud save");
    if (!account || account->rfind("account ", 0) != 0 || !stamp || stamp->rfind("stamp ", 0) != 0 || !blank ||
        !blank->empty())
        return fail("damaged header");
    PendingQuitSave out;
    std::optional<std::string> name = Unhex(account->substr(8));
    if (!name) return fail("damaged account");
    out.account = std::move(*name);
    // Takes the text between "stamp " and the next space, or the whole rest without one: in "stamp
    // 12.500 X" the space is at 12, so 6 characters from offset 6 give "12.500". The ISO time
    // behind it is not read.
    const std::string number(stamp->substr(6, stamp->find(' ', 6) == std::string_view::npos
                                                  ? std::string_view::npos
                                                  : stamp->find(' ', 6) - 6));
    char* end = nullptr;
    out.stampUtc = std::strtod(number.c_str(), &end);
    // strtod stops quietly at the first bad character and accepts "inf" and "nan", hence the
    // checks on the end pointer and for a finite value.
    if (number.empty() || !end || *end != 0 || !std::isfinite(out.stampUtc)) return fail("damaged stamp");
    out.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(pos), bytes.end());
    return out;
}

}  // namespace game
