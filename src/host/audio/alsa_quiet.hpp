// Keeps ALSA's own error lines ("ALSA lib ... cannot find card") off the terminal when a machine has no
// sound device: the game says so in one line of its own and runs silent.
#pragma once

namespace host::audio {

// Installs a silent error handler in ALSA's library if it can be loaded; does nothing otherwise. Call before
// SDL opens the audio subsystem. Safe to call more than once.
void QuietAlsaErrors();

}  // namespace host::audio
