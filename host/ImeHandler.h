#pragma once

namespace engine {
class Messenger;
}

namespace host {

// The input-method service of interface "ImeHandler".
class ImeHandler {
public:
    virtual ~ImeHandler() = default;

    // Switches the input method of the main window off.
    virtual void disableIME() = 0;

    static void bindChannels(engine::Messenger* messenger, ImeHandler* service);
};

}  // namespace host
