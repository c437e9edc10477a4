/*
 * Checks that a byte message reaches the handler bound to its channel name and that the answer
 * finds its way back, first with the messenger alone and then through a channel that carries codec
 * values. A direct send is answered before it returns, so its result is checked on the next line.
 * A post is answered from the event loop, so those tests turn the loop with spinUntil before they
 * look, and the tests of channel sends wait the same way. Handlers and replies write to locals of
 * the test by reference, which therefore have to outlive the wait.
 */
#include <gtest/gtest.h>

#include "Messenger.h"

using engine::Messenger;

TEST(Messenger, DeliversToTheBoundHandlerAndRepliesEmptyWithoutOne) {
    Messenger messenger;
    // Starts non-empty, so an empty answer below proves that the reply ran.
    QByteArray answer = "unset";
    messenger.send("Nobody", "x", [&](const QByteArray& r) { answer = r; });
    EXPECT_TRUE(answer.isEmpty());

    messenger.setMessageHandler("Echo", [](const QByteArray& m, Messenger::Reply reply) { reply(m + "!"); });
    messenger.send("Echo", "hi", [&](const QByteArray& r) { answer = r; });
    EXPECT_EQ(answer, QByteArray("hi!"));

    // An empty function takes the binding away.
    messenger.setMessageHandler("Echo", {});
    EXPECT_FALSE(messenger.hasHandler("Echo"));
}

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <atomic>

#include "Codec/StandardCodec.h"
#include "MessageChannel.h"

namespace {

// Runs the event loop until `done` or a minute passed (a budget for a busy machine: the wait
// ends as soon as `done` holds).
template <class Predicate>
bool spinUntil(Predicate done) {
    QDeadlineTimer deadline(60000);
    // The condition is tested before the deadline, so false means it did not hold on the last
    // look.
    while (!done()) {
        if (deadline.hasExpired()) return false;
        // Posted messages are delivered only while events are processed; the sleep after it leaves
        // time to a worker thread.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::msleep(1);
    }
    return true;
}

}  // namespace

TEST(Messenger, PostDeliversFromTheEventLoopAndKeepsOrder) {
    Messenger messenger;
    std::vector<std::string> log;
    messenger.setMessageHandler("A", [&](const QByteArray& m, Messenger::Reply reply) {
        log.push_back("handle " + m.toStdString());
        reply(m);
    });
    messenger.post("A", "1", [&](const QByteArray& r) { log.push_back("reply " + r.toStdString()); });
    messenger.post("A", "2", [&](const QByteArray& r) { log.push_back("reply " + r.toStdString()); });
    messenger.post("Nobody", "3", [&](const QByteArray& r) { log.push_back("empty " + std::to_string(r.size())); });
    EXPECT_TRUE(log.empty());  // nothing runs inside post
    ASSERT_TRUE(spinUntil([&] { return log.size() == 5; }));
    // Both handlers run before the first reply: a reply to a post makes its own trip through the
    // event loop instead of running inside the handler. The unbound name still gets its reply,
    // with 0 bytes.
    EXPECT_EQ(log, (std::vector<std::string>{"handle 1", "handle 2", "reply 1", "reply 2", "empty 0"}));
}

TEST(Messenger, PostFromAWorkerThreadRunsTheHandlerOnTheMessengerThread) {
    Messenger messenger;
    QThread* handlerThread = nullptr;
    messenger.setMessageHandler("T", [&](const QByteArray& m, Messenger::Reply reply) {
        handlerThread = QThread::currentThread();
        reply(m + "!");
    });
    // Set last in the reply, so whoever reads true also sees the answer and the thread written
    // before it.
    std::atomic<bool> replied{false};
    QThread* replyThread = nullptr;
    QByteArray answer;
    QThread* worker = QThread::create([&] {
        messenger.post("T", "w", [&](const QByteArray& r) {
            answer = r;
            replyThread = QThread::currentThread();
            replied = true;
        });
        // The reply comes back to the posting thread, so the worker has to process events itself
        // or it would wait forever.
        QEventLoop loop;
        while (!replied) loop.processEvents(QEventLoop::AllEvents, 5);
    });
    worker->start();
    ASSERT_TRUE(spinUntil([&] { return replied.load(); }));
    // A QThread must have finished before it is deleted.
    worker->wait();
    EXPECT_EQ(handlerThread, QThread::currentThread());
    EXPECT_EQ(replyThread, worker);
    EXPECT_EQ(answer, QByteArray("w!"));
    delete worker;
}

TEST(MessageChannel, DecodesBothWaysAndReportsGarbage) {
    Messenger messenger;
    engine::MessageChannel channel(&messenger, "C");
    std::string seenError;
    channel.setHandler([&](const engine::MessageChannel::Incoming& in, const engine::MessageChannel::Respond& respond) {
        if (!in.value) {
            seenError = in.error;
            respond(engine::CodecValue::List{"bad"});
            return;
        }
        respond(engine::CodecValue::List{*in.value});
    });
    std::optional<engine::CodecValue> reply;
    channel.send(engine::CodecValue::List{1, "x"}, [&](const std::optional<engine::CodecValue>& r) { reply = r; });
    ASSERT_TRUE(spinUntil([&] { return reply.has_value(); }));
    // The handler puts the request into a list of its own: [1, "x"] comes back as [[1, "x"]].
    EXPECT_EQ(*reply, engine::CodecValue(engine::CodecValue::List{engine::CodecValue::List{1, "x"}}));

    QByteArray raw;
    // Goes past the channel's encoding with one byte that is no valid message. The handler runs
    // inside send, so the error can be checked at once.
    messenger.send("C", QByteArray("\x07", 1), [&](const QByteArray& r) { raw = r; });
    EXPECT_FALSE(seenError.empty());
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(raw.constData());
    EXPECT_EQ(*engine::StandardCodec::decode({bytes, static_cast<std::size_t>(raw.size())}),
              engine::CodecValue(engine::CodecValue::List{"bad"}));

    // Becomes true only when a reply without a value arrives. The channel is a temporary that is
    // gone before the wait, so the reply must not depend on it.
    bool nobody = false;
    engine::MessageChannel(&messenger, "None").send({}, [&](const std::optional<engine::CodecValue>& r) {
        nobody = !r.has_value();
    });
    EXPECT_TRUE(spinUntil([&] { return nobody; }));
}
