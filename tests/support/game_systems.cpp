// Creation and ordered teardown of the game's host systems for tests.
#include "game_systems.hpp"

namespace testsupport {

// Builds the systems on one runtime, which comes first because each of them is handed a reference
// to it. Without a database path services_ stays null.
GameSystems::GameSystems(std::optional<std::string> servicesDb)
    : rt_(std::make_unique<host::Runtime>()),
      input_(std::make_unique<host::ui::InputSystem>(*rt_)),
      physics_(std::make_unique<host::PhysicsSystem>(*rt_)),
      animators_(std::make_unique<host::anim::AnimatorSystem>(*rt_)),
      particles_(std::make_unique<host::ParticleSystem>(*rt_)),
      audio_(std::make_unique<host::AudioSystem>(*rt_, false)) {
    if (servicesDb) services_ = std::make_unique<host::services::Services>(*rt_, *servicesDb);
}

GameSystems::~GameSystems() {
    // Both calls need every system alive; the resets then run in reverse order of construction.
    rt_->Quit();
    rt_->Shutdown();
    services_.reset();
    audio_.reset();
    particles_.reset();
    animators_.reset();
    physics_.reset();
    input_.reset();
    rt_.reset();
}

}  // namespace testsupport
