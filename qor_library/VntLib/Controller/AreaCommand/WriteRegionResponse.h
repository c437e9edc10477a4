#pragma once

namespace qor {

// One region of an area write.
struct WriteRegionResponse {
    bool isSuccess = false;
};

}  // namespace qor
