// The TCP connector against the loopback sensor emulator: connect, disconnect,
// reconnect, refusal, remote close, byte handling and the protocol on top of it.
#include <gmock/gmock.h>

#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "SensorEmulator.h"
#include "VntLib/Connection/SocketWrapper.h"
#include "VntLib/Connection/TcpConnector.h"
#include "VntLib/Protocol/VntProtocol.h"

using namespace qor;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

// Tests the condition before the first sleep, so one that already holds returns true at once, and
// even a timeout of 0 gets one check. The sleeps suspend the coroutine instead of blocking the
// thread, which leaves the event loop free to serve the sockets. The condition is taken by value
// because the coroutine frame has to own it across those suspensions.
QCoro::Task<bool> pollUntil(std::function<bool()> condition, int timeoutMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) co_return false;
        co_await QCoro::sleepFor(2ms);
    }
    co_return true;
}

// Turns an event loop until the polling ends, so socket events are delivered while the test stands
// still. A false result means the time ran out.
bool waitUntil(std::function<bool()> condition, int timeoutMs = 3000) {
    return QCoro::waitFor(pollUntil(std::move(condition), timeoutMs));
}

// The condition never holds, so pollUntil uses up its whole time. This keeps events flowing for
// slightly more than the given milliseconds, long enough for something unwanted to show up.
void settle(int ms) {
    QCoro::waitFor(pollUntil([] { return false; }, ms));
}

// A Bluetooth stand-in: the protocol needs a second link.
class TcpConnectorIdleConnector : public IConnector {
public:
    using IConnector::IConnector;
    // Refuses every line, so no command can leave over this link.
    bool send(const std::string&) override { return false; }
};

// Members are destroyed in reverse order: the subscriptions go before the connector, and the
// connector before the flag and the sensor it was set up with. The lists the listeners write to go
// even earlier, which is why TearDown disconnects while they still exist.
struct TcpFixture : ::testing::Test {
    void SetUp() override {
        // Port 0 lets the system pick a free port; the connector is then given the number actually
        // bound.
        ASSERT_TRUE(sensor.start(0));
        ASSERT_NE(sensor.port(), 0);
        connector = std::make_unique<TcpConnector>(flag, sensor.port());
        connector->setHostname(QStringLiteral("127.0.0.1"));
        subs.push_back(connector->connectedListeners.listen([this] { events.push_back("connected"); }));
        subs.push_back(connector->disconnectedListeners.listen([this] { events.push_back("disconnected"); }));
        subs.push_back(connector->receivedListeners.listen([this](const std::string& t) { pieces.push_back(t); }));
        subs.push_back(connector->errorListeners.listen([this](const ConnectorError&) { ++errorCount; }));
    }
    void TearDown() override {
        // The connector is null here when a test has destroyed it itself.
        if (connector) QCoro::waitFor(connector->disconnect());
    }
    bool connect() { return QCoro::waitFor(connector->connect()); }

    emulator::SensorEmulator sensor;
    ConnectingNotifier flag;
    std::unique_ptr<TcpConnector> connector;
    std::vector<Subscription> subs;
    std::vector<std::string> events;
    std::vector<std::string> pieces;
    int errorCount = 0;
};

// Puts the protocol between the test and the link. The listeners are in place before the
// connection is made, so no reply can slip past them.
struct ProtocolOverTcp : TcpFixture {
    void SetUp() override {
        TcpFixture::SetUp();
        protocol = std::make_unique<VntProtocol>(*connector, idle);
        subs.push_back(protocol->onResponseReceived.listen([this](const ResponseMessage& m) { replies.push_back(m); }));
        subs.push_back(protocol->onReceivedError.listen([this](const ResponseMessage& m) { failures.push_back(m); }));
        ASSERT_TRUE(connect());
    }
    void TearDown() override {
        // The link is closed while the protocol still exists to hear of it; the protocol is then
        // released ahead of the connector it was built on.
        TcpFixture::TearDown();
        protocol.reset();
    }
    TcpConnectorIdleConnector idle{flag};
    std::unique_ptr<VntProtocol> protocol;
    std::vector<ResponseMessage> replies;
    std::vector<ResponseMessage> failures;
};

}  // namespace

