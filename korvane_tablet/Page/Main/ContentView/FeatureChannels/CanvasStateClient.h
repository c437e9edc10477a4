#pragma once

#include <functional>
#include <utility>

#include "Page/Main/ContentView/FeatureChannels/IChannelClient.h"

namespace app {

// Reads the mirroring and the rotation of the first canvas; evaluated at each call.
class CanvasStateClient : public IChannelClient {
public:
    void bind(std::function<bool()> isFlip, std::function<double()> rotRad) {
        _isFlip = std::move(isFlip);
        _rotRad = std::move(rotRad);
    }
    bool isBound() const { return static_cast<bool>(_isFlip); }

    bool isFlip() const {
        if (!_isFlip) failUnbound("CanvasStateClient", "isFlip");
        return _isFlip();
    }
    double rotRad() const {
        if (!_rotRad) failUnbound("CanvasStateClient", "rotRad");
        return _rotRad();
    }

private:
    std::function<bool()> _isFlip;
    std::function<double()> _rotRad;
};

}  // namespace app
