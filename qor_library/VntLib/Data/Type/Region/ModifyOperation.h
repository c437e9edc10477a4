#pragma once

namespace qor {

// The operation argument of RegionRecord::modifyVertex.
enum class ModifyOperation { add, remove, replace };

}  // namespace qor
