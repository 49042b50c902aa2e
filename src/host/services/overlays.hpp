// The stand-in services' in-game overlays: the sign-in dialog, the leaderboard and the rewarded video. Each is a
// persistent canvas drawn above the game's own; a full-screen shade under its controls takes every tap and the
// space key, so nothing of the game reacts while an overlay is open. The owners keep the roots and remove them.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/runtime.hpp"
#include "host/ui/widgets.hpp"

namespace host::services::overlays {

inline constexpr int kSortOrder = 1000;

// Object names, for tests and the automation driver's press and click.
inline constexpr const char* kSignInDialog = "ServicesSignInDialog";
inline constexpr const char* kSignInAccept = "ServicesSignInAccept";
inline constexpr const char* kSignInCancel = "ServicesSignInCancel";
inline constexpr const char* kLeaderboard = "ServicesLeaderboard";
inline constexpr const char* kLeaderboardClose = "ServicesLeaderboardClose";
inline constexpr const char* kVideo = "ServicesVideo";
inline constexpr const char* kVideoCountdown = "ServicesVideoCountdown";
inline constexpr const char* kVideoClose = "ServicesVideoClose";

// "Sign in as <name>" / "Cancel".
GameObject* BuildSignInDialog(Runtime& rt, const std::string& accountName, std::function<void()> onAccept,
                              std::function<void()> onCancel);

struct LeaderboardRow {
    std::string name;
    std::int64_t score = 0;
};
// The rows best first, or `emptyText` when there are none; a close button.
GameObject* BuildLeaderboard(Runtime& rt, const std::vector<LeaderboardRow>& rows, const std::string& emptyText,
                             std::function<void()> onClose);

struct VideoOverlay {
    GameObject* root = nullptr;
    ui::Text* countdown = nullptr;
    ui::Image* screen = nullptr;
};
// A full-screen "video": a picture that changes colour, a countdown and a close button.
VideoOverlay BuildVideo(Runtime& rt, std::function<void()> onClose);
// Shows the seconds left (rounded up) and moves the picture on.
void ShowVideoProgress(const VideoOverlay& video, double secondsLeft, double secondsPlayed);

}  // namespace host::services::overlays
