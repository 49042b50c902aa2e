// Channel bookkeeping shared by the backends: a voice handle is a channel plus that channel's play count,
// so a later Play on the same channel makes older handles stale and calls on them harmless.
#pragma once
#include <cstdint>
#include <vector>

#include "host/audio/clip.hpp"

namespace host::audio {

class VoiceSlots {
public:
    explicit VoiceSlots(int channels) : generations_(channels > 0 ? channels : 0, 0) {}

    int Channels() const { return static_cast<int>(generations_.size()); }

    // Marks `channel` as taken by a new voice and returns the voice's handle.
    VoiceId Claim(int channel) {
        auto& generation = generations_[static_cast<std::size_t>(channel)];
        ++generation;
        return (static_cast<VoiceId>(generation) << 16) | static_cast<VoiceId>(channel + 1);
    }

    // The channel `voice` was started on if it is still the channel's latest voice, else -1.
    int ChannelOf(VoiceId voice) const {
        const auto slot = static_cast<std::int64_t>(voice & 0xffff) - 1;
        const auto generation = voice >> 16;
        if (slot < 0 || slot >= Channels() || generation == 0) return -1;
        return generations_[static_cast<std::size_t>(slot)] == generation ? static_cast<int>(slot) : -1;
    }

private:
    std::vector<std::uint64_t> generations_;
};

}  // namespace host::audio
