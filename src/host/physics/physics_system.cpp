// The physics bridge. Each Rigidbody is one body made of the colliders in its subtree (nested bodies excepted);
// each collider with no Rigidbody above it is a static body of its own, which code may move by its transform.
// Before a step, poses changed by code are pushed to the world; after it, simulated poses come back and the
// step's contact events become OnCollision*/OnTrigger* callbacks on the behaviours of both objects involved
// (the collider's object, and the body's object when that is another one).
#include "host/physics/physics_system.hpp"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "host/behaviour.hpp"
#include "host/log.hpp"
#include "host/physics/world.hpp"

namespace host {

namespace {

// Keeps a physics World in step with the scene's Rigidbody and Collider components. Attaching or
// toggling a component only queues work; Flush, at the start of FixedStep, turns the queues into
// world bodies, each described by a Rec under a key that the world carries as user data. FixedStep
// then pushes code-made poses, steps, copies simulated poses back and resolves event ids to
// objects through the recs, or through tombstones for removed bodies. Rigidbody methods act on the
// world when their body exists there, and some hold their value until it does.
glm::bvec3 Bits(std::uint32_t c, std::uint32_t x, std::uint32_t y, std::uint32_t z) {
    return {(c & x) != 0, (c & y) != 0, (c & z) != 0};
}

// Ignores rounding noise: 1e-12 is a squared length, so shifts up to 1e-6 count as no move. q and
// -q are the same rotation, hence the absolute value of the dot product, which expects unit
// quaternions.
bool SamePose(const Vec3& a, const Quat& qa, const Vec3& b, const Quat& qb) {
    Vec3 d = a - b;
    if (glm::dot(d, d) > 1e-12f) return false;
    return std::fabs(glm::dot(qa, qb)) > 1 - 1e-7f;
}

}  // namespace

struct PhysicsSystem::Impl {
    // One body as the bridge sees it. id stays empty for a Rigidbody without colliders, which has
    // a record but no world body. lastPos and lastRot hold the pose that world and Transform last
    // agreed on, so a difference from them means code moved the object.
    struct Rec {
        physics::BodyId id;
        Rigidbody* rb = nullptr;         // null: a static collider body
        GameObject* object = nullptr;    // the body's object
        std::vector<Collider*> shapes;   // shape index -> collider
        Vec3 lastPos{0};
        Quat lastRot{1, 0, 0, 0};
        bool enabled = true;
    };

    Runtime& runtime;
    physics::World world;
    std::map<std::uint64_t, Rec> recs;  // by key; ordered for repeatable iteration
    std::uint64_t nextKey = 1;
    std::unordered_map<const Rigidbody*, std::uint64_t> byBody;
    std::unordered_map<const Collider*, std::uint64_t> byCollider;  // every registered collider -> its rec
    std::unordered_set<Rigidbody*> dirtyBodies;
    std::unordered_set<Rigidbody*> allBodies;      // every registered component, to detach them at the end
    std::unordered_set<Collider*> allColliders;
    std::vector<Collider*> newStatics;
    std::vector<std::pair<Rigidbody*, Vec3>> pendingForces;
    // Bodies removed since the last step: their pairs end in the next step's events, which still name them.
    struct Tombstone {
        std::vector<Ref<Collider>> shapes;
        Ref<GameObject> object;
    };
    std::map<physics::BodyId, Tombstone> tombstones;

    explicit Impl(Runtime& rt)
        : runtime(rt), world(physics::WorldDesc{.gravity = {0, -9.81f, 0}, .log = [](std::string_view l) {
                           LogErrorLine(std::string("physics: ") + std::string(l));
                       }}) {}

    // Climbs from the collider's own object towards the root and returns the first Rigidbody met,
    // so the nearest one owns the collider.
    static Rigidbody* BodyOf(const Collider* c) {
        for (const Transform* t = &c->gameObject()->transform(); t; t = t->parent())
            if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
        return nullptr;
    }

