// Writes every clip as a WAV file (to $QV_SOUND_DUMP_DIR, or quorvanta-sounds in the temp folder) so a
// person can listen to them, and checks with simple measurements that each sounds roughly like its name:
// the jump rises, the lose falls, coins are high, the landing is low. Prints the measurements.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "content/sounds/sounds.hpp"
#include "measure.hpp"

namespace {

using host::audio::Clip;

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

// 16-bit PCM RIFF/WAVE, little-endian.
bool WriteWav(const std::filesystem::path& path, const Clip& clip) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    const auto dataBytes = static_cast<std::uint32_t>(clip.samples.size() * 2);
    const auto blockAlign = static_cast<std::uint16_t>(clip.channels * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, static_cast<std::uint16_t>(clip.channels));
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate));
    Put32(out, static_cast<std::uint32_t>(clip.sampleRate) * blockAlign);
    Put16(out, blockAlign);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (std::int16_t s : clip.samples) Put16(out, static_cast<std::uint16_t>(s));
    return static_cast<bool>(out);
}

struct Measures {
    double rmsDb, peakDb, zcrFirst, zcrMiddle, zcrLast;
};

Measures Measure(const Clip& clip) {
    const std::vector<float> x = audio_test::Channel(clip, 0);
    const std::size_t third = x.size() / 3;
    auto db = [](double v) { return 20.0 * std::log10(std::max(v, 1e-9)); };
    return {db(audio_test::Rms(x)), db(audio_test::Peak(x)),
            audio_test::ZeroCrossingRate(x, 0, third, clip.sampleRate),
            audio_test::ZeroCrossingRate(x, third, 2 * third, clip.sampleRate),
            audio_test::ZeroCrossingRate(x, 2 * third, x.size(), clip.sampleRate)};
}

std::filesystem::path DumpDir() {
    if (const char* dir = std::getenv("QV_SOUND_DUMP_DIR"); dir && *dir) return dir;
    return std::filesystem::temp_directory_path() / "quorvanta-sounds";
}

TEST(WavDump, WritesEveryClipAndEachSoundsLikeItsName) {
    std::vector<Clip> clips = content::MakeEffectClips();
    clips.push_back(content::MakeMainTune());
    clips.push_back(content::MakeClawTune());

    const std::filesystem::path dir = DumpDir();
    std::filesystem::create_directories(dir);
    std::map<std::string, Measures> m;
    std::printf("%-11s %7s %7s %8s  zero crossings/s: first  middle  last third\n", "clip", "seconds", "rms dB", "peak dB");
    for (const Clip& clip : clips) {
        const auto path = dir / (clip.name + ".wav");
        ASSERT_TRUE(WriteWav(path, clip)) << path;
        EXPECT_EQ(std::filesystem::file_size(path), 44 + clip.samples.size() * 2);
        m[clip.name] = Measure(clip);
        const Measures& x = m[clip.name];
        std::printf("%-11s %7.3f %7.1f %8.1f  %23.0f %7.0f %7.0f\n", clip.name.c_str(), clip.Seconds(), x.rmsDb, x.peakDb,
                    x.zcrFirst, x.zcrMiddle, x.zcrLast);
    }
    std::printf("wrote %zu clips to %s\n", clips.size(), dir.string().c_str());

    // The jump's pitch goes up, the lose's comes down.
    EXPECT_GT(m["jump"].zcrLast, 1.6 * m["jump"].zcrFirst);
    EXPECT_LT(m["lose"].zcrLast, m["lose"].zcrFirst / 1.4);
    // Coins ding high; the landing thud is low.
    EXPECT_GT(m["coin"].zcrFirst, 1500.0);
    EXPECT_GT(m["coin"].zcrLast, 2000.0);
    EXPECT_LT(m["ground"].zcrFirst + m["ground"].zcrMiddle, 2 * 300.0);
    // The button release clicks higher than the press.
    EXPECT_GT(m["buttonup"].zcrFirst, m["buttondown"].zcrFirst);
    // The tunes are quieter than the effects.
    for (const char* effect : {"jump", "coin", "restart", "unlock"}) {
        EXPECT_GT(m[effect].peakDb, m["bgmMain"].peakDb) << effect;
    }
}

}  // namespace
