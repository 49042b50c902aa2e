// Game settings with built-in defaults, optionally overridden by a JSON file: service ids, the web addresses
// the menus open, and the knobs of the stand-in services and ads used on desktop and in automation.
//
// File layout: the same names as below, with the services and ads groups as nested objects, e.g.
//   { "websiteUrl": "https://...", "services": { "offline": true }, "ads": { "loadSeconds": 0.5 } }
#pragma once
#include <string>

namespace host::platform {

// The most each number may be. A value outside 0..max (or not finite) is refused with one line naming the key
// and the default kept: a delay of years would leave the game waiting for ever.
inline constexpr double kMaxAnswerDelay = 30;     // seconds
inline constexpr double kMaxAdLoadSeconds = 60;   // seconds
inline constexpr double kMaxAdVideoSeconds = 600; // seconds

struct ServiceSettings {
    double answerDelay = 0.25;  // seconds before a stand-in service answers
    bool signInFails = false;
    bool openFails = false;
    bool readFails = false;
    bool commitFails = false;
    bool offline = false;
    bool postFails = false;
    std::string accountName = "Player";
};

struct AdSettings {
    double loadSeconds = 1.5;
    bool loadFails = false;
    double videoSeconds = 5.0;
};

struct Settings {
    std::string adsAppId = "qv-ads-app-0001";
    std::string rewardedAdUnitId = "qv-rewarded-0001";
    std::string leaderboardId = "qv-best-scores";

    std::string facebookUrl = "https://quorvanta.example/social/facebook";
    std::string instagramUrl = "https://quorvanta.example/social/instagram";
    std::string websiteUrl = "https://quorvanta.example/";
    std::string privacyUrl = "https://quorvanta.example/privacy";
    std::string soundFxCreditUrl = "https://quorvanta.example/credits/sound-effects";
    std::string musicCreditUrl = "https://quorvanta.example/credits/music";

    ServiceSettings services;
    AdSettings ads;
};

// Reads `path` over the defaults. A missing file gives the defaults silently. Broken JSON, or a top level
// that is not an object, logs one error line naming the file and gives the defaults. A value of the wrong
// type (or a duration outside its range) logs one error line naming the file and the key and keeps that key's
// default.
// Unknown keys are ignored. Never throws.
Settings LoadSettings(std::string path);

// The process-wide settings (defaults until SetSettings is called). SetSettings range-checks the numbers the
// same way, logging one line per refused number.
const Settings& GetSettings();
void SetSettings(Settings settings);

}  // namespace host::platform
