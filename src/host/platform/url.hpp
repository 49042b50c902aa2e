// Opens web addresses (social pages, privacy policy, credits) in the user's browser via xdg-open.
// Only plain http(s) addresses are let through; the address goes to xdg-open as one argv entry, never
// through a shell.
#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace host::platform {

// True for "http://" or "https://" (scheme in any case) followed by a host, optionally ":port" (1-65535),
// then a path, query or fragment; no spaces, control characters or any of "<>\"\\^`{|}".
bool IsOpenableUrl(std::string_view url);

// Starts the browser on `url`. A refused address logs an error line and returns false without starting
// anything; a failure to start xdg-open logs and returns false. Returns at once: the child is reaped by a
// non-blocking wait on later calls (or ReapUrlOpeners()).
bool OpenUrl(std::string_view url);

// Reaps finished xdg-open children without blocking; returns how many are still running.
int ReapUrlOpeners();

// Replaces the spawn with `opener` (its result becomes OpenUrl's); an empty function restores xdg-open.
// Addresses are still checked first: the opener only sees accepted ones.
void SetUrlOpenerForTesting(std::function<bool(const std::string&)> opener);

}  // namespace host::platform
