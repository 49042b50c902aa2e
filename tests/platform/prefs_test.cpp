// The preference store: defaults, round trip, write throttling, key checks, broken files kept aside, and
// a consistent file after being killed at random moments while writing.
#include "host/platform/clock.hpp"
#include "host/platform/file.hpp"
#include "host/platform/log.hpp"
#include "host/platform/prefs.hpp"
#include "test_support.hpp"

#include <climits>
#include <csignal>
#include <gtest/gtest.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

using namespace host::platform;

namespace {

// Drives a PrefStore against real files in a scratch folder. A test usually sets keys, has Flush
// or Tick write them, then opens a second store on the same path, so the file is checked and not
// the first store's memory. Captured log lines are shared by the whole process: SetUp empties them
// and Errors() empties them again, so a count covers just what was logged since the last drain.
// Tests that expect a file to be set aside install a fixed clock, because its time becomes part of
// the new file name.
class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override { TakeCapturedLines(); }
    // The clocks are locals of the test bodies, so the installed pointer must be dropped before
    // another test runs.
    void TearDown() override { SetClock(nullptr); }
    // Takes the captured lines of every kind and keeps the errors. The rest are lost, and a second
    // call sees only newer lines, which lets loops expect exactly one error per pass.
    std::vector<LogLine> Errors() {
        std::vector<LogLine> errors;
        for (auto& l : TakeCapturedLines())
            if (l.error) errors.push_back(l);
        return errors;
    }
    qvtest::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string path = dir / "prefs.txt";
};

}  // namespace

TEST_F(PrefsTest, MissingFileGivesEmptyStoreReadingZero) {
    PrefStore store;
    EXPECT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("presentSec"), 0);
    EXPECT_FALSE(store.HasKey("presentSec"));
    EXPECT_TRUE(store.Flush());  // nothing to write
    EXPECT_FALSE(FileExists(path));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PrefsTest, SetFlushReopen) {
    {
        PrefStore store;
        ASSERT_TRUE(store.Open(path));
        store.SetInt("presentSec", 86400);
        store.SetInt("timestamp", INT32_MIN);
        store.SetInt("isMuteSound", 1);
        store.SetInt("big", INT32_MAX);
        store.SetInt("zero", 0);
        EXPECT_TRUE(store.Dirty());
        EXPECT_TRUE(store.Flush());
        EXPECT_FALSE(store.Dirty());
    }
    // The newlines on both sides prove a whole line. The final one matters, since Open treats a
    // file whose last line lacks it as cut off.
    EXPECT_NE(qvtest::ReadText(path).find("\npresentSec=86400\n"), std::string::npos);
    PrefStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetInt("presentSec"), 86400);
    EXPECT_EQ(again.GetInt("timestamp"), INT32_MIN);
    EXPECT_EQ(again.GetInt("isMuteSound"), 1);
    EXPECT_EQ(again.GetInt("big"), INT32_MAX);
    // GetInt gives 0 for a stored zero and for an absent key alike; only HasKey tells them apart.
    EXPECT_TRUE(again.HasKey("zero"));
    EXPECT_FALSE(again.HasKey("isMuteMusic"));
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PrefsTest, TickWritesAtMostOnceASecond) {
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    // Reads through a fresh store, so it sees what was written and not what is pending in the
    // store under test.
    auto onDisk = [&] {
        PrefStore peek;
        peek.Open(path);
        return peek.GetInt("n");
    };
    store.Tick(100.0);
    EXPECT_FALSE(FileExists(path));  // nothing changed, nothing written

    store.SetInt("n", 1);
    store.Tick(100.0);  // first write goes out at once
    EXPECT_EQ(onDisk(), 1);

    store.SetInt("n", 2);
    store.Tick(100.5);
    store.Tick(100.99);
    EXPECT_EQ(onDisk(), 1);
    // The last write was at 100.0, so 100.5 and 100.99 are held back and 101.0, exactly one second
    // later, goes out.
    store.Tick(101.0);
    EXPECT_EQ(onDisk(), 2);
    EXPECT_FALSE(store.Dirty());

    store.SetInt("n", 2);  // same value: not a change
    EXPECT_FALSE(store.Dirty());

    // Flush writes at once and counts as a write for the throttle.
    store.Tick(105.0);
    store.SetInt("n", 3);
    // Flush takes no time, so it counts from the latest Tick, 105.0. That holds back 105.5 and
    // lets 106.0 write; counted from the write at 101.0, 105.5 would already have gone out.
    EXPECT_TRUE(store.Flush());
    EXPECT_EQ(onDisk(), 3);
    store.SetInt("n", 4);
    store.Tick(105.5);
    EXPECT_EQ(onDisk(), 3);
    store.Tick(106.0);
    EXPECT_EQ(onDisk(), 4);

    // Time going backwards doesn't stall writes.
    store.SetInt("n", 5);
    // The last write was at 106.0. A plain "one second has passed" test would see -56 here and
    // hold the value back until 107.0.
    store.Tick(50.0);
    EXPECT_EQ(onDisk(), 5);
}

