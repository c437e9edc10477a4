#pragma once

namespace app {

// Keeps the system from sleeping while it is enabled (a recording runs).
// Enabling twice and disabling once leaves it disabled: it is a switch, not a count.
class KeepAwake {
public:
    virtual ~KeepAwake() = default;

    virtual void enable();
    virtual void disable();
    bool isEnabled() const { return _enabled; }

private:
    bool _enabled = false;
};

}  // namespace app
