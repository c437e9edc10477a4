/*
 * Answers a state test from the reference parameters alone, so the layers never affect the result.
 * The optional name fixed at construction decides between one lookup and a scan of all values.
 */
#pragma once

#include <optional>
#include <string>

#include "Page/Main/ContentView/ReferenceMode/IGetReferenceStateCommand.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceParameterRecord.h"

namespace app {

// One parameter by name; without a name, any parameter. An unknown name answers false.
class GetReferenceParameterStateCommand : public IGetReferenceStateCommand {
public:
    explicit GetReferenceParameterStateCommand(std::optional<std::string> name = std::nullopt)
        : _name(std::move(name)) {}

    bool getState(const std::vector<ReferenceLayerEditRecord>&, const ReferenceParameterRecord& parameters,
                  Test test) const override {
        if (!_name) return _haveTrueCondition(parameters.values(), test);
        // The lookup gives a null pointer for an unknown name, so it is checked before the test.
        const ReferenceParameterEditValue* value = parameters[*_name];
        return value && passes(*value, test);
    }

    // Two commands without a name compare equal.
    bool operator==(const GetReferenceParameterStateCommand& other) const { return _name == other._name; }

private:
    std::optional<std::string> _name;
};

}  // namespace app
