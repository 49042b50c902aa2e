// A ground piece: its decoration at scene start, its rise and spring-back, and its removal behind the avatar.
#include "run/ground_script.hpp"

#include <initializer_list>
#include <string>
#include <vector>

#include "host/api.hpp"
#include "run/control.hpp"

namespace game {

using host::Vec3;

namespace {

// The x offsets of a piece's lanes, by its tag.
std::vector<float> RowOf(const std::string& tag) {
    // Start calls its Add methods once per offset, so "cg1" with n = 2 gets six AddGrass calls; an
    // unlisted tag falls through to the single lane at 0.
    if (tag == "turnleft") return {0, -10};
    if (tag == "turnright") return {0, 10};
    if (tag == "cg1") return {0, 10, 20};
    if (tag == "cg2") return {0, 20};
    if (tag == "cg3r" || tag == "cg4r" || tag == "cg5r") return {20};
    return {0};
}

// Gives null when there is no controller or the selection is too short for the index; callers then
// skip that decoration, so a short list leaves gaps instead of failing.
const host::GameObject* Decoration(const game::control* run, std::size_t index) {
    if (!run || index >= run->MiscellaneousSel.size()) return nullptr;
    return run->MiscellaneousSel[index].get();
}

}  // namespace

// Level and selection are read once here, so a later level change does not redecorate a piece that
// has already started.
void groundScript::Start() {
    GameController = host::FindWithTag("GameController");
    Player = host::FindWithTag("Player");
    const game::control* run = GameController ? GameController->GetComponent<game::control>() : nullptr;
    if (!run) host::LogLine("groundScript: no run controller; the piece stays bare");
    const std::string& tag = gameObject()->tag();

    // The decoration stands across from the grass lane: cg5l has its lane at 0 and this at 20,
    // cg5r the reverse.
    if (tag == "cg5l") AddEnv(Decoration(run, 2), 14.56f, 20, 180);
    if (tag == "cg5r") AddEnv(Decoration(run, 2), 14.56f, 0, 0);

    if (tag != "jumpground") {
        const std::vector<float> row = RowOf(tag);
        const int n = host::Random::draw(1, 3);
        for (int i = 0; i < n; ++i)
            for (float wd : row) AddGrass(wd);
        // One draw decides for the whole row, so either all lanes get a stone or none does; the
        // tall grass below works the same way.
        if (host::Random::draw(0, 4) == 1)
            for (float wd : row) AddSmallstone(wd);
        if (host::Random::draw(0, 4) == 1)
            for (float wd : row) AddGrassTall(wd);
    }

    const int level = run ? run->level : 0;
    if (tag == "extraground" && level < 2) {
        if (host::Random::draw(0, 4) <= 1) AddEnv(Decoration(run, 3), 4, 0, 0);
        if (host::Random::draw(0, 4) <= 1) AddEnv(Decoration(run, 2), 9, 0, 0);
        if (host::Random::draw(0, 4) <= 1) AddEnv(Decoration(run, 4), 3.5f, 0, 0);
    } else if (tag == "extraground") {
        // From level 2 on, b picks between entries 2 and 4, so a piece never carries both; below
        // level 2 the draws are independent and both can appear.
        if (host::Random::draw(0, 4) <= 1) AddEnv(Decoration(run, 3), 4, 0, 0);
        const int b = host::Random::draw(0, 2);
        const int c = host::Random::draw(0, 4);
        if (b == 0 && c <= 1) {
            const bool onTheRight = transform().position().x > static_cast<float>(run ? run->width : 0);
            AddEnv(Decoration(run, 2), 9, 0, onTheRight ? 180.0f : 0.0f);
        } else if (b == 1 && c <= 1) {
            // Placed at a fixed offset, without the random shift that AddEnv would add.
            if (const host::GameObject* group = Decoration(run, 4))
                Adopt(host::Instantiate(group, transform().position() + Vec3(0, 3.85f, 5), host::Quat(1, 0, 0, 0)));
        }
    }

    // The anchor for FixedUpdate. It must keep the spawn position, because a landing moves the
    // transform and the piece finds its way back from this value.
    oriPos = transform().position();
}

// Keeps the fraction t of the remaining distance at each step. With a step of 0.02, t is 0.9, so a
// piece pushed down by 1 is 0.9 below rest, then 0.81. A step of 1/45 or longer clamps t to 1 and
// the piece stops moving.
void groundScript::FixedUpdate() {
    const Vec3 rest = oriPos + Vec3(0, 5, 0);
    const float t = host::Clamp01(45 * host::Time::deltaTime);
    transform().SetPosition(rest + (transform().position() - rest) * t);
    if (host::GameObject* avatar = Player.get())
        if (avatar->transform().position().z - transform().position().z > 100) host::Destroy(gameObject());
}

void groundScript::AddGrass(float widthdelta) {
    const game::control* run = GameController ? GameController->GetComponent<game::control>() : nullptr;
    // Both draws come before the template check, so a missing template uses up as many draws as a
    // present one.
    const int a = host::Random::draw(-30, 30);
    const int b = host::Random::draw(-30, 30);
    const host::GameObject* grass = Decoration(run, 0);
    if (!grass) return;
    // Integer division drops the fraction towards zero: 27 gives 2, -27 gives -2, and -9 to 9 all
    // give 0, which favours the lane's centre.
    const Vec3 offset(static_cast<float>(b / 10) + widthdelta, 3.6f, static_cast<float>(a / 10));
    host::Instantiate(grass, transform().position() + offset, transform().rotation(), &transform());
}

void groundScript::AddSmallstone(float widthdelta) {
    const game::control* run = GameController ? GameController->GetComponent<game::control>() : nullptr;
    const int a = host::Random::draw(-40, 40);
    const int side = host::Random::draw(0, 2);
    // Either range divides down to exactly 4 or -4, so stones line the lane's edges and leave its
    // middle free.
    const int e = side == 1 ? host::Random::draw(40, 45) : host::Random::draw(-45, -40);
    const host::GameObject* stone = Decoration(run, 1);
    if (!stone) return;
    const Vec3 offset(static_cast<float>(e / 10) + widthdelta, 3.6f, static_cast<float>(a / 10));
    host::Instantiate(stone, transform().position() + offset, transform().rotation(), &transform());
}

void groundScript::AddGrassTall(float widthdelta) {
    const game::control* run = GameController ? GameController->GetComponent<game::control>() : nullptr;
    const int a = host::Random::draw(-40, 40);
    const int b = host::Random::draw(-40, 40);
    const int yaw = host::Random::draw(0, 350);
    const host::GameObject* tall = Decoration(run, 5);
    if (!tall) return;
    const Vec3 offset(static_cast<float>(b / 10) + widthdelta, 5, static_cast<float>(a / 10));
    host::Instantiate(tall, transform().position() + offset, host::Euler(0, static_cast<float>(yaw), 0), &transform());
}

// The shift along z is nearly always 0, since a draw from -9 to 9 divides to 0. The template
// serves as a group: Adopt keeps its children and discards its root.
void groundScript::AddEnv(const host::GameObject* envObj, float height, float widthdelta, float rotate) {
    const int a = host::Random::draw(-10, 10);
    const int b = host::Random::draw(-20, 20);
    if (!envObj) return;
    const Vec3 offset(static_cast<float>(b / 10) + widthdelta, height, static_cast<float>(a / 10));
    Adopt(host::Instantiate(envObj, transform().position() + offset, host::Euler(0, rotate, 0)));
}

void groundScript::Adopt(host::GameObject* copy) {
    if (!copy) return;
    // Reparenting changes the copy's child list, so the loop walks a snapshot of it.
    const std::vector<host::Transform*> children = copy->transform().children();
    for (host::Transform* child : children) child->SetParent(&transform(), true);
    host::Destroy(copy);  // emptied: nothing is left behind to pile up
}

}  // namespace game
