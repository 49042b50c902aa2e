// Clip sizes and sanity checks shared by every backend.
#include "host/audio/clip.hpp"

namespace host::audio {

int Clip::Frames() const {
    if (channels <= 0) return 0;
    return static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
}

double Clip::Seconds() const {
    if (sampleRate <= 0) return 0.0;
    return static_cast<double>(Frames()) / sampleRate;
}

bool Clip::Valid() const {
    return (channels == 1 || channels == 2) && sampleRate > 0 && Frames() > 0 &&
           samples.size() % static_cast<std::size_t>(channels) == 0;
}

}  // namespace host::audio
