// Whole-file reads and crash-safe writes (temp file, fsync, rename, fsync of the folder).
#include "host/platform/file.hpp"

#include <algorithm>
#include <new>

#include "host/platform/clock.hpp"
#include "host/platform/persist.hpp"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace host::platform {

bool FileExists(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0;
}

std::string KeptAsideName(const std::string& path) {
    std::string stamp = FormatIsoUtc(GetClock().UtcNowSeconds());
    // Turns "2024-01-02T03:04:05Z" into "20240102T030405Z".
    std::erase(stamp, '-');
    std::erase(stamp, ':');
    const std::string base = path + ".corrupt-" + stamp;
    if (!FileExists(base)) return base;
    for (int n = 2; n < 10000; ++n) {
        std::string name = base + "-" + std::to_string(n);
        if (!FileExists(name)) return name;
    }
    // Reached once the plain name and suffixes 2 to 9999 are all taken, so callers must check for
    // an empty name.
    return {};
}

ReadResult ReadFile(const std::string& path, std::size_t maxBytes) {
    ReadResult r;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as Missing; other errors, such as a denied permission, are Unreadable
        // and carry the system's text.
        if (errno == ENOENT) { r.status = ReadResult::Status::Missing; return r; }
        r.status = ReadResult::Status::Unreadable;
        r.error = std::strerror(errno);
        return r;
    }
    // Failures after the open leave through here, so the descriptor is closed and no partial bytes
    // are returned.
    auto fail = [&](ReadResult::Status status, std::string why) {
        r.status = status;
        r.error = std::move(why);
        r.bytes = {};
        ::close(fd);
        return std::move(r);
    };
    try {
        std::uint8_t buf[65536];
        for (;;) {
            // Never more than one byte past the cap: enough to know the file is too large.
            const std::size_t room = maxBytes - std::min(maxBytes, r.bytes.size());
            // With a cap of 10 the first read asks for 11 bytes. A 10-byte file returns 10, then a
            // 1-byte read finds the end and the result is Ok; an 11-byte file returns 11, more
            // than room, and is TooLarge. Testing room first also keeps room + 1 from overflowing
            // when the cap is SIZE_MAX.
            const std::size_t want = room >= sizeof buf ? sizeof buf : room + 1;
            ssize_t n = ::read(fd, buf, want);
            if (n < 0) {
                if (errno == EINTR) continue;
                return fail(ReadResult::Status::Unreadable, std::strerror(errno));
            }
            if (n == 0) break;
            if (static_cast<std::size_t>(n) > room)
                return fail(ReadResult::Status::TooLarge, "larger than " + std::to_string(maxBytes) + " bytes");
            r.bytes.insert(r.bytes.end(), buf, buf + n);
        }
    } catch (const std::bad_alloc&) {
        return fail(ReadResult::Status::Unreadable, "out of memory");
    }
    ::close(fd);
    r.status = ReadResult::Status::Ok;
    return r;
}

bool WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes, std::string* error) {
    auto fail = [&](const char* what, int err) {
        if (error) *error = std::string(what) + ": " + std::strerror(err);
        return false;
    };
    // The temporary sits beside the target because rename can't cross file systems.
    // RemoveStaleTemporaries reads the process id back from this name, so both must keep the same
    // format.
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return fail("cannot create temporary file", errno);
    std::size_t done = 0;
    // write may accept fewer bytes than asked, so the loop goes on from done. Empty input skips it
    // and produces an empty file.
    while (done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            // errno is saved first, as close and unlink may overwrite it.
            int e = errno;
            ::close(fd);
            ::unlink(tmp.c_str());
            return fail("write failed", e);
        }
        done += static_cast<std::size_t>(n);
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    if (::fsync(fd) != 0) {
        int e = errno;
        ::close(fd);
        ::unlink(tmp.c_str());
        return fail("fsync failed", e);
    }
    if (::close(fd) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return fail("close failed", e);
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        int e = errno;
        ::unlink(tmp.c_str());
        return fail("rename failed", e);
    }
    // Make the rename itself durable.
    std::string dir = path.substr(0, path.find_last_of('/') == std::string::npos ? 0 : path.find_last_of('/'));
    if (dir.empty()) dir = ".";
    // Best effort: the new content is already in place under its name, so a failure here doesn't
    // change the result.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) { ::fsync(dfd); ::close(dfd); }
    FlushPersistentFolder();  // in the browser a file lasts only once copied to its storage
    return true;
}

int RemoveStaleTemporaries(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    // For "/a/b.sav" dir is "/a" and prefix "b.sav.tmp-"; a bare name is looked up in the current
    // folder.
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
    std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    int removed = 0;
    while (dirent* e = ::readdir(d)) {
        std::string_view name(e->d_name);
        if (!name.starts_with(prefix)) continue;
        std::string_view digits = name.substr(prefix.size());
        int pid = 0;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), pid);
        // The whole suffix must be a positive number that fits an int, so names such as
        // "b.sav.tmp-12x" are left alone.
        if (ec != std::errc{} || end != digits.data() + digits.size() || pid <= 0) continue;
        // Signal 0 delivers nothing and only tests whether the process exists. ESRCH alone shows
        // that it is gone; EPERM means it runs under another user, so its file stays.
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;  // still running
        std::string full = dir + "/" + std::string(name);
        if (::unlink(full.c_str()) == 0) ++removed;
    }
    ::closedir(d);
    return removed;
}

}  // namespace host::platform
