// CPU particle effects: an emitter spawns particles in a burst and/or over time; each lives, moves under its
// velocity and gravity, and changes size and colour over its life. An effect removes its object when done.
#pragma once
#include <vector>

#include "host/math.hpp"
#include "host/object.hpp"
#include "host/runtime.hpp"

namespace host {

struct Particle {
    Vec3 position{0};
    Vec3 velocity{0};
    float age = 0;
    float life = 1;
    float startSize = 0.3f;
    float spin = 0;
    Color color = Color::White();
};

class ParticleEmitter : public Component {
public:
    // Emission
    int burst = 10;                 // particles at the start
    float rate = 0;                 // particles per second while emitting
    float duration = 0;             // emitting time after the burst (0: burst only)
    bool loop = false;              // emit for ever (snow)
    bool destroyWhenDone = true;    // remove the object once every particle is gone
    bool worldSpace = true;         // particles stay where they were born when the emitter moves
    // Each particle
    Vec2 lifetime{0.4f, 0.8f};
    Vec2 speed{2, 6};
    Vec3 direction{0, 1, 0};        // in the emitter's local frame
    float spread = 180;             // cone half-angle around direction, degrees (180: all round)
    Vec3 shapeBox{0};               // spawn within this box (half extents, local)
    float shapeRadius = 0;          // or within this sphere
    Vec3 gravity{0, -9.8f, 0};
    float drag = 0;
    Vec2 startSize{0.2f, 0.4f};
    float endSizeFactor = 0;        // size at death relative to its start
    std::vector<Color> colors{Color::White()};  // each particle picks one at birth
    Color endColor = Color(1, 1, 1, 0);
    bool fadeToEndColor = false;    // else only alpha fades to endColor.a
    float endAlpha = 0;
    bool emissive = false;
    int maxParticles = 400;

    // State
    std::vector<Particle> particles;
    float time = 0;
    float emitDebt = 0;
    bool started = false;

    bool Done() const { return started && !loop && particles.empty() && time >= duration; }
    void OnAttach() override;
    void OnDetach() override;
};

// Steps every live emitter in LateFrame (frame time) with the effects' random generator.
class ParticleSystem : public System {
public:
    explicit ParticleSystem(Runtime& runtime);
    ~ParticleSystem() override;
    void LateFrame(float dt) override;
    void Register(ParticleEmitter* e);
    void Unregister(ParticleEmitter* e);
    const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }
    std::size_t particleCount() const;

private:
    Runtime& runtime_;
    std::vector<ParticleEmitter*> emitters_;
};

}  // namespace host