// The reference converts byte by byte: below 0x80 a byte stays as it is, above that it becomes
// two. For 0xE9 the upper two bits give 0xC3 and the lower six give 0xA9. The sample has 34
// characters, four blocks of eight and two left over, so the inserted byte visits each place in a
// block as well as the remainder.
TEST(SocketWrapperText, EachByteIsOneCharacterWhereverItStands) {
    // Bytes above 127 before, at and after the eight-byte blocks the ASCII scan reads.
    auto reference = [](const std::string& bytes) {
        std::string text;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) {
                text.push_back(c);
            } else {
                text.push_back(static_cast<char>(0xC0 | (b >> 6)));
                text.push_back(static_cast<char>(0x80 | (b & 0x3F)));
            }
        }
        return text;
    };
    const std::string ascii = "#GT00:00000001E240:010003:03E80100";
    for (std::size_t at = 0; at <= ascii.size(); ++at) {
        for (const char high : {'\x80', '\xE9', '\xFF'}) {
            std::string bytes = ascii;
            bytes.insert(at, 1, high);
            const QByteArray raw(bytes.data(), static_cast<qsizetype>(bytes.size()));
            EXPECT_EQ(SocketWrapper::latin1ToUtf8(raw), reference(bytes)) << at;
        }
    }
    EXPECT_EQ(SocketWrapper::latin1ToUtf8(QByteArray::fromStdString(ascii)), ascii);
    EXPECT_EQ(SocketWrapper::latin1ToUtf8(QByteArray()), "");
}

// A connect interrupted by a signal goes on in the background: the attempt is watched to
// its end like one in progress, not given up as failed.
TEST_F(TcpFixture, AnInterruptedConnectIsNotAFailure) {
    // The hook is static and outlives this test, so the destructor puts the system call back
    // however the test body is left.
    struct Restore {
        ~Restore() { SocketWrapper::systemConnect = ::connect; }
    } restore;
    // Static, because a lambda without captures can still reach it. The initializer runs only once
    // per process, hence the separate reset for repeated runs.
    static int interrupted = 0;
    interrupted = 0;
    // The real connect is started first and only its report is changed, from EINPROGRESS to EINTR.
    // The attempt therefore really does go on in the background.
    SocketWrapper::systemConnect = [](int descriptor, const sockaddr* address, socklen_t length) {
        const int result = ::connect(descriptor, address, length);
        if (result != 0 && errno == EINPROGRESS) {
            ++interrupted;
            errno = EINTR;
        }
        return result;
    };
    SocketWrapper wrapper;
    const auto error = QCoro::waitFor(wrapper.connect(QStringLiteral("127.0.0.1"), sensor.port(), 3000ms));
    EXPECT_FALSE(error) << (error ? error->message : std::string());
    EXPECT_TRUE(wrapper.hasSocket());
    // Proves that the interruption took place; an ordinary connect would satisfy the checks above
    // as well.
    EXPECT_EQ(interrupted, 1);
    wrapper.disconnect();
}

TEST_F(TcpFixture, AConnectorDestroyedDuringItsAttemptIsNotTouchedAfterwards) {
    // The program closes while a connection attempt still runs.
    std::optional<QCoro::Task<bool>> attempt;
    // The task is kept while the connector it came from is destroyed. Waiting for it afterwards
    // must end with false and must not reach into the dead object.
    attempt.emplace(connector->connect());
    connector.reset();
    EXPECT_FALSE(QCoro::waitFor(std::move(*attempt)));
}

