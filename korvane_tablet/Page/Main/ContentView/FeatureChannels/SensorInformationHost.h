#pragma once

#include <memory>
#include <type_traits>

#include "Page/Main/ContentView/FeatureChannels/IChannelSource.h"
#include "Page/Main/ContentView/FeatureChannels/SensorInformationClient.h"

namespace app {

// Mixin for the sensor service: binds SensorInformationClient to the current sensor information.
template <class Base = IChannelSource>
class SensorInformationHost : public Base {
    static_assert(std::is_base_of_v<IChannelSource, Base>);

public:
    using Base::Base;

    void connectClient(IChannelClient& client) override {
        if constexpr (!std::is_same_v<Base, IChannelSource>) Base::connectClient(client);
        IChannelSource::handleClient<SensorInformationClient>(client, [this](SensorInformationClient& c) {
            c.bindSensorInformation([this] { return currentSensorInformation(); });
        });
    }

    // The current value of the sensor controller's sensor-information holder.
    virtual std::shared_ptr<const qor::VntInformation> currentSensorInformation() const = 0;
};

}  // namespace app
