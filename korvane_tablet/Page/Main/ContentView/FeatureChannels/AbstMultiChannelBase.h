#pragma once

#include "Page/Main/ContentView/FeatureChannels/IChannelSource.h"

namespace app {

// Base of an object that hosts several channels at once through the host mixins
// (RepaintHost, CanvasStateHost, ...). Its own connectClient binds nothing; each mixin
// stacked on it first passes the client down, then binds its own client type.
class AbstMultiChannelBase : public IChannelSource {
public:
    void connectClient(IChannelClient&) override {}
};

}  // namespace app
