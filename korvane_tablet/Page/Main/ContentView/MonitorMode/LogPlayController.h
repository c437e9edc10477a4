#pragma once

#include <QWidget>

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
    qor::Subscription _onPlayer;
};

}  // namespace app
