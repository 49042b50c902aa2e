// Particle simulation: bursts, continuous emission, motion, and removal of finished effects.
#include "host/particles.hpp"

#include <algorithm>
#include <cmath>

#include "host/random.hpp"

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/gtx/quaternion.hpp>

namespace host {

// Spawns, moves and retires particles for the emitters that add themselves on entering the live
// scene and leave on detach. LateFrame walks that list: it fires each burst once, turns the
// emission rate into whole spawns, integrates motion, drops expired particles and finally destroys
// the objects whose effect is over. Spawn and RandomDirection supply the random start values, all
// drawn from the one generator LateFrame passes down.
void ParticleEmitter::OnAttach() {
    if (auto* rt = gameObject()->runtime())
        if (auto* ps = rt->GetSystem<ParticleSystem>()) ps->Register(this);
}

void ParticleEmitter::OnDetach() {
    if (auto* rt = gameObject()->runtime())
        if (auto* ps = rt->GetSystem<ParticleSystem>()) ps->Unregister(this);
}

ParticleSystem::ParticleSystem(Runtime& runtime) : runtime_(runtime) { runtime_.AddSystem(this); }
ParticleSystem::~ParticleSystem() { runtime_.RemoveSystem(this); }

void ParticleSystem::Register(ParticleEmitter* e) { emitters_.push_back(e); }
void ParticleSystem::Unregister(ParticleEmitter* e) { std::erase(emitters_, e); }

std::size_t ParticleSystem::particleCount() const {
    std::size_t n = 0;
    for (auto* e : emitters_) n += e->particles.size();
    return n;
}

namespace {

Vec3 RandomDirection(Rng& rng, const Vec3& axis, float spreadDeg) {
    // Uniform over the spherical cap around `axis`.
    float cosMax = std::cos(glm::radians(std::clamp(spreadDeg, 0.0f, 180.0f)));
    // Equal steps in z cut equal areas from a sphere, so a uniform z between cosMax and 1 covers
    // the cap evenly. With spreadDeg 60, cosMax is 0.5 and a draw of 0.5 gives z = 0.75.
    float z = 1 - rng.value() * (1 - cosMax);
    float phi = rng.value() * 6.2831853f;
    float r = std::sqrt(std::max(0.0f, 1 - z * z));
    Vec3 local(r * std::cos(phi), r * std::sin(phi), z);
    Vec3 a = glm::length(axis) > 1e-6f ? glm::normalize(axis) : Vec3(0, 1, 0);
    Quat q = glm::rotation(Vec3(0, 0, 1), a);
    return q * local;
}

void Spawn(ParticleEmitter& e, Rng& rng, const Transform& t) {
    if (static_cast<int>(e.particles.size()) >= e.maxParticles) return;
    Particle p;
    Vec3 offset(0);
    if (e.shapeRadius > 0) {
        // The cube root spreads points evenly through the volume: half the radius holds an eighth
        // of it, so a draw of 0.125 maps to 0.5.
        offset = RandomDirection(rng, Vec3(0, 1, 0), 180) * (e.shapeRadius * std::cbrt(rng.value()));
    } else if (e.shapeBox != Vec3(0)) {
        offset = Vec3(rng.Range(-1, 1) * e.shapeBox.x, rng.Range(-1, 1) * e.shapeBox.y, rng.Range(-1, 1) * e.shapeBox.z);
    }
    Quat rot = t.rotation();
    Vec3 dir = rot * RandomDirection(rng, e.direction, e.spread);
    p.position = e.worldSpace ? t.position() + rot * offset : offset;
    p.velocity = dir * rng.Range(e.speed.x, e.speed.y);
    // Undoes the rotation applied to dir, so velocity shares the emitter's frame with position.
    if (!e.worldSpace) p.velocity = glm::inverse(rot) * p.velocity;
    p.life = std::max(0.01f, rng.Range(e.lifetime.x, e.lifetime.y));
    p.startSize = rng.Range(e.startSize.x, e.startSize.y);
    p.spin = rng.Range(-3, 3);
    p.color = e.colors.empty() ? Color::White() : e.colors[static_cast<std::size_t>(rng.draw(0, static_cast<int>(e.colors.size())))];
    e.particles.push_back(p);
}

}  // namespace

void ParticleSystem::LateFrame(float dt) {
    Rng& rng = Random::Effects();
    std::vector<GameObject*> finished;
    for (std::size_t i = 0; i < emitters_.size(); ++i) {
        ParticleEmitter& e = *emitters_[i];
        GameObject* o = e.gameObject();
        if (!o->activeInHierarchy() || o->destroyed()) continue;
        const Transform& t = o->transform();
        if (!e.started) {
            e.started = true;
            for (int k = 0; k < e.burst; ++k) Spawn(e, rng, t);
        } else {
            e.time += dt;
        }
        if (e.rate > 0 && (e.loop || e.time < e.duration)) {
            e.emitDebt += e.rate * dt;
            // At rate 30 and dt 0.016 the debt grows by 0.48 a frame; the third frame reaches
            // 1.44, spawns one and keeps 0.44. Debt is paid even when Spawn refuses at
            // maxParticles, so no backlog builds up.
            while (e.emitDebt >= 1) {
                e.emitDebt -= 1;
                Spawn(e, rng, t);
            }
        }
        // A drag of 20 with dt 0.1 would give -1 and reverse the motion; the floor stops the
        // particle instead.
        float dragK = std::max(0.0f, 1 - e.drag * dt);
        for (Particle& p : e.particles) {
            p.age += dt;
            p.velocity = (p.velocity + e.gravity * dt) * dragK;
            p.position += p.velocity * dt;
        }
        std::erase_if(e.particles, [](const Particle& p) { return p.age >= p.life; });
        if (e.destroyWhenDone && e.Done()) finished.push_back(o);
    }
    // Destroyed after the loop because detaching an emitter erases it from emitters_, which the
    // loop is indexing.
    for (GameObject* o : finished) runtime_.Destroy(o);
}

}  // namespace host
