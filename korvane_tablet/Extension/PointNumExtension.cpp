#include "Extension/PointNumExtension.h"

namespace app {

qor::RealPoint PointNumExtension::rotateRad(const qor::RealPoint& point, double rad) {
    const qor::RealPoint r = qor::PointNumExtension::rotateRad(point, rad);
    // Adding +0 turns -0 into +0 and leaves every other value as it is.
    return {r.x + 0.0, r.y + 0.0};
}

}  // namespace app