TEST_F(PrefsTest, FailedWritesStayDirtyAndLogOnce) {
    PrefStore store;
    // The parent folder doesn't exist, yet Open succeeds as for any missing file; the failure
    // shows only when something is written.
    ASSERT_TRUE(store.Open(dir / "missing/prefs.txt"));
    store.SetInt("n", 1);
    EXPECT_FALSE(store.Flush());
    store.Tick(10.0);
    store.Tick(20.0);
    EXPECT_FALSE(store.Flush());
    EXPECT_TRUE(store.Dirty());
    EXPECT_EQ(store.GetInt("n"), 1);
    EXPECT_EQ(Errors().size(), 1u);

    PrefStore unopened;
    unopened.SetInt("n", 1);
    EXPECT_FALSE(unopened.Flush());  // nowhere to write
}

TEST_F(PrefsTest, BadKeysAreRefused) {
    PrefStore store;
    ASSERT_TRUE(store.Open(path));
    // Each of these would break the line format when read back: no key at all, a second separator,
    // a split line, or a line taken for a comment.
    for (std::string key : {"", "a=b", "line\nbreak", "cr\rhere", "#comment"}) {
        store.SetInt(key, 7);
        EXPECT_FALSE(store.HasKey(key)) << key;
        EXPECT_EQ(Errors().size(), 1u) << key;
    }
    EXPECT_FALSE(store.Dirty());
    store.SetInt("with space and ünïcode", 3);  // anything else is fine
    ASSERT_TRUE(store.Flush());
    PrefStore again;
    ASSERT_TRUE(again.Open(path));
    EXPECT_EQ(again.GetInt("with space and ünïcode"), 3);
}

TEST_F(PrefsTest, CommentsAndBlankLinesAreAccepted) {
    qvtest::WriteText(path, "# hand-written\n\na=1\n-b=-2\n");
    PrefStore store;
    EXPECT_TRUE(store.Open(path));
    EXPECT_EQ(store.GetInt("a"), 1);
    // Only the text after "=" has to be a number, so a key may start with a minus sign.
    EXPECT_EQ(store.GetInt("-b"), -2);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PrefsTest, BrokenFileIsKeptAsideAndStoreStartsEmpty) {
    TestClock clock;
    ASSERT_TRUE(clock.SetIso("2026-12-23T10:00:00Z"));
    SetClock(&clock);
    // One fault each, among them a missing "=", a value past the 32-bit range, an empty key, a
    // duplicate key, and spaces, a plus sign or hex digits that a lenient number parser might let
    // through.
    const char* broken[] = {
        "a=1\nnoequals\n", "a=abc\n", "a=1",  // last line cut off
        "a=99999999999\n", "=5\n", "a=1\na=2\n", "a= 1\n", "a=+1\n", "a=1 \n", "a=\n", "a=0x10\n",
    };
    for (const char* text : broken) {
        qvtest::TempDir d;
        const std::string p = d / "prefs.txt";
        qvtest::WriteText(p, text);
        PrefStore store;
        EXPECT_FALSE(store.Open(p)) << text;
        // One bad line rejects the whole file: the valid "a=1" ahead of "noequals" isn't kept
        // either.
        EXPECT_FALSE(store.HasKey("a")) << text;
        EXPECT_EQ(Errors().size(), 1u) << text;
        EXPECT_FALSE(FileExists(p)) << text;
        EXPECT_EQ(qvtest::ReadText(p + ".corrupt-20261223T100000Z"), text);
        // The store works normally afterwards and a second broken file in the same second gets its own name.
        store.SetInt("a", 9);
        ASSERT_TRUE(store.Flush());
        qvtest::WriteText(p, text);
        EXPECT_FALSE(store.Open(p));
        EXPECT_EQ(qvtest::ReadText(p + ".corrupt-20261223T100000Z-2"), text);
        // Drops what the second Open logged, so the next text's count starts at zero.
        Errors();
    }
}

