#include "Channel/HostChannelCall.h"

#include <QPointer>

#include <memory>
#include <QCoroSignal>

#include "Channel/ReplyWaiter.h"
#include "ChannelName.h"
#include "MessageChannel.h"

namespace app {

using engine::ChannelError;
using engine::CodecValue;

QCoro::Task<CodecValue> HostChannelCall::invoke(engine::Messenger* messenger, QString interfaceName,
                                                QString methodName, CodecValue request) {
    const QString name = engine::ChannelName::of(interfaceName, methodName);
    if (!messenger) throw createConnectionError(name);
    // Owned by the coroutine: freed even when the coroutine never resumes.
    auto waiter = std::make_unique<ReplyWaiter>();
    QPointer<ReplyWaiter> guard(waiter.get());
    engine::MessageChannel(messenger, name).send(request, [guard](std::optional<CodecValue> reply) {
        if (guard) guard->deliver(std::move(reply));
    });
    if (!waiter->done()) co_await qCoro(waiter.get(), &ReplyWaiter::replied);
    // Moved, never copied: a reply may carry megabytes of lines.
    std::optional<CodecValue> reply = waiter->takeReply();
    waiter.reset();

    CodecValue::List* list = reply ? reply->ifList() : nullptr;
    if (!list || list->empty()) throw createConnectionError(name);
    if (list->size() > 1) throw errorOf(*list);
    CodecValue result = std::move(list->front());
    co_return result;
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
    const auto text = [&reply](std::size_t i) {
        return i < reply.size() && reply[i].isString() ? reply[i].asString() : std::string();
    };
    return ChannelError(text(0), text(1), reply.size() > 2 ? reply[2] : CodecValue());
}

namespace {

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
