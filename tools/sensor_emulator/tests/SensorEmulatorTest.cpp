// The loopback sensor emulator seen from a plain socket client.
#include <gmock/gmock.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QHostAddress>
#include <QTcpSocket>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EmulatorChecksum.h"
#include "EmulatorControl.h"
#include "SensorEmulator.h"

using namespace emulator;
using namespace std::chrono_literals;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Runs the event loop until the condition holds or the time is up.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 3000) {
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so one that already holds returns true without
    // running an event.
    while (!condition()) {
        if (clock.elapsed() > timeoutMs) return false;
        // Emulator and client share this thread, so both advance only while events are processed
        // here; a blocking wait would stall the two together.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

// Connects one real socket to a fresh emulator for each test. Incoming bytes pile up in received,
// and lines() cuts them again on every call, so indexes count from the start of the connection,
// not from the last command.
struct EmulatorFixture : ::testing::Test {
    void SetUp() override {
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can rely
        // on a listening emulator and a connected client.
        ASSERT_TRUE(sensor.start(0));
        client = std::make_unique<QTcpSocket>();
        QObject::connect(client.get(), &QTcpSocket::readyRead, client.get(), [this] {
            const QByteArray bytes = client->readAll();
            received.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        });
        client->connectToHost(QHostAddress::LocalHost, sensor.port());
        // Connected is the client's view; the emulator may not have taken the link from its queue
        // yet, which is why tests wait for replies or counters.
        ASSERT_TRUE(waitUntil([&] { return client->state() == QAbstractSocket::ConnectedState; }));
    }
    void send(const std::string& command) {
        // frame adds the checksum and the line feed, so tests pass the bare command: "#IN" goes
        // out as "#IN0D54\n".
        const std::string line = EmulatorChecksum::frame(command);
        client->write(line.data(), static_cast<qint64>(line.size()));
        client->flush();
    }
    std::vector<std::string> lines() const {
        std::vector<std::string> result;
        std::size_t start = 0;
        // Bytes after the last line feed are left out until their line is complete. The results
        // keep the four checksum characters and a carriage return if one was sent.
        for (std::size_t end; (end = received.find('\n', start)) != std::string::npos; start = end + 1) {
            result.push_back(received.substr(start, end - start));
        }
        return result;
    }
    bool waitForLines(std::size_t count) {
        return waitUntil([&] { return lines().size() >= count; });
    }

    SensorEmulator sensor;
    std::unique_ptr<QTcpSocket> client;
    std::string received;
};

}  // namespace

TEST(EmulatorChecksumTest, KnownValues) {
    // These values fit a CRC-16 with polynomial 0x1021 and start value 0xFFFF, written as four
    // uppercase hexadecimal digits. The leading "#" is covered, the line feed is not.
    EXPECT_EQ(EmulatorChecksum::text("123456789"), "29B1");
    EXPECT_EQ(EmulatorChecksum::text("#IN"), "0D54");
    EXPECT_EQ(EmulatorChecksum::frame("#IN"), "#IN0D54\n");
}

TEST(SensorEmulatorStartTest, ListensOnLoopbackWithAChosenPort) {
    SensorEmulator a;
    SensorEmulator b;
    ASSERT_TRUE(a.start(0));
    ASSERT_TRUE(b.start(0));
    EXPECT_NE(a.port(), 0);
    EXPECT_NE(a.port(), b.port());
    SensorEmulator c;
    // a still listens on this port, so the start must report false instead of sharing it.
    EXPECT_FALSE(c.start(a.port()));  // taken
}

TEST_F(EmulatorFixture, AnswersInformationAndRecordsTheLine) {
    send("#IN");
    ASSERT_TRUE(waitForLines(1));
    const std::string reply = lines()[0];
    EXPECT_EQ(reply.substr(0, 6), "#IN00:");
    EXPECT_THAT(reply, HasSubstr("product_name,5=EMU-2D"));
    // The last four characters are the checksum of everything before them, so the reply is split
    // there and the checksum computed anew.
    EXPECT_EQ(EmulatorChecksum::text(reply.substr(0, reply.size() - 4)), reply.substr(reply.size() - 4));
    ASSERT_EQ(sensor.receivedLines().size(), 1u);
    // The recorded line keeps its checksum but not the line feed, while the header is stored
    // without "#".
    EXPECT_EQ(sensor.receivedLines()[0].line, "#IN0D54");
    EXPECT_EQ(sensor.receivedLines()[0].header, "IN");
    EXPECT_TRUE(sensor.receivedLines()[0].checksumOk);
}

TEST_F(EmulatorFixture, StatusRequestAnswersOnlyStatusKeys) {
    send("#sIN");
    ASSERT_TRUE(waitForLines(1));
    EXPECT_THAT(lines()[0], HasSubstr("current_state,5=protection mode"));
    EXPECT_THAT(lines()[0], ::testing::Not(HasSubstr("product_name")));
}

TEST_F(EmulatorFixture, BadChecksumAndUnknownHeadersAreRecordedButNotAnswered) {
    // The right checksum is 0D54, so 0000 makes this line fail; it is written directly because
    // send() would add a correct one.
    const std::string bad = "#IN0000\n";
    client->write(bad.data(), static_cast<qint64>(bad.size()));
    send("#QQ12");
    // This answered command marks the end: once its reply is the first line, the two before it
    // have been handled without one.
    send("#PE");
    ASSERT_TRUE(waitForLines(1));
    EXPECT_EQ(lines()[0].substr(0, 5), "#PE00");
    ASSERT_EQ(sensor.receivedLines().size(), 3u);
    EXPECT_FALSE(sensor.receivedLines()[0].checksumOk);
    EXPECT_EQ(sensor.receivedLines()[1].header, "");
    EXPECT_EQ(sensor.receivedLines()[2].header, "PE");
}

TEST_F(EmulatorFixture, LongestHeaderWinsAndBodiesAreKept) {
    send("#cHR031,on_delay");
    send("#CRmeas_mode");
    ASSERT_TRUE(waitForLines(2));
    // The body is what remains between the matched header and the checksum, so "031,on_delay" must
    // not lose or gain a character.
    EXPECT_EQ(sensor.receivedLines()[0].header, "cHR");
    EXPECT_EQ(sensor.receivedLines()[0].body, "031,on_delay");
    EXPECT_EQ(sensor.receivedLines()[1].header, "CR");
    EXPECT_EQ(sensor.receivedLines()[1].body, "meas_mode");
}

TEST_F(EmulatorFixture, ProtectionCommandsSwitchTheState) {
    // The emulator starts in protection mode, so switching it off first makes both changes
    // visible.
    send("#PD");
    ASSERT_TRUE(waitForLines(1));
    EXPECT_FALSE(sensor.model().protectionMode);
    EXPECT_EQ(sensor.model().informationValue("current_state"), "no-protection mode");
    send("#PE");
    ASSERT_TRUE(waitForLines(2));
    EXPECT_TRUE(sensor.model().protectionMode);
    EXPECT_EQ(sensor.model().informationValue("current_state"), "protection mode");
}

TEST_F(EmulatorFixture, ParameterCommands) {
    send("#CL");
    send("#CWmeas_mode=2");
    send("#CRmeas_mode");
    send("#CWno_such=1");
    send("#ZW,ref_margin=7");
    send("#ZR,ref_margin,ref_min_distance");
    send("#cHW121,on_delay=5");
    send("#cHR121,on_delay,off_delay");
    send("#cHL");
    send("#ZL");
    // Ten commands go out without waiting in between; replies keep the order of the commands, so
    // l[i] belongs to the i-th one.
    ASSERT_TRUE(waitForLines(10));
    auto text = [](const std::string& line) { return line.substr(0, line.size() - 4); };
    const auto l = lines();
    EXPECT_EQ(text(l[0]), "#CL00:meas_mode,102U:ip_address,50FU:response_time,104U");
    EXPECT_EQ(text(l[1]), "#CW00");
    EXPECT_EQ(text(l[2]), "#CR00:meas_mode=2");
    // Reads back the 2 written just before, which shows that the write reached the model and not
    // just that it was acknowledged.
    EXPECT_EQ(text(l[3]), "#CW12");
    // An unknown name gives status 12 and no data part.
    EXPECT_EQ(text(l[4]), "#ZW00");
    EXPECT_EQ(text(l[5]), "#ZR00:ref_margin=7,ref_min_distance=50");
    EXPECT_EQ(text(l[6]), "#cHW00");
    // The reply repeats the address 121 before the values; on_delay has the written 5, while
    // off_delay still has 0.
    EXPECT_EQ(text(l[7]), "#cHR00:121,on_delay=5,off_delay=0");
    EXPECT_EQ(text(l[8]), "#cHL00:on_delay,104U:off_delay,104U:hysteresis,104U:min_detect_size,104U");
    EXPECT_EQ(text(l[9]), "#ZL00:ref_margin,104U:ref_min_distance,104U");
}

TEST_F(EmulatorFixture, FaultAppliesTheGivenNumberOfTimes) {
    Fault fault;
    fault.status = "11";
    // Two of the three requests get status 11, and the third reaches the normal handler again.
    fault.times = 2;
    sensor.setFault("PE", fault);
    send("#PE");
    send("#PE");
    send("#PE");
    ASSERT_TRUE(waitForLines(3));
    const auto l = lines();
    EXPECT_EQ(l[0].substr(0, 5), "#PE11");
    EXPECT_EQ(l[1].substr(0, 5), "#PE11");
    EXPECT_EQ(l[2].substr(0, 5), "#PE00");
}

TEST_F(EmulatorFixture, SilenceAndDelay) {
    Fault silent;
    silent.silent = true;
    sensor.setFault("CR", silent);
    Fault slow;
    slow.delay = 80ms;
    sensor.setFault("PD", slow);
    QElapsedTimer clock;
    clock.start();
    send("#CRmeas_mode");
    send("#PD");
    ASSERT_TRUE(waitForLines(1));
    // The limit is 5 ms under the 80 ms delay, leaving room for a timer that fires slightly early.
    EXPECT_GE(clock.elapsed(), 75);
    EXPECT_EQ(lines()[0].substr(0, 5), "#PD00");
    // Here running out of time is the success: another 100 ms pass without a late answer to the
    // silenced command.
    ASSERT_FALSE(waitUntil([&] { return lines().size() > 1; }, 100));
}

TEST_F(EmulatorFixture, CorruptChecksumAndCarriageReturn) {
    Fault fault;
    fault.corruptChecksum = true;
    fault.crBeforeLf = true;
    sensor.setFault("PE", fault);
    send("#PE");
    ASSERT_TRUE(waitForLines(1));
    const std::string line = lines()[0];
    ASSERT_EQ(line.back(), '\r');
    // The carriage return follows the checksum, so it has to go before the last four characters
    // are compared; otherwise they would be the wrong four and the check would pass for no reason.
    const std::string withoutCr = line.substr(0, line.size() - 1);
    EXPECT_NE(EmulatorChecksum::text(withoutCr.substr(0, withoutCr.size() - 4)), withoutCr.substr(withoutCr.size() - 4));
}

TEST_F(EmulatorFixture, SplitMergedAndUnsolicited) {
    Fault fault;
    fault.splitInto = 3;
    fault.unsolicitedBefore = {"#GT00:early"};
    fault.mergedAfter = {"#ST00"};
    sensor.setFault("PE", fault);
    send("#PE");
    // The reply sent in three pieces must still come together as one line, between the unsolicited
    // line before it and the merged one after it.
    ASSERT_TRUE(waitForLines(3));
    const auto l = lines();
    EXPECT_EQ(l[0].substr(0, 11), "#GT00:early");
    EXPECT_EQ(l[1].substr(0, 5), "#PE00");
    EXPECT_EQ(l[2].substr(0, 5), "#ST00");
}

TEST_F(EmulatorFixture, RemoteCloseAfterReplyAndReboot) {
    send("#RB");
    // Waits for the disconnect instead of the line, so the count below is final and also shows
    // that the reply arrived before the close.
    ASSERT_TRUE(waitUntil([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(lines()[0].substr(0, 5), "#RB00");
}

TEST_F(EmulatorFixture, CloseInsteadOfAReplyEndsTheLinkWithNothingSent) {
    Fault fault;
    fault.closeInstead = true;
    fault.times = 1;
    sensor.setFault("IN", fault);
    send("#IN");
    ASSERT_TRUE(waitUntil([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
    // Checks the raw bytes, since lines() would hide a reply cut off before its line feed.
    EXPECT_TRUE(received.empty()) << received;
}

// What a person types to the running emulator: the sensor drops the link by itself, and holds a
// value another tool (or a restart) gave it.
TEST_F(EmulatorFixture, ControlLinesDropTheLinkAndChangeWhatTheSensorHolds) {
    // The last string is the current value, the one "get" returns and "set" replaces.
    sensor.model().sensorParameters.push_back({"scan_skip_count", "2", "02", "U", "03"});
    EmulatorControl control(sensor);
    EXPECT_EQ(control.handle("get scan_skip_count"), "scan_skip_count=03");
    EXPECT_EQ(control.handle("  set   scan_skip_count 00 "), "scan_skip_count=00");
    // Asks again over the socket, as the typed command and the protocol must see the same model.
    send("#CRscan_skip_count");
    ASSERT_TRUE(waitForLines(1));
    EXPECT_THAT(lines()[0], HasSubstr("scan_skip_count=00"));
    EXPECT_EQ(control.handle("set no_such_value 1"), "no sensor parameter no_such_value");
    EXPECT_EQ(control.handle("set scan_skip_count"), "commands: drop | set NAME VALUE | get NAME");
    // An empty line gives an empty answer, for which the program's input loop prints nothing.
    EXPECT_EQ(control.handle(""), "");
    EXPECT_EQ(control.handle("drop"), "closed 1 link(s)");
    ASSERT_TRUE(waitUntil([&] { return client->state() == QAbstractSocket::UnconnectedState; }));
}

TEST(SensorEmulatorRefusalTest, RefusesTheFirstConnectionsThenAccepts) {
    SensorEmulator sensor;
    ASSERT_TRUE(sensor.start(0));
    sensor.refuseNextConnections(2);
    for (int i = 0; i < 3; ++i) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, sensor.port());
        // The result is ignored because a refused link can be reset before the loop ever sees it
        // connected.
        waitUntil([&] { return socket.state() == QAbstractSocket::ConnectedState; }, 1000);
        if (i < 2) {
            EXPECT_TRUE(waitUntil([&] { return socket.state() == QAbstractSocket::UnconnectedState; }));
        } else {
            // Refused links do not add to acceptedCount, so the third attempt brings it to 1, not
            // 3.
            EXPECT_TRUE(waitUntil([&] { return sensor.acceptedCount() == 1; }));
        }
    }
    EXPECT_EQ(sensor.refusedCount(), 2);
}

TEST(SensorEmulatorRefusalTest, PausedListeningRefusesAtTheSystemLevel) {
    SensorEmulator sensor;
    ASSERT_TRUE(sensor.start(0));
    sensor.pauseListening();
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, sensor.port());
    // With no listening socket the system itself turns the attempt down, unlike
    // refuseNextConnections, where the link is first accepted and then reset.
    EXPECT_TRUE(waitUntil([&] { return socket.error() == QAbstractSocket::ConnectionRefusedError; }));
    ASSERT_TRUE(sensor.resumeListening());
    QTcpSocket second;
    second.connectToHost(QHostAddress::LocalHost, sensor.port());
    EXPECT_TRUE(waitUntil([&] { return second.state() == QAbstractSocket::ConnectedState; }));
}

TEST_F(EmulatorFixture, CustomHandlerExtendsTheTable) {
    sensor.setHandler("GT", [](const std::string& body) {
        // The four values are status, data, silent and closeAfter. With body "1" the reply text
        // becomes "#GT00:body=1", whose 12 characters are compared below without the checksum.
        return EmulatorReply{"00", "body=" + body, false, false};
    });
    send("#GT1");
    ASSERT_TRUE(waitForLines(1));
    EXPECT_EQ(lines()[0].substr(0, 12), "#GT00:body=1");
    EXPECT_TRUE(sensor.hasHandler("GT"));
}
