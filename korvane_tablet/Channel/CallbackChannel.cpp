/*
 * Adapts a typed function to a message channel. Each request is checked step by step, the function
 * is called, and one reply is sent. Any failed check is thrown as an exception, so bad requests
 * and failures of the function share the same catch blocks.
 */
#include "Channel/CallbackChannel.h"

#include <exception>
#include <stdexcept>

#include "ChannelError.h"
#include "ChannelName.h"
#include "MessageChannel.h"

namespace app {

using engine::CodecValue;

void CallbackChannel::serve(engine::Messenger* messenger, const QString& interfaceName,
                            const QString& operationName, Function function) {
    const engine::MessageChannel channel(messenger, engine::ChannelName::of(interfaceName, operationName));
    if (!function) {
        channel.setHandler({});
        return;
    }
    // The handler owns the function by move, so it does not depend on the caller's object.
    channel.setHandler([function = std::move(function)](const engine::MessageChannel::Incoming& incoming,
                                                        const engine::MessageChannel::Respond& respond) {
        try {
            if (!incoming.value) throw std::invalid_argument(incoming.error);
            const CodecValue::List* list = incoming.value->ifList();
            if (!list) throw std::invalid_argument("Callback request is not a list.");
            // The size is tested before indexing, so a short list gives null instead of reading
            // past the end. For example, [true] passes here and fails at the path check, while
            // [true, "/a"] passes both.
            const bool* success = list->size() > 0 ? (*list)[0].ifBool() : nullptr;
            if (!success) throw std::invalid_argument("Argument for success was null or not a bool.");
            const std::string* path = list->size() > 1 ? (*list)[1].ifString() : nullptr;
            if (!path) throw std::invalid_argument("Argument for path was null or not a text.");
            function(*success, QString::fromStdString(*path));
            // Sent only after the function returns, so an exception from it leads to an error
            // reply instead.
            respond(CodecValue::List{});
        } catch (const engine::ChannelError& error) {
            respond(error.toReply());
        } catch (const std::exception& error) {
            respond(CodecValue::List{"error", error.what(), CodecValue()});
        } catch (...) {
            respond(CodecValue::List{"error", "Unknown failure.", CodecValue()});
        }
    });
}

}  // namespace app
