/*
 * Turns each file operation into a message to the host. A method packs its arguments into a list
 * in the order of its parameters, awaits the call through HostChannelCall, and converts the reply
 * to its return type. Methods returning no value await only the call itself; file contents come
 * back through the separate fetch methods.
 */
#include "Channel/FileAccessor.h"

#include "Channel/HostChannelCall.h"

namespace app {

using engine::CodecValue;

namespace {

// Shared by every call here; together with the operation name it selects the host's handler.
const QString kInterface = QStringLiteral("FileAccessor");

// Converts to UTF-8 bytes, the form in which all text arguments are put into a request.
CodecValue text(const QString& value) {
    return value.toStdString();
}

// Requests are built in a local before the co_await: g++ 12 rejects an
// initializer list inside a co_await expression.

}  // namespace

// The strings are taken by value because a coroutine keeps its parameters in its own frame: a
// reference could dangle once the call is suspended and the caller moves on.
QCoro::Task<QString> FileAccessor::create(QString directoryName, QString fileName) const {
    const CodecValue request = CodecValue::List{text(directoryName), text(fileName)};
    co_return HostChannelCall::toText(co_await HostChannelCall::invokeForResult(
        _messenger, kInterface, QStringLiteral("create"), request));
}

QCoro::Task<bool> FileAccessor::mvFile() const {
    co_return HostChannelCall::toBool(co_await HostChannelCall::invokeForResult(_messenger, kInterface, QStringLiteral("mvFile"), {}));
}

QCoro::Task<bool> FileAccessor::write(QString path, QString contents) const {
    // The text may be megabytes: while the host writes it, only the message sent
    // holds it, not this call.
    CodecValue request = CodecValue::List{text(path), text(contents)};
    // The request already holds a UTF-8 copy, so this drops the call's share of the original
    // string. Together with the move below, the frame keeps no text while it waits. Clearing must
    // come after the request is built, or an empty text would be sent.
    contents = QString();
    co_return HostChannelCall::toBool(co_await HostChannelCall::invokeForResult(
        _messenger, kInterface, QStringLiteral("write"), std::move(request)));
}

QCoro::Task<qint64> FileAccessor::dropWrites(QString path) const {
    const CodecValue request = CodecValue::List{text(path)};
    co_return HostChannelCall::toInt(co_await HostChannelCall::invokeForResult(
        _messenger, kInterface, QStringLiteral("dropWrites"), request));
}

// Completion of this task means only that the host answered the request, not that the user has
// chosen a file.
QCoro::Task<void> FileAccessor::displayFileDialog(QString extension, QString title) const {
    const CodecValue request = CodecValue::List{text(extension), text(title)};
    co_await HostChannelCall::invoke(_messenger, kInterface, QStringLiteral("displayFileDialog"),
                                     request);
}

QCoro::Task<void> FileAccessor::displaySaveFileDialog() const {
    co_await HostChannelCall::invoke(_messenger, kInterface, QStringLiteral("displaySaveFileDialog"), {});
}

QCoro::Task<QStringList> FileAccessor::simpleRead(QString path) const {
    const CodecValue request = CodecValue::List{text(path)};
    co_return HostChannelCall::toLines(
        co_await HostChannelCall::invokeForResult(_messenger, kInterface, QStringLiteral("simpleRead"), request));
}

// The path comes first and the key second; both are sent as text and the host does the searching.
QCoro::Task<QStringList> FileAccessor::readUntil(QString path, QString key) const {
    const CodecValue request = CodecValue::List{text(path), text(key)};
    co_return HostChannelCall::toLines(co_await HostChannelCall::invokeForResult(
        _messenger, kInterface, QStringLiteral("readUntil"), request));
}

// Starts a reading without returning any lines; they are collected with fetch or fetchLines.
QCoro::Task<void> FileAccessor::read(QString path) const {
    const CodecValue request = CodecValue::List{text(path)};
    co_await HostChannelCall::invoke(_messenger, kInterface, QStringLiteral("read"), request);
}

QCoro::Task<void> FileAccessor::cancelReading() const {
    co_await HostChannelCall::invoke(_messenger, kInterface, QStringLiteral("cancelReading"), {});
}

QCoro::Task<QStringList> FileAccessor::fetch() const {
    co_return HostChannelCall::toLines(co_await HostChannelCall::invokeForResult(_messenger, kInterface, QStringLiteral("fetch"), {}));
}

// Sends the same operation as fetch and differs only in how the reply is unpacked, so the two draw
// on the same lines of the host.
QCoro::Task<TextLines> FileAccessor::fetchLines() const {
    co_return co_await HostChannelCall::invokeForLines(_messenger, kInterface, QStringLiteral("fetch"), {});
}

QCoro::Task<void> FileAccessor::readText(QString path) const {
    const CodecValue request = CodecValue::List{text(path)};
    co_await HostChannelCall::invoke(_messenger, kInterface, QStringLiteral("readText"), request);
}

// Uses invokeForText, which yields lines already cut, where fetchTextBlock uses invokeForLines on
// the same operation and leaves the text whole. A caller must know which of the two it used, as
// both return TextLines.
QCoro::Task<TextLines> FileAccessor::fetchText() const {
    co_return co_await HostChannelCall::invokeForText(_messenger, kInterface, QStringLiteral("fetchText"), {});
}

QCoro::Task<TextLines> FileAccessor::fetchTextBlock() const {
    co_return co_await HostChannelCall::invokeForLines(_messenger, kInterface, QStringLiteral("fetchText"), {});
}

// The size is returned as a 64-bit number, so files beyond 2 GB fit.
QCoro::Task<qint64> FileAccessor::getFileSize(QString path) const {
    const CodecValue request = CodecValue::List{text(path)};
    co_return HostChannelCall::toInt(
        co_await HostChannelCall::invokeForResult(_messenger, kInterface, QStringLiteral("getFileSize"), request));
}

}  // namespace app
