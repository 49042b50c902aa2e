// Physics world over Bullet (single precision). Each body is one btRigidBody holding a btCompoundShape of its
// solid shapes; its trigger shapes, if any, sit in a second compound on a separate collision object without
// contact response that follows the body. Events come from the dispatcher's manifolds after each step: the
// compound algorithms stamp every manifold point with the child indices (m_index0/m_index1), which map back
// to the shape's index in the BodyDesc.
//
// Bullet settings that keep a sphere sliding on the track steady (see the Impl constructor and MakeShape):
// sphere-box pairs use the analytic algorithm, boxes have no margin (sharp edges, no groove at seams),
// penetration is resolved by split impulses only, and friction acts along both tangents.
#include "host/physics/world.hpp"

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "host/physics/contact_tracker.hpp"

namespace host::physics {
namespace {

btVector3 ToBt(glm::vec3 v) { return {v.x, v.y, v.z}; }
btQuaternion ToBt(glm::quat q) { return {q.x, q.y, q.z, q.w}; }
glm::vec3 ToGlm(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
glm::quat ToGlm(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }

bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(glm::quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }

// A usable rotation: finite and not degenerate; normalised on the way in.
bool Rotation(glm::quat q, btQuaternion& out) {
    if (!Finite(q)) return false;
    const float len = glm::length(q);
    if (!(len > 1e-6f)) return false;
    out = ToBt(q / len);
    return true;
}

// btCollisionObject user index: which of a body's two objects this is.
constexpr int kSolidObject = 0;
constexpr int kTriggerObject = 1;

constexpr float kPi = 3.14159265358979f;

float Volume(const ShapeDesc& s) {
    switch (s.type) {
        case ShapeType::Box: return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ShapeType::Sphere: return 4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
        case ShapeType::Capsule:
            return kPi * s.radius * s.radius * std::max(0.0f, s.height - 2.0f * s.radius) +
                   4.0f / 3.0f * kPi * s.radius * s.radius * s.radius;
    }
    return 0.0f;
}

const char* CheckShape(const ShapeDesc& s) {
    if (!Finite(s.localPosition) || !Finite(s.localRotation)) return "non-finite local pose";
    switch (s.type) {
        case ShapeType::Box:
            if (!Finite(s.halfExtents) || !(s.halfExtents.x > 0 && s.halfExtents.y > 0 && s.halfExtents.z > 0))
                return "box half extents must be positive";
            return nullptr;
        case ShapeType::Sphere:
            if (!std::isfinite(s.radius) || !(s.radius > 0)) return "sphere radius must be positive";
            return nullptr;
        case ShapeType::Capsule:
            if (!std::isfinite(s.radius) || !(s.radius > 0)) return "capsule radius must be positive";
            if (!std::isfinite(s.height)) return "capsule height must be finite";
            return nullptr;
    }
    return "unknown shape type";
}

std::unique_ptr<btCollisionShape> MakeShape(const ShapeDesc& s) {
    switch (s.type) {
        case ShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            // Sharp boxes: with Bullet's default margin the edges are rounded, so a sphere sliding across
            // the seam of two track pieces dips into the groove between them.
            box->setMargin(0.0f);
            return box;
        }
        case ShapeType::Sphere: return std::make_unique<btSphereShape>(s.radius);
        case ShapeType::Capsule:
            return std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2.0f * s.radius));
    }
    return nullptr;
}

btTransform LocalTransform(const ShapeDesc& s) {
    btQuaternion q(0, 0, 0, 1);
    Rotation(s.localRotation, q);
    return btTransform(q, ToBt(s.localPosition));
}

