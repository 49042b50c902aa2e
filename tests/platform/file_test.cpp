// WriteFileAtomic survives a SIGKILL at any moment (old or new content, never torn) and fails cleanly,
// leaving the old file and no temporary behind.
#include "host/platform/file.hpp"
#include "test_support.hpp"

#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using host::platform::KeptAsideName;
using host::platform::ReadFile;
using host::platform::ReadResult;
using host::platform::RemoveStaleTemporaries;
using host::platform::WriteFileAtomic;

namespace {

// The size must be at least 8, or the head and tail writes below would land outside the vector.
std::vector<std::uint8_t> Blob(std::size_t size, std::uint8_t fill) {
    std::vector<std::uint8_t> b(size, fill);
    // A size-dependent head and tail, so a mix of two blobs can't pass for either.
    for (std::size_t i = 0; i < 8; ++i) {
        // Stores the size in overlapping 4-bit steps. For 48 KiB (0xC000) the first four bytes are
        // 00, 00, C0, 0C; for 300 KiB (0x4B000) they are 00, 00, B0, 4B.
        b[i] = static_cast<std::uint8_t>(size >> (i * 4));
        b[size - 1 - i] = static_cast<std::uint8_t>(fill ^ i);
    }
    return b;
}

// Runs `body` in a forked child and returns its exit code (-1 if it died of a signal).
template <typename F>
int InChild(F body) {
    // The child works on a copy of memory, so whatever the body changes, such as limits, user or
    // captured variables, never reaches the test process. Only the exit code comes back, cut to
    // its low 8 bits.
    pid_t pid = ::fork();
    // _exit skips exit handlers and stdio flushing, so the child can't repeat output or cleanup
    // that belongs to the parent.
    if (pid == 0) ::_exit(body());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(WriteFileAtomic, KilledMidWriteLeavesOldOrNewContent) {
    qvtest::TempDir dir;
    const std::string path = dir / "blob.bin";
    const std::vector<std::uint8_t> blobs[2] = {Blob(48 * 1024, 0xA5), Blob(300 * 1024, 0x5A)};
    // Puts a complete file in place first, so there is old content to fall back on from the first
    // round.
    ASSERT_TRUE(WriteFileAtomic(path, blobs[0]));
    std::mt19937 rng(12345);
    for (int round = 0; round < 25; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            // Endless on purpose: only the parent's SIGKILL stops this child, and that signal
            // can't be caught, so no cleanup runs.
            for (unsigned i = 0;; ++i) {
                // Alternates the two blobs so that successive writes change both size and content.
                // Round 0 starts with blobs[0], round 1 with blobs[1].
                WriteFileAtomic(path, blobs[(i + round) % 2]);
                if (i == 0) {
                    char c = 1;
                    (void)!::write(ready[1], &c, 1);
                }
            }
        }
        ::close(ready[1]);
        char c;
        // Blocks until the child has finished one write, so the kill falls somewhere in the later
        // ones. The parent has closed its own write end, so a child that dies early gives end of
        // file and a failed check instead of a hang.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<int>(0, 20000)(rng));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        // The child has been reaped by now, so nothing can change the file during this read.
        ReadResult r = ReadFile(path);
        ASSERT_EQ(r.status, ReadResult::Status::Ok) << "round " << round;
        EXPECT_TRUE(r.bytes == blobs[0] || r.bytes == blobs[1])
            << "round " << round << ": torn file of " << r.bytes.size() << " bytes";
    }
}

TEST(WriteFileAtomic, MissingFolderFails) {
    qvtest::TempDir dir;
    std::string error;
    const std::uint8_t bytes[] = {1, 2, 3};
    EXPECT_FALSE(WriteFileAtomic(dir / "nope/file.bin", bytes, &error));
    EXPECT_FALSE(error.empty());
    // An empty listing shows that the failed call neither created the missing folder nor left a
    // temporary in its parent.
    EXPECT_TRUE(qvtest::ListDir(dir.Path()).empty());
}

TEST(WriteFileAtomic, ReadOnlyFolderFailsAndKeepsOldFile) {
    qvtest::TempDir dir;
    // The child may run as another user, who needs search permission on this outer folder to reach
    // the inner one.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const std::string folder = dir / "ro";
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    const std::string path = folder + "/file.bin";
    qvtest::WriteText(path, "old content");
    // Mode 0555 still allows lookups and reads but no creating, renaming or deleting of entries.
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);

