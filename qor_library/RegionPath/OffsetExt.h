#pragma once

#include "RegionPath/Offset.h"

namespace qor {

// Directions and quadrants of a single offset. Three different angle conventions are in use on
// purpose; each caller picks the one its construction was written for.
class OffsetExt {
public:
    // atan2 of (offset - origin), plus 2*pi when both components are <= 0: the cut lies behind,
    // on -y. The origin itself gives 2*pi, a point on -x with y == 0 gives 3*pi.
    static double angle(Offset offset, Offset origin = {});

    // Scan angle in [0, 2*pi), counter-clockwise from straight back (-y): back 0, right pi/2,
    // forward pi, left 3*pi/2. An offset with dx exactly 0 and dy below 1e-10 gives 0.
    static double changeRad0To2Pi(Offset offset);

    // 1, 2, 3 or 4 with the tolerance 1e-10; the origin and the +x, +y axes are in 1.
    static int quadrant(Offset offset);
};

}  // namespace qor
