/*
 * Turns channel requests into calls of native operations, and their results or exceptions into
 * encoded replies. bind wraps a plain operation as an encoded one and hands it to bindEncoded,
 * while bindDeferred installs its own handler, whose answer may come after that handler has
 * returned. Both handlers first call argumentsOf, which either yields the strings or has already
 * answered the failure. They do so inside answeringFailures, so a throw also becomes a reply.
 */
#include "ServiceChannel.h"

#include <exception>
#include <optional>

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
    // Stays empty for an empty operation, so bindEncoded removes the handler instead of installing
    // one with nothing to call.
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

namespace {

// The request's string arguments named in `names`, or none after answering the
// failure.
std::optional<ServiceChannel::Arguments> argumentsOf(const std::vector<std::string>& names,
                                                     const engine::MessageChannel::Incoming& incoming,
                                                     const std::function<void(const CodecValue&)>& respond) {
    ServiceChannel::Arguments arguments;
    // This test comes before the one for a missing value, so an operation without arguments runs
    // even when the request carries no value.
    if (names.empty()) return arguments;
    if (!incoming.value) {
        respond(ServiceChannel::failureReply(incoming.error));
        return std::nullopt;
    }
    const CodecValue::List* list = incoming.value->ifList();
    if (!list) {
        respond(ServiceChannel::failureReply(std::string("Request is not a list but ") + incoming.value->typeName() +
                                             "."));
        return std::nullopt;
    }
    // With names {"file_path"}, the request [] is answered "file_path_arg missing." and [null]
    // "file_path_arg unexpectedly null."; the first bad argument ends the check, so one failure is
    // sent at most. Elements beyond the named ones are ignored.
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i >= list->size()) {
            respond(ServiceChannel::failureReply(names[i] + "_arg missing."));
            return std::nullopt;
        }
        const CodecValue& element = (*list)[i];
        if (element.isNull()) {
            respond(ServiceChannel::failureReply(names[i] + "_arg unexpectedly null."));
            return std::nullopt;
        }
        const std::string* text = element.ifString();
        if (!text) {
            respond(ServiceChannel::failureReply(names[i] + "_arg is not a string but " + element.typeName() + "."));
            return std::nullopt;
        }
        arguments.push_back(*text);
    }
    return arguments;
}

// Runs `body`, answering what it throws.
template <class Body>
void answeringFailures(const std::function<void(const CodecValue&)>& respond, Body&& body) {
    // ChannelError is caught first to keep its own three elements; the next handler can pass on
    // only the text. The last one covers thrown values that are not a std::exception, so these are
    // answered too.
    try {
        body();
    } catch (const engine::ChannelError& error) {
        respond(error.toReply());
    } catch (const std::exception& error) {
        respond(ServiceChannel::failureReply(error.what()));
    } catch (...) {
        respond(ServiceChannel::failureReply("Unknown failure."));
    }
}

}  // namespace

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
        // A reference is enough here, because respond is used only while the handler runs.
        const std::function<void(const CodecValue&)> respond = [&respondEncoded](const CodecValue& value) {
            respondEncoded(engine::MessageChannel::encode(value));
        };
        answeringFailures(respond, [&] {
            const std::optional<Arguments> arguments = argumentsOf(names, incoming, respond);
            // The operation's bytes go out as they are, so they must already hold the one-element
            // list around the result.
            if (arguments) respondEncoded(operation(*arguments));
        });
    });
}

void ServiceChannel::bindDeferred(engine::Messenger* messenger, const QString& interfaceName,
                                  const QString& operationName, std::vector<std::string> argumentNames,
                                  DeferredOperation operation) {
    const engine::MessageChannel channel(messenger, engine::ChannelName::of(interfaceName, operationName));
    if (!operation) {
        channel.setEncodedHandler({});
        return;
    }
    channel.setEncodedHandler([names = std::move(argumentNames), operation = std::move(operation)](
                                  const engine::MessageChannel::Incoming& incoming,
                                  const engine::MessageChannel::RespondEncoded& respondEncoded) {
        // The channel answers once only: a failure answered here leaves a later
        // result unheard.
        const std::function<void(const CodecValue&)> respond = [respondEncoded](const CodecValue& value) {
            respondEncoded(engine::MessageChannel::encode(value));
        };
        // Covers only what is thrown before the operation returns; an exception raised later, on
        // the way to the result, does not pass through here.
        answeringFailures(respond, [&] {
            const std::optional<Arguments> arguments = argumentsOf(names, incoming, respond);
            if (!arguments) return;
            // Holds its own copy of respondEncoded, since the handler's reference parameter may be
            // gone when the result arrives. The result is wrapped like that of bind: 5 is sent as
            // [5].
            operation(*arguments, [respondEncoded](const CodecValue& result) {
                CodecValue::List reply;
                reply.push_back(result);
                respondEncoded(engine::MessageChannel::encode(CodecValue(std::move(reply))));
            });
        });
    });
}

}  // namespace host
