#pragma once

namespace canvas {

// The four canvas geometry values shared by every canvas of the program, written by
// the application whenever sensor information arrives. Until then they hold the
// common sensor's values.
class CanvasGeometryValues {
public:
    static int fieldOfView() { return values().fieldOfView; }
    static int maxRange() { return values().maxRange; }
    static int areaRange() { return values().areaRange; }
    static int minRange() { return values().minRange; }

    static void set(int fieldOfViewDeg, int maxRangeMm, int areaRangeMm, int minRangeMm) {
        values() = {fieldOfViewDeg, maxRangeMm, areaRangeMm, minRangeMm};
    }

private:
    struct Values {
        int fieldOfView = 270;
        int maxRange = 60000;
        int areaRange = 60000;
        int minRange = 0;
    };
    static Values& values() {
        static Values v;
        return v;
    }
};

}  // namespace canvas
