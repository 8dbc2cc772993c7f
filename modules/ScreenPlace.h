// Where a restored window comes up when the place it was saved at lies on no screen today (a
// monitor unplugged since, a laptop undocked): whole, on the screen nearest to that place. For
// both toolkits, in pixels of the virtual desktop.
#pragma once

#include <optional>
#include <vector>

namespace ScreenPlace {

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool operator==(const Rect&) const = default;
};

// The window's new place, or nothing when it overlaps one of the screens' usable areas and stays
// where it is. On the nearest area it is moved as little as it takes to lie inside; a window
// larger than the area keeps to the area's top left corner.
std::optional<Rect> placeOnNearestScreen(const Rect& window, const std::vector<Rect>& areas);

} // namespace ScreenPlace
