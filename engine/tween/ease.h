#pragma once
// Easing curves: how a tween's progress maps onto the distance it has covered.

#include "engine/fields.h"

namespace engine::tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};
ENGINE_ENUM_NAMES(Ease, "Linear", "InSine", "OutSine", "InOutSine", "InQuad", "OutQuad",
                  "InOutQuad", "InCubic", "OutCubic", "InOutCubic", "InQuart", "OutQuart",
                  "InOutQuart", "InQuint", "OutQuint", "InOutQuint", "InExpo", "OutExpo",
                  "InOutExpo", "InCirc", "OutCirc", "InOutCirc", "InBack", "OutBack", "InOutBack",
                  "InElastic", "OutElastic", "InOutElastic", "InBounce", "OutBounce", "InOutBounce")

/// Ease of a tween that was given none. Sequences and delayed calls start out linear.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

/// How far the back eases swing past their ends.
inline constexpr float kBackOvershoot = 1.70158f;

/// Eased progress for `t` in [0, 1] (clamped); exactly 0 at 0 and 1 at 1 for every curve.
/// Back and elastic curves leave [0, 1] in between. An unknown value eases linearly.
float evaluate(Ease ease, float t);

/// Whether `ease` names one of the curves above (values read from content may not).
bool isKnown(Ease ease);

}  // namespace engine::tween
