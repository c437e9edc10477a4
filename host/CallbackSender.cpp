/*
 * Turns one callback into a channel message and its reply into a call of one of two handlers. The
 * channel is made for each send from the interface and operation names, and the reply function
 * owns all it needs, so neither the channel nor the sender has to live until the answer comes.
 * Either handler may be empty, and its outcome is then dropped.
 */
#include "CallbackSender.h"

#include <cstdio>

#include "ChannelName.h"
#include "MessageChannel.h"

namespace host {

using engine::ChannelError;
using engine::CodecValue;

CallbackSender::CallbackSender(engine::Messenger* messenger, QString interfaceName)
    : _messenger(messenger), _interfaceName(std::move(interfaceName)) {}

void CallbackSender::send(const QString& operationName, bool flag, const std::string& path, OnSuccess onSuccess,
                          OnError onError) const {
    const engine::MessageChannel channel(_messenger, engine::ChannelName::of(_interfaceName, operationName));
    // Copied for the error text, as the channel is gone when a late reply arrives.
    const std::string name = channel.name().toStdString();
    channel.send(CodecValue::List{flag, path}, [name, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                                                   const std::optional<CodecValue>& reply) {
        // Null both for a missing reply and for one that is not a list.
        const CodecValue::List* list = reply ? reply->ifList() : nullptr;
        if (!list) {
            if (onError) {
                onError(ChannelError("channel-error", "Unable to establish connection on channel: '" + name + "'.",
                                     std::string()));
            }
        } else if (list->size() < 2) {
            if (onSuccess) onSuccess();
        } else if (list->size() == 3) {
            // A code or message that is not a string becomes empty text; the third element is
            // passed on whatever its kind.
            const auto text = [](const CodecValue& v) { return v.isString() ? v.asString() : std::string(); };
            if (onError) onError(ChannelError(text((*list)[0]), text((*list)[1]), (*list)[2]));
        } else {
            // Two elements, or four and more.
            if (onError) {
                onError(ChannelError("error", "Unexpected reply of " + std::to_string(list->size()) + " elements.",
                                     CodecValue()));
            }
        }
    });
}

CallbackSender::OnSuccess CallbackSender::reportSuccess() {
    return [] {
        // Flushed at once, so the line also appears promptly when the output is a pipe.
        std::printf("closed the file selector successfully!\n");
        std::fflush(stdout);
    };
}

CallbackSender::OnError CallbackSender::reportError() {
    return [](const engine::ChannelError&) {
        std::printf("file select error!\n");
        std::fflush(stdout);
    };
}

}  // namespace host
