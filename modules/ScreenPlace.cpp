// Where a restored window comes up when its saved place lies on no screen today.
#include "ScreenPlace.h"

#include <algorithm>
#include <cstdint>

namespace ScreenPlace {

namespace {

bool overlap(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// How far apart two rectangles stand, squared; 0 when they touch or overlap.
std::int64_t squaredGap(const Rect& a, const Rect& b) {
    const std::int64_t across = std::max({0, b.left - a.right, a.left - b.right});
    const std::int64_t down = std::max({0, b.top - a.bottom, a.top - b.bottom});
    return across * across + down * down;
}

// The start of a span of `length` moved as little as may be into [low, high).
int into(int start, int length, int low, int high) {
    return std::max(low, std::min(start, high - length));
}

} // namespace

std::optional<Rect> placeOnNearestScreen(const Rect& window, const std::vector<Rect>& areas) {
    if (areas.empty() || std::any_of(areas.begin(), areas.end(),
                                     [&](const Rect& area) { return overlap(window, area); }))
        return std::nullopt;
    const Rect& nearest =
        *std::min_element(areas.begin(), areas.end(), [&](const Rect& a, const Rect& b) {
            return squaredGap(window, a) < squaredGap(window, b);
        });
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    const int left = into(window.left, width, nearest.left, nearest.right);
    const int top = into(window.top, height, nearest.top, nearest.bottom);
    return Rect{left, top, left + width, top + height};
}

} // namespace ScreenPlace
