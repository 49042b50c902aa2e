// The game's host systems on one fresh runtime, as the game itself runs them headless (input, physics,
// animators, particles, a silent recording audio system and, when asked, the service stand-ins), torn down in
// the right order: quit callbacks, objects while their systems exist, then the systems, then the runtime.
#pragma once
#include <memory>
#include <optional>
#include <string>

#include "host/anim/system.hpp"
#include "host/audio/audio_source.hpp"
#include "host/particles.hpp"
#include "host/physics/physics_system.hpp"
#include "host/runtime.hpp"
#include "host/services/services.hpp"
#include "host/ui/input.hpp"

namespace testsupport {

class GameSystems {
public:
    // `servicesDb`: the stand-ins' account database; none: no service stand-ins.
    explicit GameSystems(std::optional<std::string> servicesDb = std::nullopt);
    ~GameSystems();
    GameSystems(const GameSystems&) = delete;
    GameSystems& operator=(const GameSystems&) = delete;

    host::Runtime& rt() { return *rt_; }
    host::ui::InputSystem& input() { return *input_; }
    host::AudioSystem& audio() { return *audio_; }

private:
    std::unique_ptr<host::Runtime> rt_;
    std::unique_ptr<host::ui::InputSystem> input_;
    std::unique_ptr<host::PhysicsSystem> physics_;
    std::unique_ptr<host::anim::AnimatorSystem> animators_;
    std::unique_ptr<host::ParticleSystem> particles_;
    std::unique_ptr<host::AudioSystem> audio_;
    std::unique_ptr<host::services::Services> services_;
};

}  // namespace testsupport
