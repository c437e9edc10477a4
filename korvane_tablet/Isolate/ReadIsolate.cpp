#include "Isolate/ReadIsolate.h"

#include <cstdio>

#include "Channel/HostChannelCall.h"
#include "ChannelError.h"
#include "Page/Main/UnhandledError.h"

namespace app {

ReadIsolate::ReadIsolate(engine::Messenger* token, QString path) : _files(token), _path(std::move(path)) {}

void ReadIsolate::setUp() {
    _timer = new QTimer(this);
    _timer->setInterval(kFetchIntervalMs);
    connect(_timer, &QTimer::timeout, this, [this] { fetchIfAllowed(); });
    emit toMain(IsolatePacket{Identifier::ack, {}, std::nullopt});
}

void ReadIsolate::handlePacket(IsolatePacket packet) {
    if (_closed) return;
    switch (packet.identifier) {
    case Identifier::read:
        if (const QString path = packet.value.toString(); !path.isEmpty()) _path = path;
        if (_timer) _timer->start();
        UnhandledError::over(nullptr).start(startReading(), [this] {
            if (_closed) return;
            emit toMain(IsolatePacket{Identifier::error, {}, std::nullopt});
            close();
        });
        return;
    case Identifier::cancel:
        UnhandledError::over(nullptr).start(cancel(), [this] {
            emit toMain(IsolatePacket{Identifier::cancel, {}, std::nullopt});
            close();
        });
        return;
    case Identifier::taken:
        ++_batchesAllowed;
        fetchIfAllowed();
        return;
    default:
        std::printf("ReadIsolate: The enum type isn't available in the isolate.\n");
        std::fflush(stdout);
        return;
    }
}

void ReadIsolate::fetchIfAllowed() {
    // One fetch at a time: each list is handled whole before the next is asked for,
    // so the lines keep the host's order.
    if (_fetching || _closed || _batchesAllowed <= 0) return;
    // A fetch that failed ends the reading as failed; the load does not wait for it.
    UnhandledError::over(nullptr).start(fetch(), [this] {
        _fetching = false;
        if (_closed) return;
        emit toMain(IsolatePacket{Identifier::error, {}, std::nullopt});
        close();
    });
}

QCoro::Task<> ReadIsolate::fetch() {
    _fetching = true;
    TextLines reply;
    bool failed = false;
    try {
        reply = co_await _files.fetchTextBlock();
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
    if (_cancelled) {
        close();
        co_return;
    }
    // A block of text without a marker: more may wait. The next block is asked for at
    // once, while this one is cut into lines; its answer comes on this thread after this
    // block's batch went out, so the batches keep the host's order. The batch's place
    // among those allowed ahead is taken first.
    const bool textAlone = reply.lines.size() == 1 && !reply.lines.front().empty();
    if (textAlone) {
        --_batchesAllowed;
        fetchIfAllowed();
    }
    const TextLines fetched = HostChannelCall::textLinesOf(std::move(reply));
    // The lines before a marker go out as one batch, then the marker's packet.
    auto batch = std::make_shared<LineBatch>();
    batch->text.block = fetched.block;
    // Only the text's lines go into the batch, never the markers after them.
    batch->text.withoutBreaks = fetched.withoutBreaks;
    batch->text.lines.reserve(fetched.lines.size());
    const auto sendBatch = [this, &batch, textAlone] {
        if (batch->text.lines.empty()) return;
        if (!textAlone) --_batchesAllowed;
        emit toMain(IsolatePacket{Identifier::res, QVariant::fromValue(LineBatchPtr(std::move(batch))), std::nullopt});
    };
    const bool any = !fetched.lines.empty();
    for (const std::string_view line : fetched.lines) {
        if (line == kErrorMarker) {
            sendBatch();
            emit toMain(IsolatePacket{Identifier::error, {}, std::nullopt});
            close();
            co_return;
        }
        if (line == kEndMarker) {
            sendBatch();
            emit toMain(IsolatePacket{Identifier::fin, {}, std::nullopt});
            close();
            co_return;
        }
        // Each line stands for its bytes and a CR LF in the file.
        batch->bytes += static_cast<qint64>(line.size()) + 2;
        batch->text.lines.push_back(line);
    }
    sendBatch();
    // More may wait at once: ask again without waiting for the timer.
    if (any && !textAlone) fetchIfAllowed();
}

QCoro::Task<> ReadIsolate::startReading() {
    try {
        co_await _files.readText(_path);
        // The host reads from now on: its first lines are asked for without waiting for the
        // timer. Not after a cancel: its answer ends this thread, and no fetch may go after it.
        if (!_closed && !_cancelled) fetchIfAllowed();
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