// Diagonal of the inertia tensor about the body origin, the mass spread over the solid shapes by volume.
// The origin is taken as the centre of mass and products of inertia are dropped: fine for the game's
// avatars and pickups, which are one shape or freeze their rotation.
btVector3 Inertia(const BodyDesc& desc, const btCompoundShape& compound, const std::vector<int>& solidIndex) {
    float totalVolume = 0.0f;
    for (int i : solidIndex) totalVolume += Volume(desc.shapes[i]);
    if (!(totalVolume > 0.0f)) return btVector3(0, 0, 0);
    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int child = 0; child < compound.getNumChildShapes(); ++child) {
        const float m = desc.mass * Volume(desc.shapes[solidIndex[child]]) / totalVolume;
        btVector3 local(0, 0, 0);
        compound.getChildShape(child)->calculateLocalInertia(m, local);
        const btTransform& t = compound.getChildTransform(child);
        const btMatrix3x3& r = t.getBasis();
        btMatrix3x3 rotated = r.scaled(local) * r.transpose();
        const btVector3& p = t.getOrigin();
        const float p2 = p.length2();
        btMatrix3x3 shift(p2 - p.x() * p.x(), -p.x() * p.y(), -p.x() * p.z(),  //
                          -p.y() * p.x(), p2 - p.y() * p.y(), -p.y() * p.z(),  //
                          -p.z() * p.x(), -p.z() * p.y(), p2 - p.z() * p.z());
        for (int row = 0; row < 3; ++row) tensor[row] += rotated[row] + shift[row] * m;
    }
    return btVector3(tensor[0][0], tensor[1][1], tensor[2][2]);
}

btVector3 Factor(glm::bvec3 frozen) {
    return btVector3(frozen.x ? 0.0f : 1.0f, frozen.y ? 0.0f : 1.0f, frozen.z ? 0.0f : 1.0f);
}

}  // namespace

struct PhysicsBody {
    BodyId id;
    BodyKind kind = BodyKind::Dynamic;  // as declared; a moved Static turns kinematic inside Bullet only
    bool enabled = true;
    bool neverSleep = false;
    bool useGravity = true;
    bool restCandidate = false;  // scratch of Step: touches something at rest
    std::uint64_t userData = 0;
    std::vector<int> shapeUserIds;
    std::vector<int> solidIndex;    // compound child -> shape index
    std::vector<int> triggerIndex;  // trigger compound child -> shape index
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::unique_ptr<btCompoundShape> solids;
    std::unique_ptr<btCompoundShape> triggers;
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCollisionObject> trigger;  // null without trigger shapes

    bool Dynamic() const { return kind == BodyKind::Dynamic; }
    int ShapeOf(bool triggerObject, int child) const {
        const std::vector<int>& map = triggerObject ? triggerIndex : solidIndex;
        if (child >= 0 && child < static_cast<int>(map.size())) return map[child];
        return map.empty() ? 0 : map.front();
    }
};

namespace {

// Broadphase filter: the usual group/mask test, plus a body never meets itself (its solid and trigger objects
// overlap by construction) and two triggers never pair (trigger-trigger overlaps are not reported).
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
            !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
            return false;
        const auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
        const auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
        if (o0->getUserPointer() == o1->getUserPointer()) return false;
        return !(o0->getUserIndex() == kTriggerObject && o1->getUserIndex() == kTriggerObject);
    }
};

// Pools sized for this game's worlds (a ball on its track, a claw machine's capsules), not Bullet's default
// 4096 of each: filling those took 3-4 ms of every start. Past the pool Bullet allocates as it goes.
btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