    // Expresses a collider in the frame of its body. A body description has no scale, so scale is
    // baked into centre and size here; FixedStep pushes only position and rotation, so a changed
    // scale shows only after a rebuild.
    physics::ShapeDesc ShapeFor(const Collider* c, const Transform& bodyT) {
        physics::ShapeDesc s;
        const Transform& ct = c->gameObject()->transform();
        Vec3 scale = glm::abs(ct.lossyScale());
        Vec3 worldCenter = ct.TransformPoint(c->center);
        Quat invBody = glm::inverse(bodyT.rotation());
        s.localPosition = invBody * (worldCenter - bodyT.position());
        s.localRotation = glm::normalize(invBody * ct.rotation());
        s.isTrigger = c->isTrigger;
        if (auto* b = dynamic_cast<const BoxCollider*>(c)) {
            s.type = physics::ShapeType::Box;
            s.halfExtents = glm::max(b->size * scale * 0.5f, Vec3(1e-3f));
        } else if (auto* sp = dynamic_cast<const SphereCollider*>(c)) {
            s.type = physics::ShapeType::Sphere;
            // A sphere cannot be stretched, so the largest axis decides: radius 0.5 at scale (1,
            // 2, 3) becomes 1.5.
            s.radius = std::max(1e-3f, sp->radius * std::max({scale.x, scale.y, scale.z}));
        } else if (auto* cap = dynamic_cast<const CapsuleCollider*>(c)) {
            s.type = physics::ShapeType::Capsule;
            s.radius = std::max(1e-3f, cap->radius * std::max(scale.x, scale.z));
            // The height counts tip to tip and may not fall below two radii. Radius 0.5 and height
            // 2 at scale (3, 1, 1) give radius 1.5 and height 3, which is a plain ball.
            s.height = std::max(2 * s.radius, cap->height * scale.y);
        }
        return s;
    }

    bool Usable(const Collider* c) const {
        const GameObject* o = c->gameObject();
        return o && o->isLive() && o->activeInHierarchy();
    }

    // Takes a record out of the world and the lookup maps; an unknown key does nothing. The key is
    // passed by value because callers hand in a map entry that this method erases.
    void RemoveRec(std::uint64_t key) {
        auto it = recs.find(key);
        if (it == recs.end()) return;
        if (it->second.id) {
            // The tombstone has to be made while the record still lists its shapes.
            Tombstone t;
            for (Collider* c : it->second.shapes) t.shapes.emplace_back(c);
            t.object = Ref<GameObject>(it->second.object);
            tombstones[it->second.id] = std::move(t);
            world.Remove(it->second.id);
        }
        for (Collider* c : it->second.shapes) {
            auto bc = byCollider.find(c);
            // BuildBody may already have assigned the collider to a newer record; that entry must
            // survive.
            if (bc != byCollider.end() && bc->second == key) byCollider.erase(bc);
        }
        if (it->second.rb) byBody.erase(it->second.rb);
        recs.erase(it);
    }

    // Gathers a body's colliders depth first, own components before children, and this order
    // becomes the shape index. An inactive or destroyed object, or one with another Rigidbody,
    // cuts off its whole subtree.
    void CollectShapes(GameObject* o, Rigidbody* rb, std::vector<Collider*>& out) {
        if (!o->activeInHierarchy() || o->destroyed()) return;
        if (auto* other = o->GetComponent<Rigidbody>(); other && other != rb) return;  // a nested body
        for (auto& comp : o->components())
            if (auto* c = dynamic_cast<Collider*>(comp.get())) out.push_back(c);
        for (Transform* t : o->transform().children()) CollectShapes(t->gameObject(), rb, out);
    }

