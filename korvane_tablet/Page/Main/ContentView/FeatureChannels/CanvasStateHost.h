#pragma once

#include "Page/Main/ContentView/FeatureChannels/CanvasStateClient.h"
#include "Page/Main/ContentView/FeatureChannels/RepaintHost.h"

namespace app {

// Mixin for the multi-canvas controller, stacked above RepaintHost: a client is first offered to
// RepaintHost, then CanvasStateClient is bound to isFlip and rotRad.
//   class MultiMeasurementCanvasController : public QObject,
//                                            public CanvasStateHost<AbstMultiChannelBase> { ... };
template <class Base = IChannelSource>
class CanvasStateHost : public RepaintHost<Base> {
public:
    using RepaintHost<Base>::RepaintHost;

    void connectClient(IChannelClient& client) override {
        RepaintHost<Base>::connectClient(client);
        IChannelSource::handleClient<CanvasStateClient>(client, [this](CanvasStateClient& c) {
            c.bind([this] { return isFlip(); }, [this] { return rotRad(); });
        });
    }

    // Whether the first canvas is mirrored.
    virtual bool isFlip() const = 0;
    // The rotation of the first canvas in radians, 0 when there is no canvas.
    virtual double rotRad() const = 0;
};

}  // namespace app
