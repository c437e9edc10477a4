#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "Page/Main/ContentView/FeatureChannels/IChannelClient.h"

namespace app {

// A one-value clipboard as its user sees it; filled by CopyChannelHost<T>.
template <class T>
class CopyChannelClient : public IChannelClient {
public:
    struct Functions {
        std::function<void(T)> copy;
        std::function<std::optional<T>()> paste;
    };

    void bind(Functions functions) { _functions = std::move(functions); }
    bool isBound() const { return static_cast<bool>(_functions.copy); }

    // Hands the value over; the caller does not change it afterwards.
    void copy(T value) const {
        if (!_functions.copy) failUnbound("CopyChannelClient", "copy");
        _functions.copy(std::move(value));
    }
    // The stored value (it stays stored), none before the first copy.
    std::optional<T> paste() const {
        if (!_functions.paste) failUnbound("CopyChannelClient", "paste");
        return _functions.paste();
    }

private:
    Functions _functions;
};

}  // namespace app
