#pragma once

#include <optional>
#include <string>
#include <vector>

namespace qor {

// The write texts of one layer, one per region in layer order. A region whose
// values do not fit the fields of the text has none and is never sent.
struct RawLayerCommand {
    std::vector<std::optional<std::string>> commands{};
};

}  // namespace qor
