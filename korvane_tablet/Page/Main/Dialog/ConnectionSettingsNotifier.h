#pragma once

#include <functional>
#include <optional>

#include "Common/Signal.h"
#include "VntLib/Connection/BleDevice.h"
#include "VntLib/Protocol/CommType.h"

namespace app {

// The observable state of one opening of the connection settings dialog: the link type (stored
// and told only on change), the selected device (told on every set) and whether long device names
// are shown whole.
class ConnectionSettingsNotifier {
public:
    explicit ConnectionSettingsNotifier(qor::CommType commType) : _commType(commType) {}

    qor::CommType commType() const { return _commType; }
    void setCommType(qor::CommType value) {
        if (_commType == value) return;
        _commType = value;
        _changed.notify();
    }

    const std::optional<qor::BleDevice>& bleDevice() const { return _device; }
    void setBleDevice(std::optional<qor::BleDevice> device) {
        _device = std::move(device);
        _changed.notify();
    }

    bool showsFullName() const { return _fullName; }
    void setShowsFullName(bool value) {
        _fullName = value;
        _changed.notify();
    }

    [[nodiscard]] qor::Subscription listen(std::function<void()> listener) {
        return _changed.listen(std::move(listener));
    }

private:
    qor::CommType _commType;
    std::optional<qor::BleDevice> _device;
    bool _fullName = false;
    qor::Signal<> _changed;
};

}  // namespace app
