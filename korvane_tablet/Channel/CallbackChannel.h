#pragma once

#include <QString>

#include <functional>

namespace engine {
class Messenger;
}

namespace app {

// The serving side in `app` of one callback operation the host calls with
// [success (bool), path (text)].
class CallbackChannel {
public:
    using Function = std::function<void(bool success, const QString& path)>;

    // Installs the handler, or removes it when `function` is empty. The handler
    // checks that the request is a list of a bool and a text, calls the function
    // and replies []. A failure is answered [code, message, details] when the
    // function raised engine::ChannelError, otherwise ["error", its text, null].
    static void serve(engine::Messenger* messenger, const QString& interfaceName, const QString& operationName,
                      Function function);
};

}  // namespace app
