#include "Isolate/ReadIsolate.h"

#include <cstdio>

#include "ChannelError.h"

namespace app {

ReadIsolate::ReadIsolate(engine::Messenger* token, QString path) : _files(token), _path(std::move(path)) {}

void ReadIsolate::setUp() {
    _timer = new QTimer(this);
    _timer->setInterval(kFetchIntervalMs);
    connect(_timer, &QTimer::timeout, this, [this] {
        // One fetch at a time: each list is handled whole before the next is asked
        // for, so the lines keep the host's order.
        if (!_fetching) fetch();
    });
    _timer->start();
    emit toMain(IsolatePacket{Identifier::ack, {}, std::nullopt});
}

void ReadIsolate::handlePacket(IsolatePacket packet) {
    if (_closed) return;
    switch (packet.identifier) {
    case Identifier::read:
        startReading();
        return;
    case Identifier::cancel:
        cancel();
        return;
    default:
        std::printf("ReadIsolate: The enum type isn't available in the isolate.\n");
        std::fflush(stdout);
        return;
    }
}

QCoro::Task<> ReadIsolate::fetch() {
    _fetching = true;
    QStringList lines;
    bool failed = false;
    try {
        lines = co_await _files.fetch();
    } catch (const engine::ChannelError& error) {
        std::printf("ReadIsolate: fetch failed: %s\n", error.message().c_str());
        std::fflush(stdout);
        failed = true;
    }
    _fetching = false;
    if (_closed) co_return;
    if (failed) {
        // The reading cannot go on without its lines: it ends as failed.
        emit toMain(IsolatePacket{Identifier::error, {}, std::nullopt});
        close();
        co_return;
    }
    for (const QString& line : lines) {
        if (_cancelled) {
            close();
            co_return;
        }
        if (line == kErrorMarker) {
            emit toMain(IsolatePacket{Identifier::error, {}, std::nullopt});
            close();
        } else if (line == kEndMarker) {
            emit toMain(IsolatePacket{Identifier::fin, {}, std::nullopt});
            close();
        } else {
            emit toMain(IsolatePacket{Identifier::res, line, std::nullopt});
        }
    }
}

QCoro::Task<> ReadIsolate::startReading() {
    try {
        co_await _files.read(_path);
    } catch (const engine::ChannelError&) {
        if (!_closed) emit toMain(IsolatePacket{Identifier::error, {}, std::nullopt});
    }
}

QCoro::Task<> ReadIsolate::cancel() {
    _cancelled = true;
    if (_timer) _timer->stop();
    try {
        co_await _files.cancelReading();
    } catch (const engine::ChannelError&) {
    }
    emit toMain(IsolatePacket{Identifier::cancel, {}, std::nullopt});
    _closed = true;
}

void ReadIsolate::close() {
    if (_timer) _timer->stop();
    _closed = true;
}

}  // namespace app
