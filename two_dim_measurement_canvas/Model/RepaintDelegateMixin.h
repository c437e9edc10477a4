#pragma once

#include <functional>
#include <memory>
#include <optional>

namespace canvas {

// A layer that repaints only through its scheduler: request() hands the wish to the
// scheduler, which merges it with the layer's other wishes and carries it out at its
// next tick by calling repaint(). A request made before the layer is subscribed is
// kept (forced if any of them was) and handed over at subscription.
class RepaintDelegateMixin {
public:
    virtual ~RepaintDelegateMixin() = default;

    // Paints the layer anew; answers false when it cannot paint yet (asked again at
    // the next tick).
    virtual bool repaint(bool force) = 0;

    void request(bool force = false);

    bool isSubscribed() const { return static_cast<bool>(_notify); }
    // Set by AbstRepaintScheduler::subscribe.
    void setNotify(std::function<void(bool)> notify);
    // Lives exactly as long as the layer; the scheduler skips entries of dead layers.
    std::weak_ptr<void> aliveToken() const { return _alive; }

private:
    std::function<void(bool)> _notify;
    std::optional<bool> _earlyRequest;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace canvas
