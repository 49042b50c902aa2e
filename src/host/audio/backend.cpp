// Out-of-line anchor for the Backend interface.
#include "host/audio/backend.hpp"

namespace host::audio {

Backend::~Backend() = default;

}  // namespace host::audio
