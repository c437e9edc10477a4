#pragma once

#include <functional>
#include <utility>

#include "Page/Main/ContentView/FeatureChannels/IChannelClient.h"

namespace app {

// Asks for a repaint of the area layer of every canvas.
class RepaintClient : public IChannelClient {
public:
    void bind(std::function<void(bool)> repaintArea) { _repaintArea = std::move(repaintArea); }
    bool isBound() const { return static_cast<bool>(_repaintArea); }

    void repaintArea(bool forceRepaint = false) const {
        if (!_repaintArea) failUnbound("RepaintClient", "repaintArea");
        _repaintArea(forceRepaint);
    }

private:
    std::function<void(bool)> _repaintArea;
};

}  // namespace app
