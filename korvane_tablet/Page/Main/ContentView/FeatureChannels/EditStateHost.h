#pragma once

#include <type_traits>

#include "Page/Main/ContentView/FeatureChannels/EditStateClient.h"
#include "Page/Main/ContentView/FeatureChannels/IChannelSource.h"

namespace app {

// Mixin for the area editor's page state: binds EditStateClient to the page's current layer id.
// Stack it on the host's base: `class EditorModePageNotifier : public EditStateHost<> { ... }`.
template <class Base = IChannelSource>
class EditStateHost : public Base {
    static_assert(std::is_base_of_v<IChannelSource, Base>);

public:
    using Base::Base;

    void connectClient(IChannelClient& client) override {
        if constexpr (!std::is_same_v<Base, IChannelSource>) Base::connectClient(client);
        IChannelSource::handleClient<EditStateClient>(
            client, [this](EditStateClient& c) { c.bind([this] { return currentLayerId(); }); });
    }

    virtual int currentLayerId() const = 0;
};

}  // namespace app
