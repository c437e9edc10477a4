#pragma once

#include <QWidget>

#include <functional>
#include <vector>

#include "Common/Subscription.h"

namespace inputs {
class CustomIconButton;
}

namespace app {

class LogPlayerNotifier;

// The six control buttons: start, previous output change, play, pause, next
// output change, end.
class LogPlayController : public QWidget {
public:
    explicit LogPlayController(LogPlayerNotifier& player, QWidget* parent = nullptr);

    const std::vector<inputs::CustomIconButton*>& buttons() const { return _buttons; }

private:
    void refresh();

    LogPlayerNotifier& _player;
    std::vector<inputs::CustomIconButton*> _buttons;
    // Per button, when it is active and what it does: the player notifies on every change,
    // and only these are looked at then (the icons are drawn once, with the buttons).
    struct Behaviour {
        std::function<bool(const LogPlayerNotifier&)> isActive;
        std::function<void(LogPlayerNotifier&)> action;
    };
    std::vector<Behaviour> _behaviours;
    qor::Subscription _onPlayer;
};

}  // namespace app
