#include "ServiceChannel.h"

#include <exception>

#include "ChannelError.h"
#include "ChannelName.h"
#include "MessageChannel.h"

namespace host {

using engine::CodecValue;

engine::CodecValue ServiceChannel::failureReply(const std::string& description) {
    return CodecValue::List{description, "Error", CodecValue()};
}

void ServiceChannel::bind(engine::Messenger* messenger, const QString& interfaceName, const QString& operationName,
                          std::vector<std::string> argumentNames, Operation operation) {
    EncodedOperation encoded;
    if (operation) {
        encoded = [operation = std::move(operation)](const Arguments& arguments) {
            // Built in place: a braced list would copy the whole result once more.
            CodecValue::List reply;
            reply.push_back(operation(arguments));
            return engine::MessageChannel::encode(CodecValue(std::move(reply)));
        };
    }
    bindEncoded(messenger, interfaceName, operationName, std::move(argumentNames), std::move(encoded));
}

void ServiceChannel::bindEncoded(engine::Messenger* messenger, const QString& interfaceName,
                                 const QString& operationName, std::vector<std::string> argumentNames,
                                 EncodedOperation operation) {
    const engine::MessageChannel channel(messenger, engine::ChannelName::of(interfaceName, operationName));
    if (!operation) {
        channel.setEncodedHandler({});
        return;
    }
    channel.setEncodedHandler([names = std::move(argumentNames), operation = std::move(operation)](
                                  const engine::MessageChannel::Incoming& incoming,
                                  const engine::MessageChannel::RespondEncoded& respondEncoded) {
        const auto respond = [&respondEncoded](const CodecValue& value) {
            respondEncoded(engine::MessageChannel::encode(value));
        };
        try {
            Arguments arguments;
            if (!names.empty()) {
                if (!incoming.value) {
                    respond(failureReply(incoming.error));
                    return;
                }
                const CodecValue::List* list = incoming.value->ifList();
                if (!list) {
                    respond(failureReply(std::string("Request is not a list but ") + incoming.value->typeName() + "."));
                    return;
                }
                for (std::size_t i = 0; i < names.size(); ++i) {
                    if (i >= list->size()) {
                        respond(failureReply(names[i] + "_arg missing."));
                        return;
                    }
                    const CodecValue& element = (*list)[i];
                    if (element.isNull()) {
                        respond(failureReply(names[i] + "_arg unexpectedly null."));
                        return;
                    }
                    const std::string* text = element.ifString();
                    if (!text) {
                        respond(failureReply(names[i] + "_arg is not a string but " + element.typeName() + "."));
                        return;
                    }
                    arguments.push_back(*text);
                }
            }
            respondEncoded(operation(arguments));
        } catch (const engine::ChannelError& error) {
            respond(error.toReply());
        } catch (const std::exception& error) {
            respond(failureReply(error.what()));
        } catch (...) {
            respond(failureReply("Unknown failure."));
        }
    });
}

}  // namespace host
