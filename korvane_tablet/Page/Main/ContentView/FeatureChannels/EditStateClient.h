#pragma once

#include <functional>
#include <utility>

#include "Page/Main/ContentView/FeatureChannels/IChannelClient.h"

namespace app {

// Reads the area editor's current layer id; evaluated at each call, never cached.
class EditStateClient : public IChannelClient {
public:
    void bind(std::function<int()> currentLayerId) { _currentLayerId = std::move(currentLayerId); }
    bool isBound() const { return static_cast<bool>(_currentLayerId); }

    int currentLayerId() const {
        if (!_currentLayerId) failUnbound("EditStateClient", "currentLayerId");
        return _currentLayerId();
    }

private:
    std::function<int()> _currentLayerId;
};

}  // namespace app
