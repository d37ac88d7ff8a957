// SPDX-License-Identifier: MIT
#include "pipe_mass.h"

#include <stdexcept>

namespace calc {
namespace {

constexpr long double kPi = 3.14159265358979323846264338327950288L;

long double Density(std::int32_t metal) {
    switch (metal) {
    case kCarbonSteel:
        return 7850;
    case kStainlessSteel:
        return 7750;
    }
    throw std::out_of_range("Unknown metal index");
}

} // namespace

long double CalcMass(std::int32_t metal, long double d, long double s, long double l) {
    const long double density = Density(metal);
    const long double outerRadiusSquared = (d * d) * 0.25L;
    long double innerRadius = (d * 0.5L) - s;
    innerRadius = innerRadius * innerRadius;
    const long double ringAreaOverPi = outerRadiusSquared - innerRadius;
    const long double massPerArea = (density * kPi) * l;
    return massPerArea * ringAreaOverPi;
}

} // namespace calc
