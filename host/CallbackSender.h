#pragma once

#include <QString>

#include <functional>
#include <string>

#include "ChannelError.h"

namespace engine {
class Messenger;
}

namespace host {

// Sends one callback operation ([flag, path]) to `app` and decodes its reply: a
// list of fewer than two elements is success; a list of three elements is the
// error it names; no reply (nobody serves the channel) or a reply that is not a
// list is "channel-error"; any other list is an "error" reply.
class CallbackSender {
public:
    using OnSuccess = std::function<void()>;
    using OnError = std::function<void(const engine::ChannelError& error)>;

    CallbackSender(engine::Messenger* messenger, QString interfaceName);

    // Returns at once; one of the handlers runs when the reply arrives.
    void send(const QString& operationName, bool flag, const std::string& path, OnSuccess onSuccess,
              OnError onError) const;

    // The handlers the native services pass to every callback: one line on
    // standard output each.
    static OnSuccess reportSuccess();
    static OnError reportError();

private:
    engine::Messenger* _messenger;
    QString _interfaceName;
};

}  // namespace host