// A well-formed file of 50 MB would be read and rewritten every second: past 1 MiB it is set aside unread.
TEST_F(PrefsTest, HugeFileIsKeptAsideAndStoreStartsEmpty) {
    TestClock clock;
    ASSERT_TRUE(clock.SetIso("2026-12-23T10:00:00Z"));
    SetClock(&clock);
    qvtest::TempDir d;
    const std::string p = d / "prefs.txt";
    std::string text;
    // Stops at the first line that takes the text past 1048576 bytes. Each line is valid, so size
    // is the only ground for refusal.
    for (int i = 0; text.size() <= (1u << 20); ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    qvtest::WriteText(p, text);
    PrefStore store;
    EXPECT_FALSE(store.Open(p));
    EXPECT_FALSE(store.HasKey("key1"));
    ASSERT_EQ(Errors().size(), 1u);
    EXPECT_EQ(qvtest::ReadText(p + ".corrupt-20261223T100000Z").size(), text.size());
    store.SetInt("presentSec", 5);
    ASSERT_TRUE(store.Flush());
    EXPECT_LT(qvtest::ReadText(p).size(), 100u);
}

TEST_F(PrefsTest, KilledWhileWritingAlwaysLeavesAConsistentFile) {
    constexpr int kKeys = 150;  // a few kilobytes, so a torn write would show
    std::mt19937 rng(4242);
    int lastSeq = 0;
    for (int round = 0; round < 20; ++round) {
        // The child sends one byte through this pipe after its first Flush, so the kill can't come
        // before a complete file exists.
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(ready[0]);
            PrefStore store;
            store.Open(path);
            // Carries on from the number on disk, so it keeps rising across rounds. The loop has
            // no exit: the child ends only by SIGKILL and never runs the parent's checks below.
            for (int seq = store.GetInt("seq") + 1;; ++seq) {
                store.SetInt("seq", seq);
                // Every value follows from seq: with seq 10, key0 is 30 and key149 is 179. A file
                // mixing two writes would fail the check.
                for (int k = 0; k < kKeys; ++k) store.SetInt("key" + std::to_string(k), seq * 3 + k);
                store.Flush();
                if (ready[1] >= 0) {  // tell the parent the first write is done
                    char c = 1;
                    (void)!::write(ready[1], &c, 1);
                    ::close(ready[1]);
                    ready[1] = -1;
                }
            }
        }
        ::close(ready[1]);
        char c;
        // The parent has closed its own write end, so if the child dies early this returns 0
        // instead of blocking.
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        ::usleep(std::uniform_int_distribution<int>(0, 15000)(rng));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);

        PrefStore check;
        ASSERT_TRUE(check.Open(path)) << "round " << round;
        int seq = check.GetInt("seq");
        EXPECT_GE(seq, lastSeq) << "round " << round << " went back";
        for (int k = 0; k < kKeys; ++k)
            ASSERT_EQ(check.GetInt("key" + std::to_string(k)), seq * 3 + k) << "round " << round << " key " << k;
        lastSeq = seq;
    }
    EXPECT_GT(lastSeq, 0);
    // Nothing was judged corrupt, and Open swept up the temporaries the killed writers left.
    EXPECT_EQ(qvtest::ListDir(dir.Path()), std::vector<std::string>{"prefs.txt"});
    EXPECT_TRUE(Errors().empty());
}