    // Root ignores folder permissions, so the write runs in a child that drops to an unprivileged user.
    int code = InChild([&] {
        // The group must be dropped first, since after setuid the process no longer has the right
        // to change it. Exit code 2 means the drop failed, 1 that the write wrongly succeeded, 3
        // that it failed without a message.
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) return 2;
        std::string error;
        const std::uint8_t bytes[] = {'n', 'e', 'w'};
        if (WriteFileAtomic(path, bytes, &error)) return 1;
        return error.empty() ? 3 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(qvtest::ReadText(path), "old content");
    EXPECT_EQ(qvtest::ListDir(folder), std::vector<std::string>{"file.bin"});
}

TEST(WriteFileAtomic, FailedWriteKeepsOldFileAndRemovesTemporary) {
    qvtest::TempDir dir;
    const std::string path = dir / "file.bin";
    qvtest::WriteText(path, "old content");
    // A file size limit makes write() fail part-way through the temporary.
    int code = InChild([&] {
        // By default SIGXFSZ kills the process. When it is ignored, a write past the limit fails
        // with EFBIG and WriteFileAtomic gets the chance to clean up.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 2;
        // 64 KiB against a limit of 4096 bytes, so some data can reach the disk before the
        // failure.
        std::vector<std::uint8_t> big(64 * 1024, 7);
        std::string error;
        return WriteFileAtomic(path, big, &error) ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(qvtest::ReadText(path), "old content");
    EXPECT_EQ(qvtest::ListDir(dir.Path()), std::vector<std::string>{"file.bin"});
}

TEST(ReadFile, ReportsMissingAndUnreadable) {
    qvtest::TempDir dir;
    EXPECT_EQ(ReadFile(dir / "absent").status, ReadResult::Status::Missing);
    // A folder exists but has no bytes to read, so it must be told apart from an absent path.
    ReadResult folder = ReadFile(dir.Path());
    EXPECT_EQ(folder.status, ReadResult::Status::Unreadable);
    EXPECT_FALSE(folder.error.empty());
}

TEST(ReadFile, AFileOverTheCapIsTooLargeAndNotReadWhole) {
    qvtest::TempDir dir;
    const std::string path = dir / "big";
    // The cap is inclusive: 65536 bytes pass with a cap of 65536 and are TooLarge with 65535. The
    // sizes also cover an empty file and both sides of 64 KiB.
    for (std::size_t size : {std::size_t{0}, std::size_t{1000}, std::size_t{65536}, std::size_t{65537}}) {
        qvtest::WriteText(path, std::string(size, 'x'));
        ReadResult atCap = ReadFile(path, size);
        EXPECT_EQ(atCap.status, ReadResult::Status::Ok) << size;
        EXPECT_EQ(atCap.bytes.size(), size);
        // For an empty file size - 1 would wrap to the largest size_t, which is no cap at all.
        if (size == 0) continue;
        ReadResult over = ReadFile(path, size - 1);
        EXPECT_EQ(over.status, ReadResult::Status::TooLarge) << size;
        EXPECT_TRUE(over.bytes.empty());
        EXPECT_FALSE(over.error.empty());
    }
}

TEST(KeptAsideName, HasNoColonsAndNeverReusesAName) {
    qvtest::TempDir dir;
    const std::string path = dir / "services.db";
    const std::string first = KeptAsideName(path);
    EXPECT_EQ(first.find(':'), std::string::npos) << first;
    // rfind with position 0 matches only at the start, so this is a prefix test.
    EXPECT_EQ(first.rfind(path + ".corrupt-", 0), 0u) << first;
    EXPECT_EQ(first.back(), 'Z') << first;
    // Occupies the first name, so the next call must pick another even within the same second.
    qvtest::WriteText(first, "x");
    const std::string second = KeptAsideName(path);
    EXPECT_NE(second, first);
    EXPECT_EQ(second.find(':'), std::string::npos) << second;
}

TEST(RemoveStaleTemporaries, RemovesOnlyThoseOfDeadWriters) {
    qvtest::TempDir dir;
    const std::string path = dir / "save.db";
    pid_t dead = ::fork();
    // The child exits at once and is reaped below; until then it would linger as a zombie and its
    // process id would still exist.
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string mine = "save.db.tmp-" + std::to_string(::getpid());
    const std::string gone = "save.db.tmp-" + std::to_string(dead);
    for (const std::string& name : {mine, gone, std::string("save.db"), std::string("save.db.tmp-12x"),
                                    std::string("other.db.tmp-") + std::to_string(dead)})
        qvtest::WriteText(dir / name, "x");
    // Only the dead writer's file goes. The others stay because their writer is this running
    // process, their suffix is not a plain number, or they belong to another base name.
    EXPECT_EQ(RemoveStaleTemporaries(path), 1);
    std::vector<std::string> kept = {"other.db.tmp-" + std::to_string(dead), "save.db", "save.db.tmp-12x", mine};
    // The place of this process's own file depends on its id: tmp-100 sorts before tmp-12x,
    // tmp-4321 after it.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(qvtest::ListDir(dir.Path()), kept);
}
