#pragma once

#include <QCoroTask>

namespace engine {
class Messenger;
}

namespace app {

// Client of the host's input-method service.
class ImeHandler {
public:
    explicit ImeHandler(engine::Messenger* messenger) : _messenger(messenger) {}

    // Switches the input method of the main window off.
    QCoro::Task<void> disableIME() const;

private:
    engine::Messenger* _messenger;
};

}  // namespace app