    // Builds or rebuilds the world body of a Rigidbody. The old record goes first, so a
    // deactivated body ends up with no record until it is marked dirty again.
    void BuildBody(Rigidbody* rb) {
        if (auto it = byBody.find(rb); it != byBody.end()) RemoveRec(it->second);
        GameObject* o = rb->gameObject();
        if (!o || !o->isLive() || !o->activeInHierarchy()) return;
        Rec rec;
        rec.rb = rb;
        rec.object = o;
        CollectShapes(o, rb, rec.shapes);
        physics::BodyDesc d;
        d.kind = rb->isKinematic ? physics::BodyKind::Kinematic : physics::BodyKind::Dynamic;
        d.mass = std::max(1e-4f, rb->mass);
        d.position = o->transform().position();
        d.rotation = o->transform().rotation();
        d.friction = rb->friction;
        d.restitution = rb->bounciness;
        d.linearDamping = rb->drag;
        d.angularDamping = rb->angularDrag;
        d.neverSleep = rb->neverSleep;
        d.useGravity = rb->useGravity;
        std::uint32_t c = rb->constraints();
        d.freezePosition = Bits(c, kFreezePositionX, kFreezePositionY, kFreezePositionZ);
        d.freezeRotation = Bits(c, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ);
        for (std::size_t i = 0; i < rec.shapes.size(); ++i) {
            d.shapes.push_back(ShapeFor(rec.shapes[i], o->transform()));
            d.shapes.back().userId = static_cast<int>(i);
        }
        std::uint64_t key = nextKey++;
        d.userData = key;
        // Without shapes the record keeps an empty id; FixedStep passes over it and RecOf reports
        // null.
        if (!d.shapes.empty()) rec.id = world.Add(d);
        rec.lastPos = d.position;
        rec.lastRot = d.rotation;
        if (rec.id && rb->hasPendingVelocity_) world.SetVelocity(rec.id, rb->pendingVelocity_);
        rb->hasPendingVelocity_ = false;
        for (Collider* col : rec.shapes) byCollider[col] = key;
        byBody[rb] = key;
        rb->body_ = key;
        recs.emplace(key, std::move(rec));
    }

    // Gives a collider with no Rigidbody above it a static body at its own object's pose. An
    // existing static record is replaced, so a collider queued twice still ends with one body, and
    // one that became inactive just loses its body.
    void BuildStatic(Collider* c) {
        if (auto it = byCollider.find(c); it != byCollider.end()) {
            // Already a static body of its own: rebuild it; part of a body: leave that to the body.
            if (!recs.count(it->second) || recs[it->second].rb) return;
            RemoveRec(it->second);
        }
        if (!Usable(c) || BodyOf(c)) return;
        GameObject* o = c->gameObject();
        Rec rec;
        rec.object = o;
        rec.shapes = {c};
        physics::BodyDesc d;
        d.kind = physics::BodyKind::Static;
        d.position = o->transform().position();
        d.rotation = o->transform().rotation();
        d.shapes.push_back(ShapeFor(c, o->transform()));
        std::uint64_t key = nextKey++;
        d.userData = key;
        rec.id = world.Add(d);
        rec.lastPos = d.position;
        rec.lastRot = d.rotation;
        byCollider[c] = key;
        recs.emplace(key, std::move(rec));
    }

    // Turns the queued changes into world bodies. Bodies come before statics so that BuildStatic
    // finds the colliders they claimed, and forces come last so that bodies built in this call
    // receive theirs; a force whose Rigidbody still has no world body is dropped.
    void Flush() {
        if (!dirtyBodies.empty()) {
            std::vector<Rigidbody*> bodies(dirtyBodies.begin(), dirtyBodies.end());
            dirtyBodies.clear();
            // The set iterates in an unspecified order; sorting by serial makes the order of keys
            // and world bodies repeatable.
            std::sort(bodies.begin(), bodies.end(), [](Rigidbody* a, Rigidbody* b) {
                return a->gameObject()->serial() < b->gameObject()->serial();
            });
            for (Rigidbody* rb : bodies) BuildBody(rb);
        }
        if (!newStatics.empty()) {
            std::vector<Collider*> list;
            list.swap(newStatics);
            for (Collider* c : list) BuildStatic(c);
        }
        for (auto& [rb, f] : pendingForces)
            if (auto it = byBody.find(rb); it != byBody.end() && recs[it->second].id) world.AddForce(recs[it->second].id, f);
        pendingForces.clear();
    }

