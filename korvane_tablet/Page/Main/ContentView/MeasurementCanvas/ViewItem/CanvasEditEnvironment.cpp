/*
 * Supplies the two drawing scales, calling the functions on each request so that a changed scale
 * is picked up.
 */
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/CanvasEditEnvironment.h"

#include "Page/Main/RootPageLogic.h"

namespace app {

double CanvasEditEnvironment::rangeScale() const {
    return maxRangeScale ? maxRangeScale() : RootPageLogic::maxRangeScale();
}

double CanvasEditEnvironment::pixelsPerMillimetre() const { return pixelsPerMm ? pixelsPerMm() : 1.0; }

}  // namespace app
