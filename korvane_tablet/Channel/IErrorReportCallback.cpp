/*
 * Answers the host's exception reports: a handler checks the request, replies, then passes the
 * text to the given function.
 */
#include "Channel/IErrorReportCallback.h"

#include "ChannelName.h"
#include "MessageChannel.h"

namespace app {

using engine::CodecValue;

void IErrorReportCallback::serve(engine::Messenger* messenger, Function function) {
    if (!messenger) return;
    const engine::MessageChannel channel(messenger, engine::ChannelName::of(interfaceName(), operationName()));
    if (!function) {
        channel.setHandler({});
        return;
    }
    channel.setHandler([function = std::move(function)](const engine::MessageChannel::Incoming& incoming,
                                                        const engine::MessageChannel::Respond& respond) {
        const CodecValue::List* list = incoming.value ? incoming.value->ifList() : nullptr;
        // An absent value, a non-list, an empty list and a first element that is not text all
        // leave this null.
        const std::string* what = list && !list->empty() ? (*list)[0].ifString() : nullptr;
        if (!what) {
            respond(CodecValue::List{"error", "The report is not a list of a text.", CodecValue()});
            return;
        }
        // The answer goes out first, so a slow or throwing function cannot hold it back.
        respond(CodecValue::List{});
        function(QString::fromStdString(*what));
    });
}

}  // namespace app
