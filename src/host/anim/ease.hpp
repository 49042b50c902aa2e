// Easing curves of the animator: how a track moves from one key to the next. Game code may use Evaluate for
// its own tweens so scripted motion and animated motion feel alike.
#pragma once

namespace host::anim {

enum class Ease {
    Linear,
    EaseIn,      // cubic, slow start
    EaseOut,     // cubic, slow end
    EaseInOut,   // cubic, slow start and end
    BackOut,     // overshoots the target a little, then settles
    ElasticOut,  // springs past the target a few times
    BounceOut,   // drops onto the target and bounces
    Step,        // holds the key's value until the next key
};

// The eased fraction for a linear fraction t (clamped to 0..1). 0 maps to 0 and 1 to 1; BackOut and ElasticOut
// pass above 1 on the way.
float Evaluate(Ease ease, float t);

}  // namespace host::anim
