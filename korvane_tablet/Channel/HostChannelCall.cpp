/*
 * Sends a request to a host service and turns the encoded reply into a value, a list of line views
 * or a ChannelError. The invoke calls all go through invokeForBytes, which suspends until the
 * reply arrives; resultOf then checks the envelope, a list with one element for success and more
 * for an error. The line reader first tries to view the lines inside the reply's bytes and falls
 * back to full decoding. The converters at the end check a result's type and throw when it
 * differs.
 */
#include "Channel/HostChannelCall.h"

#include <QPointer>

#include <memory>
#include <span>
#include <QCoroSignal>

#include "Channel/ReplyWaiter.h"
#include "Codec/StandardCodec.h"
#include "Codec/TextBlockLines.h"
#include "ChannelName.h"
#include "MessageChannel.h"

namespace app {

using engine::ChannelError;
using engine::CodecValue;

namespace host_channel_call_detail {

std::span<const std::uint8_t> view(const QByteArray& bytes) {
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

}  // namespace host_channel_call_detail

// The strings and the request are taken by value because the coroutine can outlive the caller's
// expression, and references could dangle across the co_await.
QCoro::Task<QByteArray> HostChannelCall::invokeForBytes(engine::Messenger* messenger, QString interfaceName,
                                                        QString methodName, CodecValue request) {
    const QString name = engine::ChannelName::of(interfaceName, methodName);
    if (!messenger) throw createConnectionError(name);
    // Owned by the coroutine: freed even when the coroutine never resumes.
    auto waiter = std::make_unique<ReplyWaiter>();
    // The reply callback may run after the coroutine and its waiter are gone; the QPointer is null
    // by then and the late reply is dropped.
    QPointer<ReplyWaiter> guard(waiter.get());
    {
        // The request is encoded into the message: it is not kept while the reply is awaited.
        const CodecValue sent = std::move(request);
        engine::MessageChannel(messenger, name).sendForBytes(sent, [guard](QByteArray reply) {
            if (guard) guard->deliver(std::move(reply));
        });
    }
    // A reply delivered during the send has already emitted its signal, so awaiting the signal
    // then would never resume.
    if (!waiter->done()) co_await qCoro(waiter.get(), &ReplyWaiter::replied);
    QByteArray reply = waiter->reply();
    co_return reply;
}

CodecValue HostChannelCall::resultOf(const QByteArray& reply, const QString& channelName) {
    std::optional<CodecValue> decoded;
    if (!reply.isEmpty()) decoded = engine::StandardCodec::decode(host_channel_call_detail::view(reply));
    CodecValue::List* list = decoded ? decoded->ifList() : nullptr;
    // An empty reply, a value that is not a list and an empty list all end in the connection
    // error.
    if (!list || list->empty()) throw createConnectionError(channelName);
    if (list->size() > 1) throw errorOf(*list);
    // Moved, never copied: a reply may carry megabytes of lines.
    return std::move(list->front());
}

QCoro::Task<CodecValue> HostChannelCall::invoke(engine::Messenger* messenger, QString interfaceName,
                                                QString methodName, CodecValue request) {
    // Built before the two strings are moved away, because resultOf needs the name for its error
    // text.
    const QString name = engine::ChannelName::of(interfaceName, methodName);
    const QByteArray reply =
        co_await invokeForBytes(messenger, std::move(interfaceName), std::move(methodName), std::move(request));
    CodecValue result = resultOf(reply, name);
    co_return result;
}

QCoro::Task<TextLines> HostChannelCall::invokeForLines(engine::Messenger* messenger, QString interfaceName,
                                                       QString methodName, CodecValue request) {
    const QString name = engine::ChannelName::of(interfaceName, methodName);
    TextLines lines;
    lines.block =
        co_await invokeForBytes(messenger, std::move(interfaceName), std::move(methodName), std::move(request));
    // The usual answer, [[line, ...]], is read in place.
    if (const auto element = engine::StandardCodec::onlyElement(host_channel_call_detail::view(lines.block))) {
        if (auto views = engine::StandardCodec::viewStringList(*element)) {
            // The views stay valid after the return: a QByteArray keeps its heap buffer when it is
            // moved or shared.
            lines.lines = std::move(*views);
            co_return lines;
        }
    }
    // Anything else is an error, or a value of the wrong type: the usual reading raises it.
    CodecValue result = resultOf(lines.block, name);
    if (result.isNull()) {
        throw ChannelError("null-error", "Host platform returned null value for non-null return value.");
    }
    // The strings are moved out and joined into one block, so that this path also returns views
    // into a single buffer. For "ab", "" and "cde" the block is "abcde" and the views start at 0,
    // 2 and 2 with lengths 2, 0 and 3.
    std::vector<std::string> owned = toByteLines(std::move(result));
    lines.block.clear();
    for (const std::string& line : owned) lines.block.append(line.data(), static_cast<qsizetype>(line.size()));
    // Views are taken in a second pass, since each append may reallocate the block and leave
    // earlier views dangling.
    std::size_t at = 0;
    lines.lines.clear();
    for (const std::string& line : owned) {
        lines.lines.emplace_back(lines.block.constData() + at, line.size());
        at += line.size();
    }
    co_return lines;
}

QCoro::Task<TextLines> HostChannelCall::invokeForText(engine::Messenger* messenger, QString interfaceName,
                                                      QString methodName, CodecValue request) {
    co_return textLinesOf(
        co_await invokeForLines(messenger, std::move(interfaceName), std::move(methodName), std::move(request)));
}

TextLines HostChannelCall::textLinesOf(TextLines reply) {
    // Without an element there is no text to split, and front() on an empty vector is undefined.
    if (reply.lines.empty()) return reply;
    TextLines lines;
    // Moving the block keeps its bytes where they are, so the views in reply.lines still point
    // into it.
    lines.block = std::move(reply.block);
    lines.withoutBreaks = engine::appendTextLines(reply.lines.front(), lines.lines);
    // The markers start at index 1 and are kept whole: a text of three lines with two markers
    // gives five entries.
    lines.lines.insert(lines.lines.end(), reply.lines.begin() + 1, reply.lines.end());
    return lines;
}

QCoro::Task<CodecValue> HostChannelCall::invokeForResult(engine::Messenger* messenger, QString interfaceName,
                                                         QString methodName, CodecValue request) {
    CodecValue result = co_await invoke(messenger, std::move(interfaceName), std::move(methodName), std::move(request));
    if (result.isNull()) {
        throw ChannelError("null-error", "Host platform returned null value for non-null return value.");
    }
    co_return result;
}

ChannelError HostChannelCall::createConnectionError(const QString& channelName) {
    return ChannelError("channel-error",
                        "Unable to establish connection on channel: \"" + channelName.toStdString() + "\".");
}

ChannelError HostChannelCall::errorOf(const CodecValue::List& reply) {
    // A missing or non-string code or message reads as empty text, so a malformed error still
    // raises one: ["E", 7] gives code "E", an empty message and null details.
    const auto text = [&reply](std::size_t i) {
        return i < reply.size() && reply[i].isString() ? reply[i].asString() : std::string();
    };
    return ChannelError(text(0), text(1), reply.size() > 2 ? reply[2] : CodecValue());
}

namespace {

// Being noreturn, it lets the converters below end without a return value after calling it.
[[noreturn]] void wrongType(const char* expected, const CodecValue& value) {
    throw ChannelError("error", std::string("Host platform returned ") + value.typeName() + " where " + expected +
                                    " was expected.");
}

}  // namespace

bool HostChannelCall::toBool(const CodecValue& value) {
    if (const bool* b = value.ifBool()) return *b;
    wrongType("bool", value);
}

qint64 HostChannelCall::toInt(const CodecValue& value) {
    if (const auto* i = value.ifInt()) return *i;
    wrongType("int", value);
}

QString HostChannelCall::toText(const CodecValue& value) {
    if (const std::string* s = value.ifString()) return QString::fromStdString(*s);
    wrongType("string", value);
}

QStringList HostChannelCall::toLines(const CodecValue& value) {
    const CodecValue::List* list = value.ifList();
    if (!list) wrongType("list", value);
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(list->size()));
    for (const CodecValue& element : *list) {
        if (element.isNull()) {
            lines.append(QString());
        } else {
            lines.append(toText(element));
        }
    }
    return lines;
}

std::vector<std::string> HostChannelCall::toByteLines(CodecValue value) {
    CodecValue::List* list = value.ifList();
    if (!list) wrongType("list", value);
    std::vector<std::string> lines;
    lines.reserve(list->size());
    // Not const, so that each string can be moved out of the list. An element of a wrong type
    // throws and discards the lines gathered so far.
    for (CodecValue& element : *list) {
        if (std::string* text = element.ifString()) {
            lines.push_back(std::move(*text));
        } else if (element.isNull()) {
            lines.emplace_back();
        } else {
            wrongType("string", element);
        }
    }
    return lines;
}

}  // namespace app
