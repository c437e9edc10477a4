#include "Isolate/WriteIsolate.h"

#include <cstdio>

#include "ChannelError.h"
#include "Page/Main/UnhandledError.h"

namespace app {

WriteIsolate::WriteIsolate(engine::Messenger* token) : _files(token) {}

void WriteIsolate::setUp() {
    emit toMain(IsolatePacket{Identifier::ack, {}, std::nullopt});
}

void WriteIsolate::handlePacket(IsolatePacket packet) {
    if (_closed) return;
    switch (packet.identifier) {
    case Identifier::write:
        if (packet.value.typeId() != QMetaType::QString || !packet.text) {
            emit toMain(IsolatePacket{Identifier::error, {}, std::nullopt});
            return;
        }
        _queue.emplace_back(packet.value.toString(), *packet.text);
        if (!_draining) {
            UnhandledError::over(nullptr).start(drain(), [this] {
                // The write in hand and those waiting are lost: each is answered as failed.
                for (std::size_t i = 0; i <= _queue.size(); ++i) {
                    emit toMain(IsolatePacket{Identifier::error, {}, std::nullopt});
                }
                _queue.clear();
                _draining = false;
                if (_finRequested) finish();
            });
        }
        return;
    case Identifier::fin:
        _finRequested = true;
        if (!_draining) finish();
        return;
    default:
        std::printf("WriteIsolate: The enum type isn't available in the isolate.\n");
        std::fflush(stdout);
        return;
    }
}

QCoro::Task<> WriteIsolate::drain() {
    _draining = true;
    while (!_queue.empty()) {
        const auto [path, text] = std::move(_queue.front());
        _queue.pop_front();
        std::optional<bool> written;
        try {
            written = co_await _files.write(path, text);
        } catch (const engine::ChannelError& error) {
            std::printf("WriteIsolate: write failed: %s: %s\n", error.code().c_str(), error.message().c_str());
            std::fflush(stdout);
        }
        if (written) {
            emit toMain(IsolatePacket{Identifier::res, *written, std::nullopt});
        } else {
            emit toMain(IsolatePacket{Identifier::error, {}, std::nullopt});
        }
    }
    _draining = false;
    if (_finRequested) finish();
}

void WriteIsolate::finish() {
    _closed = true;
    emit toMain(IsolatePacket{Identifier::fin, {}, std::nullopt});
}

}  // namespace app
