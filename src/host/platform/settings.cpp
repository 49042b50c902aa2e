// Settings loader: parses with nlohmann_json (exceptions stay inside), then copies each known key that has
// the right type over its default.
#include "host/platform/settings.hpp"

#include "host/platform/file.hpp"
#include "host/platform/log.hpp"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <variant>
#include <vector>

namespace host::platform {
namespace {

using nlohmann::json;

// A number of seconds within 0..max; anything else keeps the default.
struct Duration {
    // Points into the Settings object being filled, so until a valid value is stored here it still
    // holds the default that the error line quotes.
    double* value;
    double max;
};
using Field = std::variant<std::string*, bool*, Duration>;

// One row of a settings table: the JSON key and where its value goes. The alternative held by the
// variant also decides which JSON type is accepted.
struct Key {
    const char* name;
    Field field;
};

// Both ends count as valid: with a max of 30, 0 and 30 pass while -0.1 and 30.5 are refused. NaN
// and infinities are refused too.
bool InRange(double v, double max) { return std::isfinite(v) && v >= 0.0 && v <= max; }

// %g drops trailing zeros, so log lines show 600 rather than 600.000000, and 0.25 as it is.
std::string Number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Every number of the settings with its key and the most it may be.
struct Bound {
    const char* key;
    double* value;
    double max;
};

// The pointers lead into `s`, so the list is usable only while that object lives. The order is
// fixed, so the same index in the lists of two Settings objects means the same number; SetSettings
// relies on this.
std::vector<Bound> Numbers(Settings& s) {
    return {{"services.answerDelay", &s.services.answerDelay, kMaxAnswerDelay},
            {"ads.loadSeconds", &s.ads.loadSeconds, kMaxAdLoadSeconds},
            {"ads.videoSeconds", &s.ads.videoSeconds, kMaxAdVideoSeconds}};
}

// Looks up the known keys instead of walking the JSON, so unknown keys are never seen. Each key
// stands alone: a bad value is logged and the remaining keys are still applied. `path` and
// `prefix` serve the log text only.
void ApplyGroup(const json& object, const std::string& path, const std::string& prefix,
                const std::vector<Key>& keys) {
    for (const Key& k : keys) {
        auto it = object.find(k.name);
        if (it == object.end()) continue;
        const json& v = *it;
        std::string where = "settings " + path + ": \"" + prefix + k.name + "\" ";
        // The lambda is compiled once for each alternative of Field. The branches need `if
        // constexpr` because a plain `if` would also compile `field.max` for the pointer types,
        // which have no such member.
        std::visit(
            [&](auto field) {
                using T = decltype(field);
                if constexpr (std::is_same_v<T, std::string*>) {
                    if (v.is_string()) *field = v.get<std::string>();
                    else LogError(where + "should be a text, keeping the default");
                } else if constexpr (std::is_same_v<T, bool*>) {
                    if (v.is_boolean()) *field = v.get<bool>();
                    else LogError(where + "should be true or false, keeping the default");
                } else {
                    // The type test must come first, since get<double>() throws on a string. Whole
                    // numbers are accepted as well as fractions. For example, an ads.loadSeconds
                    // of 90 is over its max of 60, so the line is logged and 1.5 stays.
                    if (v.is_number() && InRange(v.get<double>(), field.max))
                        *field.value = v.get<double>();
                    else LogError(where + "should be a number of seconds from 0 to " + Number(field.max) +
                                  ", keeping the default " + Number(*field.value));
                }
            },
            k.field);
    }
}

// An absent group is normal and silent; one of the wrong type costs a single line and leaves the
// whole group alone. The group name becomes the prefix, so a bad "offline" is reported as
// "services.offline".
void ApplyObject(const json& root, const std::string& path, const char* group, const std::vector<Key>& keys) {
    auto it = root.find(group);
    if (it == root.end()) return;
    if (!it->is_object()) {
        LogError("settings " + path + ": \"" + group + "\" should be an object, keeping its defaults");
        return;
    }
    ApplyGroup(*it, path, std::string(group) + ".", keys);
}

// Built on first use, so it is ready whenever it is first asked for. GetSettings returns a
// reference to this same object, so references taken earlier see later SetSettings calls.
Settings& Current() {
    static Settings s;
    return s;
}

}  // namespace

Settings LoadSettings(std::string path) {
    Settings s;
    ReadResult r = ReadFile(path, std::size_t{1} << 20);  // a hand-edited file is a few lines
    if (r.status == ReadResult::Status::Missing) return s;
    if (r.status == ReadResult::Status::TooLarge) {
        LogError("settings " + path + ": " + r.error + ", using the defaults");
        return s;
    }
    if (r.status == ReadResult::Status::Unreadable) {
        LogError("settings " + path + ": cannot read (" + r.error + "), using the defaults");
        return s;
    }
    json root;
    // Only parsing is expected to throw here; the steps after it test a value's type before
    // converting it. Comments in the JSON are allowed.
    try {
        root = json::parse(r.bytes.begin(), r.bytes.end(), nullptr, /*allow_exceptions=*/true,
                           /*ignore_comments=*/true);
    } catch (const json::exception& e) {
        LogError("settings " + path + ": broken JSON (" + e.what() + "), using the defaults");
        return s;
    }
    if (!root.is_object()) {
        LogError("settings " + path + ": the top level should be an object, using the defaults");
        return s;
    }
    // The tables hold pointers into the local `s` and are used up within each call, before `s` is
    // returned.
    ApplyGroup(root, path, "",
               {{"adsAppId", &s.adsAppId},
                {"rewardedAdUnitId", &s.rewardedAdUnitId},
                {"leaderboardId", &s.leaderboardId},
                {"facebookUrl", &s.facebookUrl},
                {"instagramUrl", &s.instagramUrl},
                {"websiteUrl", &s.websiteUrl},
                {"privacyUrl", &s.privacyUrl},
                {"soundFxCreditUrl", &s.soundFxCreditUrl},
                {"musicCreditUrl", &s.musicCreditUrl}});
    ApplyObject(root, path, "services",
                {{"answerDelay", Duration{&s.services.answerDelay, kMaxAnswerDelay}},
                 {"signInFails", &s.services.signInFails},
                 {"openFails", &s.services.openFails},
                 {"readFails", &s.services.readFails},
                 {"commitFails", &s.services.commitFails},
                 {"offline", &s.services.offline},
                 {"postFails", &s.services.postFails},
                 {"accountName", &s.services.accountName}});
    ApplyObject(root, path, "ads",
                {{"loadSeconds", Duration{&s.ads.loadSeconds, kMaxAdLoadSeconds}},
                 {"loadFails", &s.ads.loadFails},
                 {"videoSeconds", Duration{&s.ads.videoSeconds, kMaxAdVideoSeconds}}});
    return s;
}

const Settings& GetSettings() { return Current(); }
void SetSettings(Settings settings) {
    // Settings made in code get the same range checks as the file's.
    Settings fallback;
    // Both lists come from Numbers(), so entry i of one is the default for entry i of the other.
    // `wanted` points into the by-value parameter, so repairs change this copy and not the
    // caller's object.
    std::vector<Bound> wanted = Numbers(settings);
    std::vector<Bound> safe = Numbers(fallback);
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        if (InRange(*wanted[i].value, wanted[i].max)) continue;
        // Logged before the overwrite below, because the line quotes the refused value.
        LogError(std::string("settings: \"") + wanted[i].key + "\" " + Number(*wanted[i].value) +
                 " should be a number of seconds from 0 to " + Number(wanted[i].max) + ", using the default " +
                 Number(*safe[i].value));
        *wanted[i].value = *safe[i].value;
    }
    // Comes last: the pointers in `wanted` refer to `settings`, and the shared object should
    // receive only numbers that are already in range.
    Current() = std::move(settings);
}

}  // namespace host::platform
