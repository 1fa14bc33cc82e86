/*
 * Provides the rounding helpers and the shared Create, which stores its arguments first because
 * the derived sampling reads them.
 */
#include "track/road_creator/path.h"

#include <climits>
#include <cmath>

namespace RoadCreator {

namespace {

// The range is tested before the cast, since converting a double that does not fit in an int is
// undefined.
int toIntOrSmallest(double whole) {
    // Also false for NaN.
    if (whole >= static_cast<double>(INT_MIN) && whole <= static_cast<double>(INT_MAX))
        return static_cast<int>(whole);
    return INT_MIN;
}

}  // namespace

int CeilToInt(float value) {
    return toIntOrSmallest(std::ceil(static_cast<double>(value)));
}
int FloorToInt(float value) {
    return toIntOrSmallest(std::floor(static_cast<double>(value)));
}

void Path::Create(const std::vector<engine::Vec3>& points_, float spacing_, float resolution_) {
    points = points_;
    spacing = spacing_;
    resolution = resolution_;
    CalculateEvenlySpacedPoints();
}

}  // namespace RoadCreator
