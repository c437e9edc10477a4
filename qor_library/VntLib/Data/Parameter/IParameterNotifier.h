/*
 * Lets a caller read a parameter set's definitions, values and names and subscribe to its changes
 * without knowing the value type. AbstUniqueParameterNotifier implements it and returns copies, so
 * a result does not follow later changes.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Common/Subscription.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"
#include "VntLib/Data/Parameter/ParameterDetail.h"

namespace qor {

// An observable object that offers a parameter set.
class IParameterNotifier {
public:
    virtual ~IParameterNotifier() = default;

    [[nodiscard]] virtual Subscription listen(std::function<void()> listener) = 0;
    virtual std::optional<ParameterDefinition> getDefinition(std::string_view name) const = 0;
    virtual std::vector<ParameterDetail> details() const = 0;
    virtual std::vector<std::string> keys() const = 0;
};

}  // namespace qor
