// The platform-service wrappers as the scene sets them up on the persistent start canvas: the game-services
// wrapper PlayGameController and the rewarded video wrapper AdsManager.
#pragma once
#include "host/object.hpp"

namespace content {

// Adds PlayGameController and AdsManager to the start canvas object "StartCanvas", in that order.
void AttachServices(host::GameObject* startCanvas);

}  // namespace content
