/*
 * Turns an Ease value into a pointer to the matching tweeny easing function. It keeps no state,
 * and each function is instantiated for float, so that all of them fit the one EaseFn type.
 */
#include "engine/tween/Ease.h"

#include <tweeny/tweeny.h>

namespace wr {

EaseFn EaseFunction(Ease e) {
    using E = tweeny::easing;
    // Without a default label, compilers can warn when a new enumerator has no case here.
    switch (e) {
        case Ease::Linear:
            return &E::linearEasing::run<float>;
        // In curves start slowly, Out curves end slowly and InOut curves do both. Halfway from 0
        // to 10, QuadIn gives 2.5 and QuadOut 7.5.
        case Ease::QuadIn:
            return &E::quadraticInEasing::run<float>;
        case Ease::QuadOut:
            return &E::quadraticOutEasing::run<float>;
        case Ease::QuadInOut:
            return &E::quadraticInOutEasing::run<float>;
        case Ease::CubicIn:
            return &E::cubicInEasing::run<float>;
        case Ease::CubicOut:
            return &E::cubicOutEasing::run<float>;
        case Ease::CubicInOut:
            return &E::cubicInOutEasing::run<float>;
        case Ease::QuartIn:
            return &E::quarticInEasing::run<float>;
        case Ease::QuartOut:
            return &E::quarticOutEasing::run<float>;
        case Ease::QuartInOut:
            return &E::quarticInOutEasing::run<float>;
        case Ease::QuintIn:
            return &E::quinticInEasing::run<float>;
        case Ease::QuintOut:
            return &E::quinticOutEasing::run<float>;
        case Ease::QuintInOut:
            return &E::quinticInOutEasing::run<float>;
        case Ease::SineIn:
            return &E::sinusoidalInEasing::run<float>;
        case Ease::SineOut:
            return &E::sinusoidalOutEasing::run<float>;
        case Ease::SineInOut:
            return &E::sinusoidalInOutEasing::run<float>;
        case Ease::ExpoIn:
            return &E::exponentialInEasing::run<float>;
        case Ease::ExpoOut:
            return &E::exponentialOutEasing::run<float>;
        case Ease::ExpoInOut:
            return &E::exponentialInOutEasing::run<float>;
        case Ease::CircIn:
            return &E::circularInEasing::run<float>;
        case Ease::CircOut:
            return &E::circularOutEasing::run<float>;
        case Ease::CircInOut:
            return &E::circularInOutEasing::run<float>;
        // Back and Elastic curves pass outside the range between start and end on the way, so
        // users of the result must accept such values.
        case Ease::BackIn:
            return &E::backInEasing::run<float>;
        case Ease::BackOut:
            return &E::backOutEasing::run<float>;
        case Ease::BackInOut:
            return &E::backInOutEasing::run<float>;
        case Ease::ElasticIn:
            return &E::elasticInEasing::run<float>;
        case Ease::ElasticOut:
            return &E::elasticOutEasing::run<float>;
        case Ease::ElasticInOut:
            return &E::elasticInOutEasing::run<float>;
        // Bounce curves stay within the range but change direction several times.
        case Ease::BounceIn:
            return &E::bounceInEasing::run<float>;
        case Ease::BounceOut:
            return &E::bounceOutEasing::run<float>;
        case Ease::BounceInOut:
            return &E::bounceInOutEasing::run<float>;
    }
    // A value that matches no enumerator, such as one cast from an integer, gets the linear curve,
    // so the result is never null.
    return &E::linearEasing::run<float>;
}

}  // namespace wr
