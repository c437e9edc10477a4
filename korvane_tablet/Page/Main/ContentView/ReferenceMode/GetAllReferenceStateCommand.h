/*
 * Answers a state test for the whole reference record. Layers are scanned first, and the
 * parameters are looked at only when no layer passes the test.
 */
#pragma once

#include "Page/Main/ContentView/ReferenceMode/IGetReferenceStateCommand.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceParameterRecord.h"

namespace app {

// Any layer, else any parameter.
class GetAllReferenceStateCommand : public IGetReferenceStateCommand {
public:
    bool getState(const std::vector<ReferenceLayerEditRecord>& layers, const ReferenceParameterRecord& parameters,
                  Test test) const override {
        return _haveTrueCondition(layers, test) || _haveTrueCondition(parameters.values(), test);
    }
};

}  // namespace app