// The sensor's client count is polled because a connect can complete on this side before the
// sensor has taken the client in.
TEST_F(TcpFixture, ConnectSetsFlagAndTellsListeners) {
    EXPECT_EQ(connector->port(), sensor.port());
    EXPECT_TRUE(connect());
    EXPECT_TRUE(flag.value());
    EXPECT_THAT(events, ElementsAre("connected"));
    EXPECT_TRUE(waitUntil([&] { return sensor.openClientCount() == 1; }));
}

TEST_F(TcpFixture, DefaultsAreTheSensorPortAndAddress) {
    ConnectingNotifier other;
    TcpConnector plain(other);
    EXPECT_EQ(plain.port(), 10940);
    EXPECT_EQ(plain.hostname(), QStringLiteral("192.168.0.10"));
}

// The order of the events is the point: the old link is reported closed before the new one is
// reported open. Two connections were accepted in total, but only one may remain open.
TEST_F(TcpFixture, ConnectWhileConnectedClosesTheOldLinkFirst) {
    ASSERT_TRUE(connect());
    ASSERT_TRUE(connect());
    EXPECT_THAT(events, ElementsAre("connected", "disconnected", "connected"));
    EXPECT_TRUE(flag.value());
    EXPECT_EQ(sensor.acceptedCount(), 2);
    EXPECT_TRUE(waitUntil([&] { return sensor.openClientCount() == 1; }));
}

// The same connector has to work again after a disconnect. The line refused while the link was
// down is not expected later: the sensor is to have exactly one line, the one sent after the
// reconnect.
TEST_F(TcpFixture, DisconnectAndReconnect) {
    ASSERT_TRUE(connect());
    QCoro::waitFor(connector->disconnect());
    EXPECT_FALSE(flag.value());
    EXPECT_TRUE(waitUntil([&] { return sensor.openClientCount() == 0; }));
    EXPECT_FALSE(connector->send("#IN0D54\n"));
    ASSERT_TRUE(connect());
    EXPECT_TRUE(connector->send("#IN0D54\n"));
    EXPECT_TRUE(waitUntil([&] { return sensor.receivedLines().size() == 1; }));
    EXPECT_THAT(events, ElementsAre("connected", "disconnected", "connected"));
}

// Listeners hear "disconnected" even when there was nothing to close, so the event does not prove
// that a link existed.
TEST_F(TcpFixture, DisconnectWithoutLinkStillReports) {
    QCoro::waitFor(connector->disconnect());
    EXPECT_FALSE(flag.value());
    EXPECT_THAT(events, ElementsAre("disconnected"));
}

// A failed attempt is reported as "disconnected", without a "connected" before it, and leaves the
// connector fit for the next attempt.
TEST_F(TcpFixture, RefusedConnectionGivesFalseAndLeavesFlagFalse) {
    sensor.pauseListening();
    EXPECT_FALSE(connect());
    EXPECT_FALSE(flag.value());
    EXPECT_THAT(events, ElementsAre("disconnected"));
    ASSERT_TRUE(sensor.resumeListening());
    EXPECT_TRUE(connect());
}

// The sensor is listening, yet connect() answers false, because the blocked flag cannot turn true
// and the flag decides what counts as connected.
TEST_F(TcpFixture, BlockedFlagKeepsItsValueOnConnect) {
    flag.block();
    EXPECT_FALSE(connect());
    EXPECT_FALSE(flag.value());
    // Not connected as far as the flag knows, so nothing is sent.
    EXPECT_FALSE(connector->send("#IN0D54\n"));
    // Lifted before TearDown disconnects, so the flag can follow changes again.
    flag.unblock();
}

TEST_F(TcpFixture, RemoteCloseDisconnects) {
    ASSERT_TRUE(connect());
    // Without this wait closeClients() could run before the sensor has the client, and would then
    // close nothing.
    ASSERT_TRUE(waitUntil([&] { return sensor.openClientCount() == 1; }));
    sensor.closeClients();
    EXPECT_TRUE(waitUntil([&] { return !flag.value(); }));
    EXPECT_THAT(events, ElementsAre("connected", "disconnected"));
    EXPECT_FALSE(connector->send("#IN0D54\n"));
}