    // Null both when nothing has been built and when the body has no shapes, so callers need one
    // test before using id. The pointer holds until the record is erased.
    Rec* RecOf(const Rigidbody* rb) {
        auto it = byBody.find(rb);
        if (it == byBody.end()) return nullptr;
        auto r = recs.find(it->second);
        return r == recs.end() || !r->second.id ? nullptr : &r->second;
    }
};

// ---------------------------------------------------------------- system

PhysicsSystem::PhysicsSystem(Runtime& runtime) : impl_(std::make_unique<Impl>(runtime)) { runtime.AddSystem(this); }

PhysicsSystem::~PhysicsSystem() {
    // Components that outlive the system must not call back into it.
    for (Rigidbody* rb : impl_->allBodies) rb->system_ = nullptr;
    for (Collider* c : impl_->allColliders) c->system_ = nullptr;
    impl_->runtime.RemoveSystem(this);
}

void PhysicsSystem::SetGravity(const Vec3& g) { impl_->world.SetGravity(g); }
Vec3 PhysicsSystem::gravity() const { return impl_->world.Gravity(); }

// Only queues the body; it is built at the next FixedStep, so colliders attached until then are
// gathered in the same build.
void PhysicsSystem::Register(Rigidbody* rb) {
    rb->system_ = this;
    impl_->allBodies.insert(rb);
    impl_->dirtyBodies.insert(rb);
}

void PhysicsSystem::Unregister(Rigidbody* rb) {
    impl_->allBodies.erase(rb);
    impl_->dirtyBodies.erase(rb);
    std::erase_if(impl_->pendingForces, [rb](auto& p) { return p.first == rb; });
    if (auto it = impl_->byBody.find(rb); it != impl_->byBody.end()) {
        // Its colliders become statics again if they stay (a removed Rigidbody on a live object).
        std::vector<Collider*> shapes = impl_->recs[it->second].shapes;
        impl_->RemoveRec(it->second);
        for (Collider* c : shapes)
            if (c->gameObject() && !c->gameObject()->destroyed() && c->gameObject() != rb->gameObject())
                impl_->newStatics.push_back(c);
    }
    rb->system_ = nullptr;
}

void PhysicsSystem::Register(Collider* c) {
    c->system_ = this;
    impl_->allColliders.insert(c);
    if (Rigidbody* rb = Impl::BodyOf(c)) {
        impl_->dirtyBodies.insert(rb);
    } else {
        impl_->newStatics.push_back(c);
    }
}

void PhysicsSystem::Unregister(Collider* c) {
    impl_->allColliders.erase(c);
    std::erase(impl_->newStatics, c);
    if (auto it = impl_->byCollider.find(c); it != impl_->byCollider.end()) {
        auto rit = impl_->recs.find(it->second);
        if (rit != impl_->recs.end() && rit->second.rb) {
            Rigidbody* rb = rit->second.rb;
            // The body loses this shape: rebuild it without the collider.
            std::erase(rit->second.shapes, c);
            impl_->byCollider.erase(it);
            if (!rb->gameObject()->destroyed()) impl_->dirtyBodies.insert(rb);
        } else {
            impl_->RemoveRec(it->second);
        }
    }
    c->system_ = nullptr;
}

// Queues a rebuild of whatever the object's colliders belong to: the nearest Rigidbody at or above
// it, or else each of them as a static. Deactivation takes the same path, since BuildBody and
// BuildStatic remove the old record before checking that the object is active.
void PhysicsSystem::MarkDirty(GameObject* o) {
    for (const Transform* t = &o->transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>()) {
            impl_->dirtyBodies.insert(rb);
            return;
        }
    for (auto& comp : o->components())
        if (auto* c = dynamic_cast<Collider*>(comp.get())) impl_->newStatics.push_back(c);
}

void PhysicsSystem::FixedStep(float dt) {
    Impl& m = *impl_;
    m.Flush();
    // Code-made moves and activation go to the world.
    for (auto& [key, rec] : m.recs) {
        if (!rec.id) continue;
        bool active = rec.object->activeInHierarchy() && !rec.object->destroyed();
        if (active != rec.enabled) {
            m.world.SetEnabled(rec.id, active);
            rec.enabled = active;
        }
        if (!active) continue;
        const Transform& t = rec.object->transform();
        Vec3 p = t.position();
        Quat q = t.rotation();
        // Compared with the pose of the last sync, so a body that only the simulation moved is not
        // pushed back into the world.
        if (!SamePose(p, q, rec.lastPos, rec.lastRot)) {
            m.world.SetPose(rec.id, p, q);
            rec.lastPos = p;
            rec.lastRot = q;
        }
    }
    m.world.Step(dt);
    // Simulated bodies write their pose back.
    for (auto& [key, rec] : m.recs) {
        if (!rec.id || !rec.rb || rec.rb->isKinematic || !rec.enabled) continue;
        physics::Pose pose = m.world.GetPose(rec.id);
        Transform& t = rec.object->transform();
        t.SetPosition(pose.position);
        t.SetRotation(pose.rotation);
        // Read back from the Transform, since going through a parent's frame can round the value;
        // the raw pose could then look like a move by code in the next step.
        rec.lastPos = t.position();
        rec.lastRot = t.rotation();
    }
    // Events to callbacks. Records may change while callbacks run, so owners are looked up first.
    struct Side {
        // Refs rather than pointers: an object removed by one callback reads as empty for the
        // next.
        Ref<GameObject> collider, body;
        Ref<Collider> col;
    };
    std::map<physics::BodyId, Impl::Tombstone> tombstones;
    // Taken out first, because callbacks that remove bodies add tombstones meant for the next
    // step.
    tombstones.swap(m.tombstones);
    // Resolves an event's body and shape index to a collider and its objects, through the record
    // of a live body or the tombstone of a removed one. Anything unresolved gives an empty Side,
    // which deliver skips.
    auto side = [&](physics::BodyId id, int shape) -> Side {
        if (!m.world.Valid(id)) {
            auto t = tombstones.find(id);
            if (t == tombstones.end() || shape < 0 || shape >= static_cast<int>(t->second.shapes.size())) return {};
            Collider* c = t->second.shapes[static_cast<std::size_t>(shape)].get();
            if (!c) return {};
            return {Ref<GameObject>(c->gameObject()), t->second.object, Ref<Collider>(c)};
        }
        auto it = m.recs.find(m.world.UserData(id));
        if (it == m.recs.end() || shape < 0 || shape >= static_cast<int>(it->second.shapes.size())) return {};
        Collider* c = it->second.shapes[static_cast<std::size_t>(shape)];
        return {Ref<GameObject>(c->gameObject()), Ref<GameObject>(it->second.object), Ref<Collider>(c)};
    };
    std::vector<physics::ContactEvent> events = m.world.Events();
    for (const physics::ContactEvent& e : events) {
        Side a = side(e.a, e.shapeA), b = side(e.b, e.shapeB);
        auto deliver = [&](const Side& self, const Side& other, Vec3 normal) {
            // A wheel collider under a car body notifies both wheel and car; a collider on the
            // body's own object notifies it once.
            GameObject* targets[2] = {self.collider.get(), self.body.get()};
            if (targets[1] == targets[0]) targets[1] = nullptr;
            for (GameObject* target : targets) {
                if (!target || !other.collider) continue;
                Collision col{other.collider.get(), other.col.get(), e.point, normal};
                // Indexed and re-read on each pass, since a callback can add components and move
                // the list's storage.
                for (std::size_t i = 0; i < target->components().size(); ++i) {
                    auto* beh = dynamic_cast<Behaviour*>(target->components()[i].get());
                    if (!beh) continue;
                    m.runtime.Dispatch(beh, [&](Behaviour* x) {
                        switch (e.kind) {
                            case physics::ContactEvent::Begin: x->OnCollisionEnter(col); break;
                            case physics::ContactEvent::Stay: x->OnCollisionStay(col); break;
                            case physics::ContactEvent::End: x->OnCollisionExit(col); break;
                            case physics::ContactEvent::TriggerEnter:
                                if (Collider* oc = other.col.get()) x->OnTriggerEnter(*oc);
                                break;
                            case physics::ContactEvent::TriggerExit:
                                if (Collider* oc = other.col.get()) x->OnTriggerExit(*oc);
                                break;
                        }
                    });
                }
            }
        };
        deliver(a, b, e.normal);
        // e.normal points from b to a. If a rests on b with normal (0, 1, 0), b is told (0, -1,
        // 0).
        deliver(b, a, -e.normal);
    }
}

// ---------------------------------------------------------------- components

Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o), mass(o.mass), useGravity(o.useGravity), isKinematic(o.isKinematic), neverSleep(o.neverSleep),
      drag(o.drag), angularDrag(o.angularDrag), friction(o.friction), bounciness(o.bounciness),
      constraints_(o.constraints_) {}

