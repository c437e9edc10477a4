/*
 * Turns write and cancel packets into host calls and sends the results back as packets. A write
 * puts an Answer into _answers and starts send(), which fills that Answer when the host replies;
 * answerInOrder() then sends what stands ready at the front. A cancel runs drop(), which answers
 * by itself and is counted in _dropsUnderWay. A `fin` only sets a flag: finish() runs once the
 * queue is empty and no drop is under way.
 */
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
    case Identifier::write: {
        auto answer = std::make_shared<Answer>();
        _answers.push_back(answer);
        // A packet without a path or text still takes its place in the queue and is answered
        // `error`, because the manager matches answers to writes by position alone.
        if (packet.value.typeId() != QMetaType::QString || !packet.text) {
            answer->given = true;
            answerInOrder();
            return;
        }
        // The text goes on with the request only: nothing here keeps a copy of it.
        QString text = std::move(*packet.text);
        packet.text.reset();
        UnhandledError::over(nullptr).start(send(packet.value.toString(), std::move(text), answer), [this, answer] {
            answer->given = true;
            answerInOrder();
        });
        return;
    }
    case Identifier::cancel:
        ++_dropsUnderWay;
        UnhandledError::over(nullptr).start(drop(packet.value.toString()), [this] {
            --_dropsUnderWay;
            answerInOrder();
        });
        return;
    case Identifier::fin:
        _finRequested = true;
        answerInOrder();
        return;
    default:
        std::printf("WriteIsolate: The enum type isn't available in the isolate.\n");
        std::fflush(stdout);
        return;
    }
}

QCoro::Task<> WriteIsolate::send(QString path, QString text, std::shared_ptr<Answer> answer) {
    // Stays empty when the host call throws, which becomes `error`; a false from the host is still
    // a `res`.
    std::optional<bool> written;
    try {
        written = co_await _files.write(std::move(path), std::move(text));
    } catch (const engine::ChannelError& error) {
        std::printf("WriteIsolate: write failed: %s: %s\n", error.code().c_str(), error.message().c_str());
        std::fflush(stdout);
    }
    answer->given = true;
    answer->written = written;
    answerInOrder();
}

QCoro::Task<> WriteIsolate::drop(QString path) {
    qint64 dropped = -1;
    try {
        dropped = co_await _files.dropWrites(std::move(path));
    } catch (const engine::ChannelError& error) {
        std::printf("WriteIsolate: dropWrites failed: %s: %s\n", error.code().c_str(), error.message().c_str());
        std::fflush(stdout);
    }
    // Sent before the count goes down, so that `fin` cannot overtake this answer; -1 tells that
    // the host call failed.
    if (!_closed) emit toMain(IsolatePacket{Identifier::cancel, dropped, std::nullopt});
    --_dropsUnderWay;
    answerInOrder();
}

void WriteIsolate::answerInOrder() {
    // If the second of two writes is answered first, the loop stops at the first; once that one is
    // given too, a single call sends both in order.
    while (!_answers.empty() && _answers.front()->given) {
        const std::optional<bool> written = _answers.front()->written;
        _answers.pop_front();
        if (written) {
            emit toMain(IsolatePacket{Identifier::res, *written, std::nullopt});
        } else {
            emit toMain(IsolatePacket{Identifier::error, {}, std::nullopt});
        }
    }
    if (_answers.empty() && _dropsUnderWay == 0 && _finRequested && !_closed) finish();
}

void WriteIsolate::finish() {
    // From here on handlePacket() ignores packets and answerInOrder() cannot send a second `fin`.
    _closed = true;
    emit toMain(IsolatePacket{Identifier::fin, {}, std::nullopt});
}

}  // namespace app