// The result of the first connect() is ignored on purpose: the reset may arrive before or after
// the attempt counts as complete. Either way the flag has to end up false. The refused connection
// does not add to the accepted count, which is 1 after the second attempt.
TEST_F(TcpFixture, ConnectionResetRightAfterAcceptEndsTheLink) {
    sensor.refuseNextConnections(1);
    connect();
    EXPECT_TRUE(waitUntil([&] { return !flag.value(); }));
    EXPECT_EQ(sensor.refusedCount(), 1);
    EXPECT_TRUE(connect());
    EXPECT_EQ(sensor.acceptedCount(), 1);
}

TEST_F(TcpFixture, BytesAboveAsciiBecomeOneCharacterEach) {
    ASSERT_TRUE(connect());
    ASSERT_TRUE(waitUntil([&] { return sensor.openClientCount() == 1; }));
    sensor.writeRaw("\xB0");
    ASSERT_TRUE(waitUntil([&] { return !pieces.empty(); }));
    EXPECT_EQ(pieces[0], "\xC2\xB0");  // U+00B0, held as UTF-8
}

// Sending is not the mirror image of receiving. An incoming byte becomes one character, whereas
// outgoing text leaves with its UTF-8 bytes unchanged, here two for one character. Listeners see
// the line feed; the sensor's record of the line is without it.
TEST_F(TcpFixture, TextIsSentAsUtf8) {
    ASSERT_TRUE(connect());
    std::vector<std::string> sent;
    auto s = connector->sentListeners.listen([&](const std::string& line) { sent.push_back(line); });
    EXPECT_TRUE(connector->send("\xC2\xB0\n"));
    ASSERT_TRUE(waitUntil([&] { return sensor.receivedLines().size() == 1; }));
    EXPECT_EQ(sensor.receivedLines()[0].line, "\xC2\xB0");
    EXPECT_THAT(sent, ElementsAre("\xC2\xB0\n"));
}

TEST_F(TcpFixture, PiecesArePassedOnUnjoined) {
    ASSERT_TRUE(connect());
    emulator::Fault split;
    split.splitInto = 3;
    split.piecePause = 60ms;
    sensor.setFault("CR", split);
    // This bypasses the protocol, so the checksum and the line feed have to be added by hand.
    connector->send("#CRmeas_mode" + VntProtocol::calculateCRC("#CRmeas_mode") + "\n");
    // The reply is complete once the joined pieces end in a line feed. How many pieces that takes
    // depends on timing, so the check below asks for at least two, not for all three.
    ASSERT_TRUE(waitUntil([&] {
        std::string all;
        for (const auto& p : pieces) all += p;
        return !all.empty() && all.back() == '\n';
    }));
    EXPECT_GE(pieces.size(), 2u);  // writes 60 ms apart arrive apart
}

// Only the bare "IN" is passed in; the protocol puts the "#" in front and the checksum "0D54"
// behind it, and the sensor confirms that the sum is right.
TEST_F(ProtocolOverTcp, InformationRequestReachesTheSensorAndItsReplyComesBack) {
    ASSERT_TRUE(protocol->sendCommand("IN"));
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 1; }));
    ASSERT_EQ(sensor.receivedLines().size(), 1u);
    EXPECT_EQ(sensor.receivedLines()[0].line, "#IN0D54");
    EXPECT_TRUE(sensor.receivedLines()[0].checksumOk);
    EXPECT_EQ(replies[0].header, "#IN");
    EXPECT_EQ(replies[0].status, "00");
    EXPECT_THAT(replies[0].data, ::testing::HasSubstr("num_steps,1=2880"));
    EXPECT_TRUE(failures.empty());
}

TEST_F(ProtocolOverTcp, FragmentedReplyGivesExactlyOneMessage) {
    emulator::Fault split;
    split.splitInto = 4;
    sensor.setFault("IN", split);
    ASSERT_TRUE(protocol->sendCommand("IN"));
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 1; }));
    // A surplus message would come after the first, so time is allowed for it before counting
    // again.
    settle(30);
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(protocol->receiveBuffer(), "");
}

