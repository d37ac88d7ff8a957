// SPDX-License-Identifier: MIT
#include "pipe_mass.h"

#include "number_traits.h"

#include <stdexcept>

namespace calc {
namespace {

// Computes a pipe's mass as density x pi x length x (outer radius squared - inner radius squared),
// with an unlisted metal throwing before any arithmetic. Each operation rounds, so regrouping the
// factors can change the last bits.
template <class T> T Density(std::int32_t metal) {
    switch (metal) {
    case kCarbonSteel:
        return 7850;
    case kStainlessSteel:
        return 7750;
    }
    throw std::out_of_range("Unknown metal index");
}

} // namespace

template <class T> T CalcMassIn(std::int32_t metal, T d, T s, T l) {
    using Traits = NumberTraits<T>;
    const T density = Density<T>(metal);
    const T outerRadiusSquared = (d * d) * Traits::kQuarter;
    // Zero for a solid bar. Squaring hides a negative radius, so the caller must first refuse a
    // wall above d / 2, as CalculateIn does.
    T innerRadius = (d * Traits::kHalf) - s;
    innerRadius = innerRadius * innerRadius;
    const T ringAreaOverPi = outerRadiusSquared - innerRadius;
    const T massPerArea = (density * Traits::kPi) * l;
    return massPerArea * ringAreaOverPi;
}

template Extended CalcMassIn<Extended>(std::int32_t, Extended, Extended, Extended);
#ifdef TUBOLIN_HAVE_X87
template long double CalcMassIn<long double>(std::int32_t, long double, long double, long double);
#endif

} // namespace calc
