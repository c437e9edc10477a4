#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "Page/Main/ContentView/FeatureChannels/IChannelClient.h"
#include "VntLib/Data/Information/VntInformation.h"

namespace app {

// Reads the current sensor information. Used as a member or as a base of the class that needs
// it (the reference page is itself such a client).
class SensorInformationClient : public IChannelClient {
public:
    using Information = std::shared_ptr<const qor::VntInformation>;

    void bindSensorInformation(std::function<Information()> vntInfo) { _vntInfo = std::move(vntInfo); }
    bool isSensorInformationBound() const { return static_cast<bool>(_vntInfo); }

    // The current value of the sensor controller's information holder, read at each call.
    Information vntInfo() const {
        if (!_vntInfo) failUnbound("SensorInformationClient", "vntInfo");
        return _vntInfo();
    }

private:
    std::function<Information()> _vntInfo;
};

}  // namespace app