int FilterGroup(const PhysicsBody& b) {
    return b.Dynamic() ? int(btBroadphaseProxy::DefaultFilter) : int(btBroadphaseProxy::StaticFilter);
}
int FilterMask(const PhysicsBody& b) {
    return b.Dynamic() ? int(btBroadphaseProxy::AllFilter)
                       : int(btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

}  // namespace

struct World::Impl {
    std::function<void(std::string_view)> log;
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    PairFilter filter;
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    glm::vec3 gravity{0.0f};

    std::vector<std::unique_ptr<PhysicsBody>> slots{1};  // slot 0 names nothing
    std::vector<std::uint32_t> generations{0};
    std::vector<std::uint32_t> freeSlots;
    std::size_t count = 0;

    ContactTracker tracker;
    std::vector<ContactEvent> events;
    std::vector<PhysicsBody*> restCandidates;

    explicit Impl(const WorldDesc& desc) : log(desc.log) {
        world.getPairCache()->setOverlapFilterCallback(&filter);
        // Sphere against box analytically: GJK (Bullet's default there) drops the contact now and then under a
        // sphere sliding on a long box, which lets the avatar sag for a step.
        boxSphere.m_swapped = true;
        dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
        dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
        // Push penetrations out with split impulses only, so resolving them adds no velocity: a body resting
        // on the ground keeps (near) zero velocity instead of bobbing on the position correction.
        world.getSolverInfo().m_splitImpulsePenetrationThreshold = 0.0f;
        // Friction along both tangents always: with one, a tiny sideways drift (from a seam) is never stopped.
        world.getSolverInfo().m_solverMode |= SOLVER_USE_2_FRICTION_DIRECTIONS;
        // Static and sleeping objects keep their bounds; SetPose refreshes them itself.
        world.setForceUpdateAllAabbs(false);
        SetGravity(desc.gravity);
    }

    ~Impl() {
        for (auto& body : slots)
            if (body && body->enabled) Leave(*body);
    }

#if defined(__GNUC__)
    __attribute__((format(printf, 2, 3)))
#endif
    void Log(const char* format, ...) const {
        char line[256];
        va_list args;
        va_start(args, format);
        std::vsnprintf(line, sizeof line, format, args);
        va_end(args);
        if (log) {
            log(line);
        } else {
            std::fprintf(stderr, "physics: %s\n", line);
        }
    }

    PhysicsBody* Find(BodyId id) const {
        if (id.slot == 0 || id.slot >= slots.size()) return nullptr;
        PhysicsBody* body = slots[id.slot].get();
        return body && body->id.generation == id.generation ? body : nullptr;
    }

    PhysicsBody* Get(BodyId id, const char* operation) const {
        PhysicsBody* body = Find(id);
        if (!body) Log("%s: no body %u:%u", operation, id.slot, id.generation);
        return body;
    }

    PhysicsBody* GetDynamic(BodyId id, const char* operation) const {
        PhysicsBody* body = Get(id, operation);
        if (body && !body->Dynamic()) {
            Log("%s: body %u:%u is not dynamic", operation, id.slot, id.generation);
            return nullptr;
        }
        return body;
    }

    void SetGravity(glm::vec3 g) {
        gravity = g;
        world.setGravity(ToBt(g));
        // Bullet only updates awake bodies; sleeping and disabled ones must not keep the old gravity.
        for (auto& body : slots)
            if (body && body->Dynamic() && body->useGravity) body->rigid->setGravity(ToBt(g));
    }

    void Enter(PhysicsBody& b) {
        world.addRigidBody(b.rigid.get(), FilterGroup(b), FilterMask(b));
        if (b.trigger) {
            b.trigger->setWorldTransform(b.rigid->getWorldTransform());
            world.addCollisionObject(b.trigger.get(), FilterGroup(b), FilterMask(b));
            b.trigger->forceActivationState(ACTIVE_TAG);  // sees sleeping bodies in its first step
        }
        if (!b.useGravity) b.rigid->setGravity(btVector3(0, 0, 0));
        b.rigid->clearForces();  // forces added while out of the world had no step to act in
        if (b.rigid->isKinematicObject()) {
            // Moves made while out of the world are teleports, not a velocity for the first step back.
            b.rigid->setInterpolationWorldTransform(b.rigid->getWorldTransform());
            b.rigid->setLinearVelocity(btVector3(0, 0, 0));
            b.rigid->setAngularVelocity(btVector3(0, 0, 0));
        }
        if (!b.rigid->isStaticObject()) b.rigid->activate(true);  // statics stay asleep, as Bullet keeps them
    }

    void Leave(PhysicsBody& b) {
        if (b.trigger) world.removeCollisionObject(b.trigger.get());
        world.removeRigidBody(b.rigid.get());
        b.rigid->clearForces();
    }

    // Bodies resting on one that leaves would otherwise sleep on in mid-air.
    void WakePartners(BodyId id) {
        for (const TouchingPair& pair : tracker.Touching()) {
            if (pair.trigger) continue;
            const BodyId other = pair.key.a == id ? pair.key.b : pair.key.b == id ? pair.key.a : BodyId{};
            if (PhysicsBody* partner = Find(other); partner && partner->enabled && partner->Dynamic())
                partner->rigid->activate(true);
        }
    }

    // A static body that code moves becomes kinematic, so Bullet derives its velocity from each move.
    void MakeKinematic(PhysicsBody& b) {
        if (b.enabled) world.removeRigidBody(b.rigid.get());
        b.rigid->setCollisionFlags((b.rigid->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                   btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.trigger)
            b.trigger->setCollisionFlags((b.trigger->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                         btCollisionObject::CF_KINEMATIC_OBJECT);
        if (b.neverSleep) b.rigid->forceActivationState(DISABLE_DEACTIVATION);
        if (b.enabled) world.addRigidBody(b.rigid.get(), FilterGroup(b), FilterMask(b));
    }

    BodyId Add(const BodyDesc& desc) {
        btQuaternion rotation;
        if (!Finite(desc.position) || !Rotation(desc.rotation, rotation)) {
            Log("Add: non-finite or degenerate pose");
            return {};
        }
        if (desc.kind == BodyKind::Dynamic && !(std::isfinite(desc.mass) && desc.mass > 0.0f)) {
            Log("Add: a dynamic body needs a positive mass (got %g)", double(desc.mass));
            return {};
        }
        for (std::size_t i = 0; i < desc.shapes.size(); ++i) {
            if (const char* problem = CheckShape(desc.shapes[i])) {
                Log("Add: shape %zu: %s", i, problem);
                return {};
            }
        }

        auto b = std::make_unique<PhysicsBody>();
        b->kind = desc.kind;
        b->neverSleep = desc.neverSleep;
        b->useGravity = desc.useGravity;
        b->userData = desc.userData;
        b->solids = std::make_unique<btCompoundShape>(true, int(desc.shapes.size()));
        for (std::size_t i = 0; i < desc.shapes.size(); ++i) {
            const ShapeDesc& s = desc.shapes[i];
            b->shapeUserIds.push_back(s.userId);
            b->shapes.push_back(MakeShape(s));
            if (s.isTrigger) {
                if (!b->triggers) b->triggers = std::make_unique<btCompoundShape>(true);
                b->triggers->addChildShape(LocalTransform(s), b->shapes.back().get());
                b->triggerIndex.push_back(int(i));
            } else {
                b->solids->addChildShape(LocalTransform(s), b->shapes.back().get());
                b->solidIndex.push_back(int(i));
            }
        }

        const btTransform pose(rotation, ToBt(desc.position));
        const float mass = b->Dynamic() ? desc.mass : 0.0f;
        const btVector3 inertia = b->Dynamic() ? Inertia(desc, *b->solids, b->solidIndex) : btVector3(0, 0, 0);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, b->solids.get(), inertia);
        info.m_startWorldTransform = pose;
        info.m_friction = desc.friction;
        info.m_restitution = desc.restitution;
        info.m_linearDamping = desc.linearDamping;
        info.m_angularDamping = desc.angularDamping;
        b->rigid = std::make_unique<btRigidBody>(info);
        btRigidBody& rigid = *b->rigid;
        int flags = rigid.getCollisionFlags();
        if (desc.kind == BodyKind::Kinematic)
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        if (b->solidIndex.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        rigid.setCollisionFlags(flags);
        rigid.setUserIndex(kSolidObject);
        if (b->Dynamic()) {
            rigid.setLinearFactor(Factor(desc.freezePosition));
            rigid.setAngularFactor(Factor(desc.freezeRotation));
            if (glm::any(desc.freezeRotation))  // gyroscopic terms would leak spin into locked axes
                rigid.setFlags(rigid.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
            if (!desc.useGravity) rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        }
        if (desc.neverSleep && desc.kind != BodyKind::Static) rigid.forceActivationState(DISABLE_DEACTIVATION);

        if (b->triggers) {
            b->trigger = std::make_unique<btCollisionObject>();
            b->trigger->setCollisionShape(b->triggers.get());
            int triggerFlags = btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (desc.kind == BodyKind::Static) triggerFlags |= btCollisionObject::CF_STATIC_OBJECT;
            if (desc.kind == BodyKind::Kinematic) triggerFlags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            b->trigger->setCollisionFlags(triggerFlags);
            b->trigger->setUserIndex(kTriggerObject);
        }

        std::uint32_t slot;
        if (!freeSlots.empty()) {
            slot = freeSlots.back();
            freeSlots.pop_back();
        } else {
            slot = std::uint32_t(slots.size());
            slots.emplace_back();
            generations.push_back(0);
        }
        b->id = BodyId{slot, ++generations[slot]};
        rigid.setUserPointer(b.get());
        if (b->trigger) b->trigger->setUserPointer(b.get());
        Enter(*b);
        const BodyId id = b->id;
        slots[slot] = std::move(b);
        ++count;
        return id;
    }

    void Remove(BodyId id) {
        PhysicsBody* b = Get(id, "Remove");
        if (!b) return;
        if (b->enabled) {
            WakePartners(id);
            Leave(*b);
        }
        slots[id.slot].reset();
        freeSlots.push_back(id.slot);
        --count;
    }

    void SetPose(BodyId id, glm::vec3 position, glm::quat rotation) {
        PhysicsBody* b = Get(id, "SetPose");
        if (!b) return;
        btQuaternion q;
        if (!Finite(position) || !Rotation(rotation, q)) {
            Log("SetPose: non-finite or degenerate pose for body %u:%u", id.slot, id.generation);
            return;
        }
        btRigidBody& rigid = *b->rigid;
        if (rigid.isStaticObject()) MakeKinematic(*b);
        const btTransform pose(q, ToBt(position));
        rigid.setWorldTransform(pose);
        // A teleport for dynamic bodies; kinematic ones keep their previous pose there to derive their velocity.
        if (b->Dynamic()) rigid.setInterpolationWorldTransform(pose);
        rigid.activate(true);
        if (b->enabled) world.updateSingleAabb(&rigid);
        if (b->trigger) {
            b->trigger->setWorldTransform(pose);
            b->trigger->forceActivationState(ACTIVE_TAG);
            if (b->enabled) world.updateSingleAabb(b->trigger.get());
        }
    }

    void AfterStep() {
        // Trigger objects follow their bodies, and sleep when they do.
        for (auto& body : slots) {
            if (!body || !body->trigger || !body->enabled) continue;
            if (body->Dynamic()) body->trigger->setWorldTransform(body->rigid->getWorldTransform());
            body->trigger->forceActivationState(body->rigid->isActive() ? ACTIVE_TAG : ISLAND_SLEEPING);
        }

        auto atRest = [](const PhysicsBody& b) {
            const btRigidBody& r = *b.rigid;
            if (r.isStaticObject()) return true;
            const float limit = kRestSpeed * kRestSpeed;
            return r.getLinearVelocity().length2() < limit && r.getAngularVelocity().length2() < limit;
        };
        auto markRest = [this](PhysicsBody& b) {
            if (b.Dynamic() && !b.restCandidate) {
                b.restCandidate = true;
                restCandidates.push_back(&b);
            }
        };

        const int manifolds = dispatcher.getNumManifolds();
        for (int m = 0; m < manifolds; ++m) {
            const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
            const int points = manifold->getNumContacts();
            if (points == 0) continue;
            const btCollisionObject* o0 = manifold->getBody0();
            const btCollisionObject* o1 = manifold->getBody1();
            auto* b0 = static_cast<PhysicsBody*>(o0->getUserPointer());
            auto* b1 = static_cast<PhysicsBody*>(o1->getUserPointer());
            const bool t0 = o0->getUserIndex() == kTriggerObject;
            const bool t1 = o1->getUserIndex() == kTriggerObject;
            if (!b0 || !b1 || b0 == b1 || (t0 && t1)) continue;
            bool touching = false;
            for (int p = 0; p < points; ++p) {
                const btManifoldPoint& pt = manifold->getContactPoint(p);
                const float distance = pt.getDistance();
                if (distance > 0.0f) continue;
                touching = true;
                const int s0 = b0->ShapeOf(t0, pt.m_index0);
                const int s1 = b1->ShapeOf(t1, pt.m_index1);
                const glm::vec3 point = ToGlm((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                const glm::vec3 normal = ToGlm(pt.m_normalWorldOnB);  // on body 1, towards body 0
                if (t0) {
                    tracker.AddTrigger(b0->id, s0, b1->id, s1, point, normal, distance);
                } else if (t1) {
                    tracker.AddTrigger(b1->id, s1, b0->id, s0, point, -normal, distance);
                } else {
                    tracker.AddSolid(b0->id, s0, b1->id, s1, point, normal, distance);
                }
            }
            if (touching && !t0 && !t1) {
                if (atRest(*b1)) markRest(*b0);
                if (atRest(*b0)) markRest(*b1);
            }
        }
        tracker.Finish(events);

        // Resting bodies lose the solver's leftover jitter (see world.hpp).
        const float limit = kRestSpeed * kRestSpeed;
        for (PhysicsBody* b : restCandidates) {
            btRigidBody& r = *b->rigid;
            if (r.getLinearVelocity().length2() < limit && r.getAngularVelocity().length2() < limit) {
                r.setLinearVelocity(btVector3(0, 0, 0));
                r.setAngularVelocity(btVector3(0, 0, 0));
            }
            b->restCandidate = false;
        }
        restCandidates.clear();
    }
};

World::World(const WorldDesc& desc) : impl_(std::make_unique<Impl>(desc)) {}
World::~World() = default;

BodyId World::Add(const BodyDesc& desc) { return impl_->Add(desc); }
void World::Remove(BodyId id) { impl_->Remove(id); }
bool World::Valid(BodyId id) const { return impl_->Find(id) != nullptr; }
std::size_t World::BodyCount() const { return impl_->count; }

void World::SetPose(BodyId id, glm::vec3 position, glm::quat rotation) { impl_->SetPose(id, position, rotation); }

Pose World::GetPose(BodyId id) const {
    const PhysicsBody* b = impl_->Get(id, "GetPose");
    if (!b) return {};
    const btTransform& t = b->rigid->getWorldTransform();
    return {ToGlm(t.getOrigin()), ToGlm(t.getRotation())};
}

glm::vec3 World::GetVelocity(BodyId id) const {
    const PhysicsBody* b = impl_->Get(id, "GetVelocity");
    return b ? ToGlm(b->rigid->getLinearVelocity()) : glm::vec3(0.0f);
}

glm::vec3 World::GetAngularVelocity(BodyId id) const {
    const PhysicsBody* b = impl_->Get(id, "GetAngularVelocity");
    return b ? ToGlm(b->rigid->getAngularVelocity()) : glm::vec3(0.0f);
}

void World::SetVelocity(BodyId id, glm::vec3 velocity) {
    PhysicsBody* b = impl_->GetDynamic(id, "SetVelocity");
    if (!b) return;
    if (!Finite(velocity)) {
        impl_->Log("SetVelocity: non-finite velocity for body %u:%u", id.slot, id.generation);
        return;
    }
    b->rigid->setLinearVelocity(ToBt(velocity) * b->rigid->getLinearFactor());
    b->rigid->activate();
}

void World::SetAngularVelocity(BodyId id, glm::vec3 velocity) {
    PhysicsBody* b = impl_->GetDynamic(id, "SetAngularVelocity");
    if (!b) return;
    if (!Finite(velocity)) {
        impl_->Log("SetAngularVelocity: non-finite velocity for body %u:%u", id.slot, id.generation);
        return;
    }
    b->rigid->setAngularVelocity(ToBt(velocity) * b->rigid->getAngularFactor());
    b->rigid->activate();
}

void World::AddForce(BodyId id, glm::vec3 force) {
    PhysicsBody* b = impl_->GetDynamic(id, "AddForce");
    if (!b) return;
    if (!Finite(force)) {
        impl_->Log("AddForce: non-finite force for body %u:%u", id.slot, id.generation);
        return;
    }
    b->rigid->applyCentralForce(ToBt(force));  // Bullet clears forces after each step
    b->rigid->activate();
}

void World::SetFreeze(BodyId id, glm::bvec3 position, glm::bvec3 rotation) {
    PhysicsBody* b = impl_->Get(id, "SetFreeze");
    if (!b || !b->Dynamic()) return;  // only dynamic bodies move by themselves
    btRigidBody& r = *b->rigid;
    r.setLinearFactor(Factor(position));
    r.setAngularFactor(Factor(rotation));
    r.setLinearVelocity(r.getLinearVelocity() * r.getLinearFactor());
    r.setAngularVelocity(r.getAngularVelocity() * r.getAngularFactor());
    if (glm::any(rotation)) {
        r.setFlags(r.getFlags() & ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    } else {
        r.setFlags(r.getFlags() | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY);
    }
    r.activate();
}

void World::SetEnabled(BodyId id, bool enabled) {
    PhysicsBody* b = impl_->Get(id, "SetEnabled");
    if (!b || b->enabled == enabled) return;
    if (enabled) {
        b->enabled = true;
        impl_->Enter(*b);
    } else {
        impl_->WakePartners(id);
        impl_->Leave(*b);
        b->enabled = false;
    }
}

bool World::IsEnabled(BodyId id) const {
    const PhysicsBody* b = impl_->Get(id, "IsEnabled");
    return b && b->enabled;
}

bool World::IsAwake(BodyId id) const {
    const PhysicsBody* b = impl_->Get(id, "IsAwake");
    return b && b->enabled && b->rigid->isActive();
}

BodyKind World::Kind(BodyId id) const {
    const PhysicsBody* b = impl_->Get(id, "Kind");
    return b ? b->kind : BodyKind::Static;
}

std::uint64_t World::UserData(BodyId id) const {
    const PhysicsBody* b = impl_->Get(id, "UserData");
    return b ? b->userData : 0;
}

int World::ShapeUserId(BodyId id, int shape) const {
    const PhysicsBody* b = impl_->Get(id, "ShapeUserId");
    if (!b || shape < 0 || shape >= static_cast<int>(b->shapeUserIds.size())) return 0;
    return b->shapeUserIds[shape];
}

void World::SetGravity(glm::vec3 gravity) {
    if (!Finite(gravity)) {
        impl_->Log("SetGravity: non-finite gravity");
        return;
    }
    impl_->SetGravity(gravity);
}

glm::vec3 World::Gravity() const { return impl_->gravity; }

void World::Step(float dt) {
    if (!(std::isfinite(dt) && dt > 0.0f)) {
        impl_->Log("Step: dt must be positive (got %g)", double(dt));
        return;
    }
    impl_->world.stepSimulation(dt, 0);  // variable-step mode: exactly one internal step of dt
    impl_->AfterStep();
}

const std::vector<ContactEvent>& World::Events() const { return impl_->events; }

}  // namespace host::physics
