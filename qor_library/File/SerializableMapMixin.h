#pragma once

#include "File/ISerializable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qor {

// Name=value writer shared by every parameter set. A holder lists its entries in its
// own key order; an entry without a value writes nothing.
class SerializableMapMixin : public ISerializable {
public:
    using Entry = std::pair<std::string, std::optional<std::string>>;

    std::string serialize(std::string_view separator) const override;

    // "name=value" + separator for every entry that has a value, in the given order.
    static std::string writeLines(const std::vector<Entry>& entries, std::string_view separator);

    // The plain text form of a value: integers in decimal, "-" when negative.
    static std::string valueText(std::int64_t value);

protected:
    virtual std::vector<Entry> serializableEntries() const = 0;
};

}  // namespace qor