// Four lines arrive around a single request and each becomes its own message, in order of arrival.
// "#CW12" shows that a status other than "00" can still be delivered as a reply and not as a
// failure.
TEST_F(ProtocolOverTcp, MergedRepliesGiveOneMessageEach) {
    emulator::Fault merged;
    merged.unsolicitedBefore = {"#GT00:x"};
    merged.mergedAfter = {"#PE00", "#CW12"};
    sensor.setFault("PD", merged);
    ASSERT_TRUE(protocol->sendCommand("PD"));
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 4; }));
    std::vector<std::string> headers;
    for (const auto& r : replies) headers.push_back(r.header + r.status);
    EXPECT_THAT(headers, ElementsAre("#GT00", "#PD00", "#PE00", "#CW12"));
}

// Only the line feed ends a line, so the carriage return stays in the text that is checked.
TEST_F(ProtocolOverTcp, CarriageReturnBeforeLineFeedFailsTheChecksum) {
    emulator::Fault cr;
    cr.crBeforeLf = true;
    sensor.setFault("PE", cr);
    ASSERT_TRUE(protocol->sendCommand("PE"));
    ASSERT_TRUE(waitUntil([&] { return failures.size() == 1; }));
    EXPECT_EQ(failures[0].errorType, ProtocolErrorType::sumCheckError);
    EXPECT_TRUE(replies.empty());
}

TEST_F(ProtocolOverTcp, CorruptChecksumAndStatusFaults) {
    emulator::Fault bad;
    bad.corruptChecksum = true;
    // The fault is used up by the first reply, so the same command succeeds the second time.
    bad.times = 1;
    sensor.setFault("CR", bad);
    ASSERT_TRUE(protocol->sendCommand("CRmeas_mode"));
    ASSERT_TRUE(waitUntil([&] { return failures.size() == 1; }));
    EXPECT_EQ(failures[0].header, "#CR");
    EXPECT_EQ(failures[0].errorType, ProtocolErrorType::sumCheckError);
    ASSERT_TRUE(protocol->sendCommand("CRmeas_mode"));
    ASSERT_TRUE(waitUntil([&] { return replies.size() == 1; }));
    EXPECT_EQ(replies[0].data, "meas_mode=0");
}

// The reply is not waited for separately: it must already have been delivered when the link is
// seen to be down.
TEST_F(ProtocolOverTcp, RebootAcknowledgesThenTheSensorClosesTheLink) {
    ASSERT_TRUE(protocol->sendCommand("RB"));
    ASSERT_TRUE(waitUntil([&] { return !flag.value(); }));
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0].header, "#RB");
}

// Without a line feed the text stays in the buffer. If it survived the reconnect, the first reply
// on the new link would be appended to it.
TEST_F(ProtocolOverTcp, ReconnectDiscardsHalfReceivedLine) {
    sensor.writeRaw("#IN00:half");
    ASSERT_TRUE(waitUntil([&] { return protocol->receiveBuffer() == "#IN00:half"; }));
    ASSERT_TRUE(connect());
    EXPECT_EQ(protocol->receiveBuffer(), "");
}

// Since 37 is odd, every 256 consecutive values of i produce each byte value once. The 4096 bytes
// therefore hold 16 line feeds and break into many bad lines. The line feed added at the end
// closes the last of them, so the reply to "PE" starts on a line of its own.
TEST_F(ProtocolOverTcp, GarbageFromTheLinkNeverBreaksLaterReplies) {
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage.push_back(static_cast<char>((i * 37 + 11) & 0xFF));
    sensor.writeRaw(garbage + "\n");
    ASSERT_TRUE(waitUntil([&] { return !failures.empty(); }));
    ASSERT_TRUE(protocol->sendCommand("PE"));
    ASSERT_TRUE(waitUntil([&] { return !replies.empty() && replies.back().header == "#PE"; }));
}
