#pragma once

#include <vector>

#include "VntLib/Controller/AreaCommand/WriteAreaResponse.h"
#include "VntLib/Protocol/ComStatus.h"

namespace qor {

// The outcome of a whole area write: one response per (area, layer) in order of
// first appearance, and the status of the run.
class WriteAreaResultList {
public:
    std::vector<WriteAreaResponse> responses{};
    ComStatus status = ComStatus::success;

    // Appends a region response to the response of (area, layer), making that
    // response first when there is none.
    void _add(int areaNumber, int layerId, bool isSuccess);

    // True when every response succeeded (also for none).
    bool isAllSuccess() const;

    // Throws IndexOutOfRangeError for a position outside the responses.
    WriteAreaResponse& operator[](int index);
    const WriteAreaResponse& operator[](int index) const;
    int length() const { return static_cast<int>(responses.size()); }
};

}  // namespace qor
