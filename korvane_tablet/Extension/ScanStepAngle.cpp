/*
 * Turns scan steps into radians by three conventions. Two of them work out an angle per step and
 * pass it to stepRad, which puts the front step at pi / 2; the third works in degrees from an
 * entry's index and converts at the end.
 */
#include "Extension/ScanStepAngle.h"

#include <numbers>

#include "Common/MathConstants.h"
#include "Common/Rounding.h"

namespace app {

double ScanStepAngle::fullCircleRadPerStep(const qor::VntInformation& information) {
    const int total = information.totalSteps();
    return total < 1 ? 0.0 : qor::kTwoPi / total;
}

double ScanStepAngle::fieldOfViewRadPerStep(const qor::VntInformation& information) {
    const int span = information.areaLastStep() - information.areaFirstStep();
    return span < 1 ? 0.0 : information.fieldOfView() * qor::kPi / 180.0 / span;
}

double ScanStepAngle::stepRad(double radPerStep, double step, int frontStep) {
    // With 2 pi / 2880 per step and front step 1080, step 0 gives -3 pi / 4 + pi / 2 = -pi / 4. A
    // per-step angle of 0 puts every step at pi / 2.
    return radPerStep * (step - frontStep) + qor::kPi / 2.0;
}

double ScanStepAngle::fullCircleStepRad(const qor::VntInformation& information, double step) {
    return stepRad(fullCircleRadPerStep(information), step, information.frontStep());
}

double ScanStepAngle::fieldOfViewStepRad(const qor::VntInformation& information, double step) {
    return stepRad(fieldOfViewRadPerStep(information), step, information.frontStep());
}

double ScanStepAngle::areaEntryRad(const qor::VntInformation& information, int entry) {
    const int total = information.areaTotalSteps();
    // The start angle is rounded to a whole degree. A field of view of 270 gives 90 - 135 = -45;
    // with a total of 2880, entry 1080 adds 135 and points at 90 degrees.
    const double q = qor::roundToInt(90.0 - information.fieldOfView() / 2.0);
    const double degrees = (total < 1 ? 0.0 : 360.0 * entry / total) + q;
    return degrees * qor::kPi / 180.0;
}

double ScanStepAngle::areaStepRad(const qor::VntInformation& information, int step) {
    return areaEntryRad(information, step - information.areaFirstStep());
}

}  // namespace app
