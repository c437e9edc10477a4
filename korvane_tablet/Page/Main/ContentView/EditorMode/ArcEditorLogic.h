#pragma once

#include "Page/Main/ContentView/EditorMode/BaseEditorLogic.h"

namespace app {

// The arc editor's operations on the current region (dropped unless it is an arc).
class ArcEditorLogic : public BaseEditorLogic {
public:
    using BaseEditorLogic::BaseEditorLogic;

    void changeDeterminedRadius(int radius);
    // Moves the arc to start at degrees, keeping its sweep.
    void changeDeterminedStartAngle(double degrees);
    // sweep: the new end minus the start, in degrees.
    void changeDeterminedEndAngle(double sweep);

    // The sweep shown for an arc: end − start, 360 for a full circle (start = end).
    static double sweepOf(double startAngle, double endAngle);
};

}  // namespace app
