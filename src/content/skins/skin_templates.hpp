// The skin screen's templates: the question mark shown for a skin not owned, the effect shown when an owned
// skin comes into view, and the turntable stand's look. Built once per template library.
#pragma once
#include "host/runtime.hpp"

namespace content::skins {

struct SkinTemplates {
    host::GameObject* questionMark = nullptr;  // facing +z like the run's avatars, lowest point 1 below its root
    host::GameObject* skinparticle = nullptr;  // a self-removing burst of sparkles
};

// The templates of this library, built on first use.
const SkinTemplates& Templates(host::TemplateLibrary& lib);

// The stand's look as children of `holder`: a round plinth whose top is `top` above the holder.
void AddStandLook(host::ObjectSpace& space, host::GameObject* holder, float top);

// The floor and the backdrop ring behind the stand (looks only).
void AddStage(host::ObjectSpace& space);

}  // namespace content::skins
