#include "ui/placement.h"

#include <algorithm>
#include <climits>

namespace ui {
namespace {

// One direction: the work area from `start` to `end`, a window of `length`,
// the part from keepStart to keepEnd to keep on it. Wide arithmetic: the
// corners of the work areas of far monitors and odd sizes must not wrap.
int Place(long long start, long long end, long long length, long long keepStart, long long keepEnd,
          bool showEnd) {
    long long room = std::max(0LL, end - start);
    length = std::max(0LL, length);
    keepStart = std::clamp(keepStart, 0LL, length);
    keepEnd = std::clamp(keepEnd, keepStart, length);
    long long at = start + (room - length) / 2;
    if (length > room) {
        long long lowest = start - keepStart;  // the kept part's start on the area
        long long highest = end - keepEnd;     // its end on the area
        at = lowest <= highest ? std::clamp(at, lowest, highest) : (showEnd ? highest : lowest);
    }
    return static_cast<int>(std::clamp(at, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

}  // namespace

Origin PlaceOnWorkArea(const Area& work, int width, int height, const Area& keep) {
    return {Place(work.left, work.right, width, keep.left, keep.right, true),
            Place(work.top, work.bottom, height, keep.top, keep.bottom, false)};
}

}  // namespace ui
