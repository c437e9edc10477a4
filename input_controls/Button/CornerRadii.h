#pragma once

namespace inputs {

// Radii of the four corners of a button shape.
struct CornerRadii {
    double topLeft = 4;
    double topRight = 4;
    double bottomRight = 4;
    double bottomLeft = 4;
};

}  // namespace inputs
