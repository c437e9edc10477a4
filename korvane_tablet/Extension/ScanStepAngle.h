#pragma once

#include "VntLib/Data/Information/VntInformation.h"

namespace app {

// Where a scan step points, in radians from +x (the sensor's front is +y). Three conventions are
// in use and each caller keeps the one its drawing or computation was made with. For the default
// sensor (2880 steps, front step 1080, area steps 0 to 2160, field of view 270 degrees) all three
// agree; for other sensors they can differ:
//
//  full circle    2 pi / "num_steps" per step, step "front_step" straight ahead. Measurement
//                 traces and the selected step, vertex markers of the area editor, lines, the
//                 reference preview of the area previews.
//  field of view  "field_of_view" degrees spread over the area's steps (last - first), step
//                 "front_step" straight ahead. The reference-area editor's drawing, its vertex
//                 table and rubber band, the reference outline on the monitor canvas.
//  area entries   entry k of a region's range (step area first step + k) at
//                 360 k / area total steps + round(90 - field of view / 2) degrees. Turning shapes
//                 into per-step ranges.
class ScanStepAngle {
public:
    // 2 pi / "num_steps"; 0 when the count is below 1.
    static double fullCircleRadPerStep(const qor::VntInformation& information);
    // "field_of_view" in radians / (area last step - area first step); 0 when that is below 1.
    static double fieldOfViewRadPerStep(const qor::VntInformation& information);
    // radPerStep x (step - frontStep) + pi / 2.
    static double stepRad(double radPerStep, double step, int frontStep);

    static double fullCircleStepRad(const qor::VntInformation& information, double step);
    static double fieldOfViewStepRad(const qor::VntInformation& information, double step);
    // Entry k of an area range; the per-entry term is 0 when the area total is below 1.
    static double areaEntryRad(const qor::VntInformation& information, int entry);
    // The step (area first step + entry) by the area-entry convention.
    static double areaStepRad(const qor::VntInformation& information, int step);
};

}  // namespace app
