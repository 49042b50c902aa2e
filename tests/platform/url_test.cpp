// The URL opener: which addresses pass, that rejected ones never reach the spawn, and a real spawn of a
// stand-in xdg-open that must get the address as one untouched argument (no shell) and be reaped.
#include "host/platform/log.hpp"
#include "host/platform/url.hpp"
#include "test_support.hpp"

#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace host::platform;

namespace {

// Swaps the real opener for a lambda that records addresses, so OpenUrl's checks run without
// starting a program: an accepted address lands in opened, a refused one leaves just an error
// line. Setting an empty function brings the real spawn back, and the last two tests use it with
// PATH leading to a fake xdg-open or to an empty folder. The spawn doesn't wait for its child, so
// ReapUrlOpeners has to be called until none is left. The lambda holds the fixture's address, so
// TearDown must remove it.
class UrlTest : public ::testing::Test {
protected:
    void SetUp() override {
        TakeCapturedLines();
        SetUrlOpenerForTesting([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override { SetUrlOpenerForTesting({}); }
    std::vector<std::string> opened;
};

// Puts a fake xdg-open first on PATH for the test's lifetime.
class FakeXdgOpen {
public:
    // The old PATH stays behind the scratch folder, because the script itself still needs commands
    // such as mv.
    explicit FakeXdgOpen(const std::string& script) {
        const char* old = std::getenv("PATH");
        saved_ = old ? old : "";
        std::string exe = dir_ / "xdg-open";
        qvtest::WriteText(exe, script);
        ::chmod(exe.c_str(), 0755);
        ::setenv("PATH", (dir_.Path() + ":" + saved_).c_str(), 1);
    }
    // Runs before dir_ is destroyed, so PATH stops naming the folder before it is deleted.
    ~FakeXdgOpen() { ::setenv("PATH", saved_.c_str(), 1); }
    std::string Path(const std::string& name) const { return dir_ / name; }

private:
    qvtest::TempDir dir_;
    std::string saved_;
};

}  // namespace

TEST_F(UrlTest, AcceptsPlainWebAddresses) {
    // The scheme may be in any letter case, and a user name, a port, a bracketed IPv6 address or a
    // query straight after the host are all fine.
    const char* good[] = {
        "https://quorvanta.example/",
        "http://quorvanta.example",
        "HTTPS://Quorvanta.Example/Privacy",
        "hTtP://quorvanta.example:8080/a/b?c=d&e=f#top",
        "https://user@quorvanta.example/",
        "https://[2001:db8::1]:443/",
        "https://quorvanta.example?q=1",
        "https://quorvanta.example/$(id);id&id'x'",  // harmless without a shell
        "https://xn--qrvnta-ova.example/%20path",
    };
    for (const char* url : good) {
        opened.clear();
        EXPECT_TRUE(OpenUrl(url)) << url;
        // The address must arrive exactly as given, with letter case and escapes untouched.
        EXPECT_EQ(opened, std::vector<std::string>{url});
    }
    EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST_F(UrlTest, RejectsEverythingElseWithoutSpawning) {
    const std::string rejected[] = {
        "", "javascript:alert(1)", "file:///etc/passwd", "ftp://quorvanta.example/", "mailto:a@b.example",
        "https://x y", "-https://quorvanta.example/", " https://quorvanta.example/", "https://quorvanta.example/ ",
        "http://", "https://", "https:///path", "https://:443/", "https://@/", "https://user@/",
        "https:quorvanta.example", "https//quorvanta.example", "quorvanta.example",
        "https://quorvanta.example/\n", "https://quorvanta.example/\tx", std::string("https://a.example/\0x", 19),
        "https://a.example/\x7f", "https://a.example\r/", "https://quorvanta.example:0/",
        "https://quorvanta.example:99999/", "https://quorvanta.example:80a/", "https://[::1/",
        "https://-rf.example/", "https://quorvanta.example/<script>", "https://a.example/\"x\"",
        "https://a\\b.example/", "https://a.example/" + std::string(5000, 'x'),
    };
    for (const std::string& url : rejected) {
        EXPECT_FALSE(OpenUrl(url)) << url;
        auto lines = TakeCapturedLines();
        ASSERT_EQ(lines.size(), 1u) << url;
        EXPECT_TRUE(lines[0].error);
        // Some of these addresses hold a line break, which must not split the log entry.
        EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);
    }
    EXPECT_TRUE(opened.empty());
}

TEST_F(UrlTest, OpenerResultIsReturned) {
    SetUrlOpenerForTesting([](const std::string&) { return false; });
    EXPECT_FALSE(OpenUrl("https://quorvanta.example/"));
}

TEST_F(UrlTest, SpawnsXdgOpenWithTheAddressAsOneArgument) {
    SetUrlOpenerForTesting({});
    qvtest::TempDir out;
    // The script writes its argument count and first argument to args.tmp, then renames it, so
    // args never exists half written. The noise on both streams tests that the child's output is
    // kept out.
    FakeXdgOpen fake("#!/bin/sh\n"
                     "echo noise\necho noise >&2\n"
                     "printf '%s|%s' \"$#\" \"$1\" > \"" + out / "args.tmp" + "\"\n"
                     "mv \"" + out / "args.tmp" + "\" \"" + out / "args" + "\"\n");
    // A shell would act on the semicolon, $(id), ampersand and quotes; a direct spawn hands them
    // over as text.
    const std::string url = "https://quorvanta.example/a;b?$(id)&c='d'";
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(OpenUrl(url));
    // Wait for the child to finish and be reaped (bounded: about 10 s).
    int running = 1;
    for (int i = 0; i < 1000 && running > 0; ++i) {
        ::usleep(10000);
        running = ReapUrlOpeners();
    }
    std::string stdoutText = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(running, 0);
    EXPECT_EQ(qvtest::ReadText(out / "args"), "1|" + url);
    EXPECT_EQ(stdoutText.find("noise"), std::string::npos);
    EXPECT_TRUE(TakeCapturedLines().empty());
}

TEST_F(UrlTest, MissingXdgOpenLogsAndFails) {
    SetUrlOpenerForTesting({});
    qvtest::TempDir empty;
    const char* old = std::getenv("PATH");
    std::string saved = old ? old : "";
    ::setenv("PATH", empty.Path().c_str(), 1);
    // The result is kept so that PATH is restored before any check can end the test.
    bool ok = OpenUrl("https://quorvanta.example/");
    ::setenv("PATH", saved.c_str(), 1);
    // A missing program is known at the call itself, not only once a child is reaped.
    EXPECT_FALSE(ok);
    auto lines = TakeCapturedLines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].error);
    EXPECT_NE(lines[0].text.find("xdg-open"), std::string::npos);
}
