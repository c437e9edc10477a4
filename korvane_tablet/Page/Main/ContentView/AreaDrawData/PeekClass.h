#pragma once

#include <memory>
#include <type_traits>

#include "Page/Main/ContentView/FeatureChannels/CopyChannelHost.h"

namespace app {

// A clipboard whose stored value the screens may look at through its read-only interface I
// (to enable Paste), without taking it out. T is the stored record, or a shared pointer to it.
template <class I, class T>
class PeekClass : public CopyChannelHost<T> {
public:
    // The stored value as I, nullptr before the first copy.
    const I* peek() const {
        const auto& stored = this->value();
        if (!stored) return nullptr;
        if constexpr (IsPointer<T>::value) {
            return stored->get();
        } else {
            return &*stored;
        }
    }

private:
    template <class U>
    struct IsPointer : std::false_type {};
    template <class U>
    struct IsPointer<std::shared_ptr<U>> : std::true_type {};
};

}  // namespace app
