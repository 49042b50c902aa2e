// URL checking and a shell-free posix_spawnp of xdg-open with its output sent to /dev/null.
#include "host/platform/url.hpp"

#include "host/platform/log.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// In the browser the page opens the address in a new tab; a blocked pop-up is the browser's choice, not a fault.
EM_JS(void, qv_open_tab, (const char* url), { window.open(UTF8ToString(url), "_blank", "noopener"); });

#endif

// POSIX leaves this declaration to the program. It is handed to posix_spawnp so that xdg-open runs
// with the game's own environment.
extern char** environ;

namespace host::platform {
namespace {

constexpr std::size_t kMaxUrlLength = 4096;

// An empty `opener` means addresses really are launched. `children` holds the processes started
// and not yet collected by ReapUrlOpeners().
struct UrlState {
    std::function<bool(const std::string&)> opener;
    std::vector<pid_t> children;
};

UrlState& State() {
    static UrlState s;
    return s;
}

// Changes ASCII letters only, whatever the locale; other bytes pass through as they are.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (Lower(s[i]) != prefix[i]) return false;
    return true;
}

// Bytes from 0x80 up let host names written in UTF-8 through. The cast is needed because char may
// be signed, which would make those bytes negative.
bool IsHostChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~' || c == '%' || static_cast<unsigned char>(c) >= 0x80;
}

// The limit of five digits keeps the sum at 99999 or less, so it cannot overflow. "8080" builds up
// as 8, 80, 808, 8080; "0" and "65536" fail the final range test.
bool ValidPort(std::string_view port) {
    if (port.empty() || port.size() > 5) return false;
    int value = 0;
    for (char c : port) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value >= 1 && value <= 65535;
}

bool ValidAuthority(std::string_view authority) {
    // Drop any user info; what follows the last '@' is host[:port].
    if (std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
    std::string_view host = authority, port;
    if (!authority.empty() && authority.front() == '[') {  // IPv6 literal
        std::size_t close = authority.find(']');
        // A closing bracket at index 1 means "[]", an address with nothing in it.
        if (close == std::string_view::npos || close == 1) return false;
        std::string_view inside = authority.substr(1, close - 1);
        if (!std::all_of(inside.begin(), inside.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' ||
                       c == '.';
            }))
            return false;
        std::string_view rest = authority.substr(close + 1);
        if (rest.empty()) return true;
        if (rest.front() != ':') return false;
        return ValidPort(rest.substr(1));
    }
    // An IPv6 address without brackets fails here: "::1" splits at its first colon, leaving ":1"
    // as the port, which is not all digits. A colon with nothing after it is refused as well.
    if (std::size_t colon = authority.find(':'); colon != std::string_view::npos) {
        host = authority.substr(0, colon);
        port = authority.substr(colon + 1);
        if (!ValidPort(port)) return false;
    }
    if (host.empty() || host.front() == '.' || host.front() == '-') return false;
    return std::all_of(host.begin(), host.end(), IsHostChar);
}

#ifdef __EMSCRIPTEN__
// The browser opens the address in a new tab.
bool Spawn(const std::string& url) {
    qv_open_tab(url.c_str());
    return true;
}
#else
// The posix_spawn functions return their error number instead of setting errno, so it is passed
// in.
void SpawnFailed(std::string_view url, int err) {
    LogError("open url " + std::string(url) + ": cannot start xdg-open (" + std::strerror(err) + ")");
}

// True means only that the process was started; how xdg-open ends is not looked at.
bool Spawn(const std::string& url) {
    posix_spawn_file_actions_t actions;
    if (int err = posix_spawn_file_actions_init(&actions); err != 0) {
        SpawnFailed(url, err);
        return false;
    }
    // These actions take effect in the child alone, so the game's own input and output stay as
    // they are.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    // argv needs writable char pointers, so both strings are named locals that live past the spawn
    // call. The address is one argument of its own, so characters such as '&' in it have no
    // special effect.
    std::string program = "xdg-open";
    std::string arg = url;
    char* argv[] = {program.data(), arg.data(), nullptr};
    pid_t pid = 0;
    int err = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        SpawnFailed(url, err);
        return false;
    }
    // Kept so that the exit can be collected later; otherwise each finished xdg-open would remain
    // as a zombie process.
    State().children.push_back(pid);
    return true;
}
#endif

}  // namespace

bool IsOpenableUrl(std::string_view url) {
    if (url.size() > kMaxUrlLength) return false;
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
        if (std::string_view("<>\"\\^`{|}").find(c) != std::string_view::npos) return false;
    }
    std::size_t schemeEnd;
    if (StartsWithNoCase(url, "https://")) schemeEnd = 8;
    else if (StartsWithNoCase(url, "http://")) schemeEnd = 7;
    else return false;
    std::string_view rest = url.substr(schemeEnd);
    std::size_t end = rest.find_first_of("/?#");
    return ValidAuthority(rest.substr(0, end));
}

bool OpenUrl(std::string_view url) {
    // Collects helpers that have finished since the last call, without waiting for those still
    // running.
    ReapUrlOpeners();
    if (!IsOpenableUrl(url)) {
        // Control characters would garble the log line: show only how long the refused text was then.
        bool printable = std::none_of(url.begin(), url.end(), [](char c) {
            auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7f;
        });
        LogError(printable ? "open url: refused \"" + std::string(url) + "\" (only http and https addresses)"
                           : "open url: refused an address of " + std::to_string(url.size()) +
                                 " bytes with control characters");
        return false;
    }
    std::string text(url);
    UrlState& s = State();
    // A test opener stands in for the launch only, so it sees just the addresses that passed the
    // check, and its answer becomes the result.
    if (s.opener) return s.opener(text);
    return Spawn(text);
}

int ReapUrlOpeners() {
    auto& children = State().children;
    std::erase_if(children, [](pid_t pid) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        // With WNOHANG, waitpid gives 0 while the child runs, which keeps it listed. Its own pid
        // means it has just been collected, and ECHILD that there is no such child left to wait
        // for; both drop it. Waiting on specific pids leaves the program's other children alone.
        return r == pid || (r < 0 && errno == ECHILD);
    });
    return static_cast<int>(children.size());
}

// Passing an empty function brings back the real launch.
void SetUrlOpenerForTesting(std::function<bool(const std::string&)> opener) { State().opener = std::move(opener); }

}  // namespace host::platform
