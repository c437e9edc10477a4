#pragma once

#include <cstdint>
#include <optional>

namespace app {

// One region parameter of one region: the value last received (original), the
// value the user sees and edits (edit) and the model's default (def).
struct EditRegionParamRecord {
    std::optional<std::int64_t> original;
    std::optional<std::int64_t> edit;
    std::int64_t def = 0;

    bool operator==(const EditRegionParamRecord&) const = default;
};

}  // namespace app