Rigidbody::~Rigidbody() = default;

void Rigidbody::OnAttach() {
    if (auto* rt = gameObject()->runtime())
        if (auto* ps = rt->GetSystem<PhysicsSystem>()) ps->Register(this);
}

void Rigidbody::OnDetach() {
    if (system_) system_->Unregister(this);
}

// Nothing is needed here: a world body exists only when there are colliders, and their
// OnActiveChanged marks the body dirty.
void Rigidbody::OnActiveChanged(bool) {}

// The field is kept for the next BuildBody; a body already in the world is also updated at once.
void Rigidbody::SetConstraints(std::uint32_t c) {
    constraints_ = c;
    if (!system_) return;
    if (auto* rec = system_->impl_->RecOf(this))
        system_->impl_->world.SetFreeze(rec->id, Bits(c, kFreezePositionX, kFreezePositionY, kFreezePositionZ),
                                        Bits(c, kFreezeRotationX, kFreezeRotationY, kFreezeRotationZ));
}

Vec3 Rigidbody::velocity() const {
    if (system_)
        if (auto* rec = system_->impl_->RecOf(this)) return system_->impl_->world.GetVelocity(rec->id);
    return hasPendingVelocity_ ? pendingVelocity_ : Vec3(0);
}

// Without a world body the value waits in pendingVelocity_ for BuildBody; a later call replaces
// it.
void Rigidbody::SetVelocity(const Vec3& v) {
    if (system_)
        if (auto* rec = system_->impl_->RecOf(this)) return system_->impl_->world.SetVelocity(rec->id, v);
    pendingVelocity_ = v;
    hasPendingVelocity_ = true;
}

