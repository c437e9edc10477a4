#pragma once

namespace emulator {

// What a sensor standing in a room sees: a back wall, two side walls, a
// pillar and a person walking back and forth in front of the sensor. The
// sensor sits at the origin looking along +y; lengths are millimetres.
class RoomScene {
public:
    struct Echo {
        int distance = 0;   // millimetres along the ray
        int intensity = 0;  // reflected level
    };

    // The period in which the person walks the whole way and back.
    static constexpr double kWalkPeriodSeconds = 8.0;

    // The step geometry of the scan: step i of the reply lies at the angle
    // (2 pi / totalSteps) i + (pi / 2 - pi (lastStep - firstStep) / totalSteps).
    RoomScene(int totalSteps, int firstStep, int lastStep);

    // The echo of the i-th step of a scan taken `seconds` after the start;
    // `scan` varies the small measuring noise from scan to scan.
    Echo echo(int step, double seconds, int scan) const;

    // The person's centre at a time.
    static void personAt(double seconds, double& x, double& y);

private:
    double _angleStep;
    double _angleStart;
};

}  // namespace emulator
