#pragma once

#include <type_traits>

#include "Page/Main/ContentView/FeatureChannels/IChannelSource.h"
#include "Page/Main/ContentView/FeatureChannels/RepaintClient.h"

namespace app {

// Mixin for the multi-canvas controller: binds RepaintClient to its repaintArea.
template <class Base = IChannelSource>
class RepaintHost : public Base {
    static_assert(std::is_base_of_v<IChannelSource, Base>);

public:
    using Base::Base;

    void connectClient(IChannelClient& client) override {
        if constexpr (!std::is_same_v<Base, IChannelSource>) Base::connectClient(client);
        IChannelSource::handleClient<RepaintClient>(
            client, [this](RepaintClient& c) { c.bind([this](bool force) { repaintArea(force); }); });
    }

    // A repaint request for the area layer of every canvas.
    virtual void repaintArea(bool forceRepaint = false) = 0;
};

}  // namespace app
