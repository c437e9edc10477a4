/*
 * Forwards the folder dialog's outcome to a CallbackSender set up with one interface name, so a
 * caller supplies only the flag, the path and what follows success or error.
 */
#pragma once

#include "CallbackSender.h"

namespace host {

// The sender of the folder dialog's answer to `app`.
class IDirectoryAccessorCallback {
public:
    explicit IDirectoryAccessorCallback(engine::Messenger* messenger)
        : _sender(messenger, QStringLiteral("IDirectoryAccessorCallback")) {}

    void onFinished(bool flag, const std::string& path, CallbackSender::OnSuccess onSuccess,
                    CallbackSender::OnError onError) const {
        _sender.send(QStringLiteral("onFinished"), flag, path, std::move(onSuccess), std::move(onError));
    }

private:
    CallbackSender _sender;
};

}  // namespace host
