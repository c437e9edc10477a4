#pragma once

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstAreaEditVertexGroupService.h"

namespace app {

// The four corner markers of the teaching area.
class TeachingVertexGroupService : public AbstAreaEditVertexGroupService {
public:
    explicit TeachingVertexGroupService(Members services) : AbstAreaEditVertexGroupService(std::move(services)) {}
};

}  // namespace app
