#pragma once

#include <functional>
#include <optional>

#include "Page/Main/ContentView/ReferenceMode/IGetReferenceStateCommand.h"

namespace app {

// One layer by index; without an index, or with one beyond the slots, any layer. Parameters are
// not consulted.
class GetReferenceLayerState : public IGetReferenceStateCommand {
public:
    explicit GetReferenceLayerState(std::optional<int> index = std::nullopt) : _index(index) {}

    bool getState(const std::vector<ReferenceLayerEditRecord>& layers, const ReferenceParameterRecord&,
                  Test test) const override {
        if (_index && *_index >= 0 && *_index < static_cast<int>(layers.size())) return passes(layers[*_index], test);
        return _haveTrueCondition(layers, test);
    }

    const std::optional<int>& index() const { return _index; }
    bool operator==(const GetReferenceLayerState& other) const { return _index == other._index; }
    std::size_t hash() const { return std::hash<std::optional<int>>{}(_index); }

private:
    std::optional<int> _index;
};

}  // namespace app