Vec3 Rigidbody::angularVelocity() const {
    if (system_)
        if (auto* rec = system_->impl_->RecOf(this)) return system_->impl_->world.GetAngularVelocity(rec->id);
    return Vec3(0);
}

void Rigidbody::SetAngularVelocity(const Vec3& v) {
    if (system_)
        if (auto* rec = system_->impl_->RecOf(this)) system_->impl_->world.SetAngularVelocity(rec->id, v);
}

// Force mode hands the force to the world, or queues it for Flush if there is no world body yet;
// with no system it is dropped. The other modes change the velocity at once.
void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    if (mode == ForceMode::Force) {
        if (system_) {
            if (auto* rec = system_->impl_->RecOf(this))
                system_->impl_->world.AddForce(rec->id, f);
            else
                system_->impl_->pendingForces.emplace_back(this, f);
        }
        return;
    }
    // Impulse (0, 10, 0) on mass 2 adds (0, 5, 0); modes other than Force and Impulse use f as the
    // change itself, whatever the mass.
    Vec3 dv = mode == ForceMode::Impulse ? f / std::max(1e-4f, mass) : f;
    // Works before the body is built too: velocity() reads the pending value, so impulses add up.
    SetVelocity(velocity() + dv);
}

Collider::~Collider() = default;

void Collider::OnAttach() {
    if (auto* rt = gameObject()->runtime())
        if (auto* ps = rt->GetSystem<PhysicsSystem>()) ps->Register(this);
}

void Collider::OnDetach() {
    if (system_) system_->Unregister(this);
}

void Collider::OnActiveChanged(bool) {
    if (system_) system_->MarkDirty(gameObject());
}

// Answers from the hierarchy, so it can name a Rigidbody whose world body is not built yet.
Rigidbody* Collider::attachedRigidbody() const { return PhysicsSystem::Impl::BodyOf(this); }

}  // namespace host
