#include "Page/Main/ContentView/EditorMode/AreaTeachingNotifier.h"

#include <algorithm>
#include <cmath>

namespace app {

void AreaTeachingNotifier::setTeachPerScan(int motorSpeed) {
    if (motorSpeed <= 0) return;
    const double n = std::round(100.0 / (60000.0 / motorSpeed));
    // Slow motors would give N = 0 (no divisor) or N = 1 (never "modulo N == 1"): both teach
    // every scan.
    teachPerScan = std::max(1, static_cast<int>(n));
}

void AreaTeachingNotifier::setAveragingWindowSize(int scanPeriodMs) {
    if (scanPeriodMs <= 0) return;
    averagingWindow = std::max(1, 1000 / scanPeriodMs);
}

bool AreaTeachingNotifier::isTaughtScan() const {
    if (teachPerScan <= 1) return true;
    return scanCount % teachPerScan == 1;
}

void AreaTeachingNotifier::reset() {
    scanCount = 0;
    taughtPoints.clear();
    scanHistory.clear();
    firstStep = 0;
    lastStep = 0;
}

}  // namespace app
