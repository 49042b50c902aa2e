// A sound device that cannot be opened through ALSA: the backend gives its one reason and ALSA's library prints
// nothing of its own on the terminal.
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "host/audio/backend.hpp"

namespace {

class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(AlsaQuiet, AMissingDeviceGivesOneReasonAndNoAlsaLines) {
    ScopedEnv driver("SDL_AUDIODRIVER", "alsa");
    ScopedEnv device("AUDIODEV", "qv-no-such-device");
    std::string error;
    testing::internal::CaptureStderr();
    auto backend = host::audio::MakeSdlMixerBackend(&error);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(backend, nullptr);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(printed.find("ALSA lib"), std::string::npos) << printed;
}

}  // namespace
