#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "Common/Signal.h"
#include "Page/Main/ContentView/FeatureChannels/CopyChannelClient.h"
#include "Page/Main/ContentView/FeatureChannels/IChannelSource.h"

namespace app {

// A one-value clipboard. copy stores the value itself (no copy is made of what it refers to)
// and notifies; nothing empties it, only the next copy replaces the value. The area editor's
// layer and region clipboards extend it; screens read value() to enable Paste.
template <class T>
class CopyChannelHost : public IChannelSource {
public:
    void connectClient(IChannelClient& client) override {
        handleClient<CopyChannelClient<T>>(client, [this](CopyChannelClient<T>& c) {
            c.bind({[this](T value) { copy(std::move(value)); }, [this] { return paste(); }});
        });
    }

    const std::optional<T>& value() const { return _value; }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

protected:
    void copy(T value) {
        _value = std::move(value);
        _changed.notify();
    }
    std::optional<T> paste() const { return _value; }

private:
    std::optional<T> _value;
    qor::Signal<> _changed;
};

}  // namespace app
