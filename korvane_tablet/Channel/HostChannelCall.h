#pragma once

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include "Channel/TextLines.h"
#include "ChannelError.h"
#include "Codec/CodecValue.h"

namespace engine {
class Messenger;
}

namespace app {

// One request to a native service of the host and the decoding of its reply.
class HostChannelCall {
public:
    // Sends `request` on interfaceName.methodName and gives element 0 of the reply
    // (null for a method without result). Throws engine::ChannelError: the
    // connection error when nobody answered, or [code, message, details] when the
    // reply has more than one element.
    static QCoro::Task<engine::CodecValue> invoke(engine::Messenger* messenger, QString interfaceName,
                                                  QString methodName, engine::CodecValue request);

    // The same for a method whose result is a list of lines, read in place from the
    // reply's bytes; the errors are those of invokeForResult and toLines.
    static QCoro::Task<TextLines> invokeForLines(engine::Messenger* messenger, QString interfaceName,
                                                 QString methodName, engine::CodecValue request);

    // The same for a method whose result is [text, marker, ...]: the lines of the text
    // (engine::appendTextLines), then the markers, each read in place from the reply;
    // withoutBreaks tells whether the text's lines hold a CR.
    static QCoro::Task<TextLines> invokeForText(engine::Messenger* messenger, QString interfaceName,
                                                QString methodName, engine::CodecValue request);

    // The lines of an answer [text, marker, ...] read as invokeForLines reads it: the
    // text's lines, then the markers.
    static TextLines textLinesOf(TextLines reply);

    // The same for a method with a result: a null result throws "null-error".
    static QCoro::Task<engine::CodecValue> invokeForResult(engine::Messenger* messenger, QString interfaceName,
                                                           QString methodName, engine::CodecValue request);

    // The reply's encoded bytes, empty when nobody answered; throws the connection
    // error without a messenger.
    static QCoro::Task<QByteArray> invokeForBytes(engine::Messenger* messenger, QString interfaceName,
                                                  QString methodName, engine::CodecValue request);
    // Element 0 of an encoded reply, or the errors of invoke.
    static engine::CodecValue resultOf(const QByteArray& reply, const QString& channelName);

    // code "channel-error", message: Unable to establish connection on channel: "<name>".
    static engine::ChannelError createConnectionError(const QString& channelName);
    // The error a reply of several elements names.
    static engine::ChannelError errorOf(const engine::CodecValue::List& reply);

    // Results of the service, taken as the client's types. A string list may hold
    // null in place of a line: it reads as "". Throw engine::ChannelError when the
    // value has another type.
    static bool toBool(const engine::CodecValue& value);
    static qint64 toInt(const engine::CodecValue& value);
    static QString toText(const engine::CodecValue& value);
    static QStringList toLines(const engine::CodecValue& value);
    // The same list as UTF-8 byte strings, moved out of the value.
    static std::vector<std::string> toByteLines(engine::CodecValue value);
};

}  // namespace app
