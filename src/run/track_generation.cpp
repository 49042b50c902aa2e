// Track generation (control.GenerateGround): one ground piece 10 further along +z per call, chosen by a free
// draw, by the tags of the two pieces placed before it, by the avatar's progress and the level; forks run to
// their end; now and then a side piece 35 to the left or right.
#include <string>
#include <string_view>

#include "host/anim/animator.hpp"
#include "host/api.hpp"
#include "run/control.hpp"

namespace game {

namespace {

std::string_view TagOf(const host::Ref<host::GameObject>& o) { return o ? std::string_view(o->tag()) : std::string_view(); }

}  // namespace

host::GameObject* control::PlaceGround(int index) {
    const host::GameObject* source =
        index >= 0 && static_cast<std::size_t>(index) < GroundSel.size() ? GroundSel[static_cast<std::size_t>(index)].get()
                                                                        : nullptr;
    if (!source) {
        host::LogErrorLine("control: no ground template " + std::to_string(index) + " for level " + std::to_string(level));
        return nullptr;
    }
    prev2Ground = prevGround;
    host::GameObject* piece = host::Instantiate(source, host::Vec3(static_cast<float>(width), -5.0f, static_cast<float>(length)),
                                                transform().rotation());
    prevGround = piece;
    return piece;
}

void control::GenerateGround() {
    length = host::WrapAdd(length, 10);
    const int c = host::Random::draw(0, 10);
    const std::string_view prev = TagOf(prevGround);

    // Follow-on pieces: a fork runs to its end whatever the draw.
    if (prev == "cg1") {
        PlaceGround(6);
    } else if (prev == "cg2") {
        PlaceGround(chooselr == 0 ? 7 : 10);
        chooselr = host::Random::draw(0, 2);
    } else if (prev == "cg3l") {
        PlaceGround(8);
    } else if (prev == "cg3r") {
        PlaceGround(11);
    } else if (prev == "cg4l") {
        PlaceGround(9);
    } else if (prev == "cg4r") {
        PlaceGround(12);
        width = host::WrapAdd(width, 20);
    } else {
        const std::string_view prev2 = TagOf(prev2Ground);
        const float z = player ? player->transform().position().z : 0.0f;
        const bool open = prev != "turnleft" && prev != "turnright" && prev != "jumpground";
        const bool jumpable = prev != "turnleft" && prev != "turnright" && prev != "notjumpground" &&
                              prev != "jumpground" && prev2 != "jumpground";
        if (c == 0 && open && z > 300) {
            PlaceGround(5);
        } else if (c == 1 && open && z > 100) {
            PlaceGround(1);
            width = host::WrapSub(width, 10);
        } else if (c == 2 && open && z > 200) {
            PlaceGround(2);
            width = host::WrapAdd(width, 10);
        } else if (c == 3 && jumpable) {
            PlaceGround(3);
        } else if (c == 4 && open && prev2 != "jumpground" && z > 500) {
            PlaceGround(13);
        } else if (c == 5 && jumpable && level >= 2 && z > 2300) {
            host::GameObject* piece = PlaceGround(14);
            const bool is1 = host::Random::draw(0, 2) == 0;
            if (auto* a = piece ? piece->GetComponent<host::anim::Animator>() : nullptr) a->SetBool("is1", is1);
        } else {
            PlaceGround(0);
        }
    }

    // A side piece now and then, beside ordinary pieces only.
    const int r = host::Random::draw(0, 9);
    const std::string_view placed = TagOf(prevGround);
    if (r <= 1 && (placed == "normalground" || placed == "jumpground" || placed == "turnleft" || placed == "turnright")) {
        const int s = host::Random::draw(0, 2);
        const host::GameObject* side = GroundSel.size() > 4 ? GroundSel[4].get() : nullptr;
        if (side) {
            const float x = static_cast<float>(s == 0 ? width - 35 : width + 35);
            host::Instantiate(side, host::Vec3(x, -5.0f, static_cast<float>(length)), transform().rotation());
        }
    }
}

}  // namespace game
