#pragma once
// Easing methods by name, for tween components and value tweens. The curves themselves are
// tweeny's; this only maps a name to one of them.

#include "engine/core/Enum.h"

namespace wr {

WR_ENUM(Ease, Linear, QuadIn, QuadOut, QuadInOut, CubicIn, CubicOut, CubicInOut, QuartIn, QuartOut, QuartInOut, QuintIn, QuintOut,
        QuintInOut, SineIn, SineOut, SineInOut, ExpoIn, ExpoOut, ExpoInOut, CircIn, CircOut, CircInOut, BackIn, BackOut,
        BackInOut, ElasticIn, ElasticOut, ElasticInOut, BounceIn, BounceOut, BounceInOut)

/// An easing in tweeny's form: (progress 0..1, start, end) -> value.
using EaseFn = float (*)(float, float, float);

/// The tweeny easing behind a name; Linear for an unknown value.
EaseFn EaseFunction(Ease e);

/// The eased fraction of progress t (0..1). Back and Elastic overshoot outside 0..1.
inline float EaseValue(Ease e, float t) { return EaseFunction(e)(t, 0.0f, 1.0f); }

}  // namespace wr
