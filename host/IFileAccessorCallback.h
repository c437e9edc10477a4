/*
 * Forwards a file dialog's outcome to one CallbackSender, with a separate operation name for each
 * of the two kinds of answer; flag and path pass through unchanged.
 */
#pragma once

#include "CallbackSender.h"

namespace host {

// The sender of the file dialogs' answers to `app`.
class IFileAccessorCallback {
public:
    explicit IFileAccessorCallback(engine::Messenger* messenger) : _sender(messenger, QStringLiteral("IFileAccessorCallback")) {}

    void onFinished(bool flag, const std::string& path, CallbackSender::OnSuccess onSuccess,
                    CallbackSender::OnError onError) const {
        _sender.send(QStringLiteral("onFinished"), flag, path, std::move(onSuccess), std::move(onError));
    }
    // Takes the same arguments as onFinished; only the operation name tells the receiver that a
    // save selection is being answered.
    void onFinishedSelectSave(bool flag, const std::string& path, CallbackSender::OnSuccess onSuccess,
                              CallbackSender::OnError onError) const {
        _sender.send(QStringLiteral("onFinishedSelectSave"), flag, path, std::move(onSuccess), std::move(onError));
    }

private:
    CallbackSender _sender;
};

}  // namespace host
