#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "Codec/CodecValue.h"

namespace engine {
class Messenger;
}

namespace host {

// The serving side of one operation of a native service on its named channel.
class ServiceChannel {
public:
    using Arguments = std::vector<std::string>;
    // Runs the operation with its string arguments and gives the result; may throw
    // engine::ChannelError (answered with its three elements) or any other
    // exception (answered [its text, "Error", null]).
    using Operation = std::function<engine::CodecValue(const Arguments& arguments)>;
    // The same, giving the whole success reply [result] already encoded (a valid
    // standard codec message): a large result is not copied by the channel.
    using EncodedOperation = std::function<QByteArray(const Arguments& arguments)>;
    // The same, answering later: the operation gives its result to `respond` once,
    // on the messenger's thread, when it has one.
    using Respond = std::function<void(const engine::CodecValue& result)>;
    using DeferredOperation = std::function<void(const Arguments& arguments, Respond respond)>;

    // Installs the handler of interface.operation on the messenger, or removes it
    // when `operation` is empty. The handler takes the request as a list and checks
    // the arguments named in `argumentNames` in order, each completely before the
    // next: null is answered ["<name>_arg unexpectedly null.", "Error", null], a
    // missing or non-string one [description, "Error", null]. A request of an
    // operation without arguments is not looked at. Success is answered [result].
    static void bind(engine::Messenger* messenger, const QString& interfaceName, const QString& operationName,
                     std::vector<std::string> argumentNames, Operation operation);

    // The same for an operation that encodes its reply itself; failures are
    // answered as above.
    static void bindEncoded(engine::Messenger* messenger, const QString& interfaceName, const QString& operationName,
                            std::vector<std::string> argumentNames, EncodedOperation operation);

    // The same for an operation that answers later (see DeferredOperation); an
    // exception thrown before it returns is answered as above.
    static void bindDeferred(engine::Messenger* messenger, const QString& interfaceName,
                             const QString& operationName, std::vector<std::string> argumentNames,
                             DeferredOperation operation);

    // The reply of a failed request: [description, "Error", null].
    static engine::CodecValue failureReply(const std::string& description);
};

}  // namespace host
