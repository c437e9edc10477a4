#pragma once

namespace qor {

// The step geometry of a recorded scan log, as its header gives it.
struct StepInfo {
    int firstStep = 0;
    int lastStep = 0;
    int frontStep = 0;
    int totalSteps = 0;

    friend bool operator==(const StepInfo&, const StepInfo&) = default;
};

}  // namespace qor
