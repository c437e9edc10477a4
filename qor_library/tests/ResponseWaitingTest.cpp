// Waiting for replies over the real TCP link against the sensor emulator.
#include <gmock/gmock.h>

#include <QCoroTask>
#include <QCoroTimer>
#include <QElapsedTimer>

#include "SensorEmulator.h"
#include "VntLib/Connection/TcpConnector.h"
#include "VntLib/Controller/ReplyWaiter.h"
#include "VntLib/Connection/SteadySleep.h"
#include "VntLib/Protocol/VntProtocol.h"

using namespace qor;
using namespace std::chrono_literals;

namespace {

// Sends commands over a loopback TCP connection to an emulated sensor and checks both the result
// of the wait and what the replies leave in the holders. request() sends one command and then
// polls through ReplyWaiter until its header is marked or the polls run out. run() drives that
// coroutine with QCoro::waitFor, which keeps the event loop turning so that the socket can deliver
// meanwhile. Faults set on the emulator for a command make it answer late, wrongly or not at all.
// The idle connector fills the place of the second link and refuses to send.
class ResponseWaitingIdleConnector : public IConnector {
public:
    using IConnector::IConnector;
    bool send(const std::string&) override { return false; }
};

// The strings are taken by value so that they live in the coroutine frame across suspensions. The
// protocol and the handler are references and must outlive the task, which run() ensures by
// blocking until it is done.
QCoro::Task<std::pair<ReceiveStatusType, std::string>> request(VntProtocol& protocol, ResponseHandler& handler,
                                                                std::string command, std::string header) {
    // The text "send" tells a command that never left from a wait that ran out, which gives an
    // empty status.
    if (!protocol.sendCommand(command)) co_return std::pair<ReceiveStatusType, std::string>{ReceiveStatusType::unreceived, "send"};
    co_return co_await ReplyWaiter::waitForReply(handler, protocol, header, replyTiming(protocol.commType(), header));
}

struct WaitingFixture : ::testing::Test {
    void SetUp() override {
        // Port 0 lets the system pick a free port, so port() has a usable number only after
        // start().
        ASSERT_TRUE(sensor.start(0));
        connector = std::make_unique<TcpConnector>(flag, sensor.port());
        connector->setHostname(QStringLiteral("127.0.0.1"));
        protocol = std::make_unique<VntProtocol>(*connector, idle);
        handler = std::make_unique<ResponseHandler>(*protocol, state, information, measurement, referenceParameters,
                                                    regionParameters, sensorParameters);
        // Connecting comes last, when the protocol and the handler are already in place to take
        // whatever arrives.
        ASSERT_TRUE(QCoro::waitFor(connector->connect()));
    }
    void TearDown() override { QCoro::waitFor(connector->disconnect()); }

    std::pair<ReceiveStatusType, std::string> run(const std::string& command, const std::string& header) {
        return QCoro::waitFor(request(*protocol, *handler, command, header));
    }

    emulator::SensorEmulator sensor;
    ConnectingNotifier flag;
    ResponseWaitingIdleConnector idle{flag};
    std::unique_ptr<TcpConnector> connector;
    std::unique_ptr<VntProtocol> protocol;
    SensorStateNotifier state;
    SensorInformationNotifier information;
    MeasurementDataNotifier measurement;
    ReferenceParameterNotifier referenceParameters;
    RegionParameterNotifier regionParameters;
    SensorParameterNotifier sensorParameters;
    // Declared after the protocol and the notifiers it works on, so that it is destroyed before
    // them.
    std::unique_ptr<ResponseHandler> handler;
};

}  // namespace

TEST_F(WaitingFixture, InformationRoundTrip) {
    EXPECT_THAT(run("IN", "#IN"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_EQ(information.value()->productName(), "EMU-2D");
    EXPECT_EQ(state.value(), SensorState::protectionMode);
    EXPECT_THAT(run("PD", "#PD"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_THAT(run("IN", "#IN"), ::testing::Pair(ReceiveStatusType::received, "00"));
    // The PD command changed the emulator's state, but the notifier learns of it only through the
    // second IN reply.
    EXPECT_EQ(state.value(), SensorState::noProtectionMode);
    EXPECT_THAT(run("sIN", "#sIN"), ::testing::Pair(ReceiveStatusType::received, "00"));
}

TEST_F(WaitingFixture, ParameterListReadAndWrite) {
    EXPECT_THAT(run("CL", "#CL"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_EQ(sensorParameters.parameter().definitions().size(), 3u);
    EXPECT_THAT(run("CWresponse_time=45", "#CW"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_THAT(run("CRresponse_time", "#CR"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_THAT(sensorParameters.parameter().details(), ::testing::Contains(ParameterDetail{"response_time", "45"}));
    // A refused command still counts as received: the first half of the pair says whether a reply
    // came, the second what the sensor answered.
    EXPECT_THAT(run("CRno_such", "#CR"), ::testing::Pair(ReceiveStatusType::received, "12"));
    EXPECT_THAT(run("ZL", "#ZL"), ::testing::Pair(ReceiveStatusType::received, "00"));
    // The Z commands put a comma between header and parameter, where CW and CR have none.
    EXPECT_THAT(run("ZW,ref_margin=7", "#ZW"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_THAT(run("ZR,ref_margin", "#ZR"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_THAT(referenceParameters.parameter().details(), ::testing::Contains(ParameterDetail{"ref_margin", "7"}));
}

TEST_F(WaitingFixture, RegionParameterReadAndWrite) {
    // Must come before the read, because values for a position outside the data are dropped; 031
    // needs first index 3 and second index 1.
    regionParameters.initializeData(32, 3);
    EXPECT_THAT(run("cHL", "#cHL"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_THAT(run("cHW031,on_delay=5,off_delay=0", "#cHW"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_THAT(run("cHR031,on_delay,off_delay", "#cHR"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_EQ(regionParameters.areaData()[3][1].parameters.find("on_delay")->value, "5");
}

TEST_F(WaitingFixture, StatusCodeFaultReachesThePoll) {
    emulator::Fault fault;
    fault.status = "33";
    // The fault is used up by one command, so the second read gets the normal 00.
    fault.times = 1;
    sensor.setFault("CR", fault);
    EXPECT_THAT(run("CRmeas_mode", "#CR"), ::testing::Pair(ReceiveStatusType::received, "33"));
    EXPECT_THAT(run("CRmeas_mode", "#CR"), ::testing::Pair(ReceiveStatusType::received, "00"));
}

TEST_F(WaitingFixture, ChecksumFaultIsSeenAsCrcError) {
    emulator::Fault fault;
    fault.corruptChecksum = true;
    sensor.setFault("IN", fault);
    EXPECT_THAT(run("IN", "#IN"), ::testing::Pair(ReceiveStatusType::crcError, "00"));
    // The damaged reply did not reach the holder, which still has its initial name.
    EXPECT_EQ(information.value()->productName(), "Not set");
}

TEST_F(WaitingFixture, SilentSensorGivesUpAfterThePollsAndRemovesTheEntry) {
    emulator::Fault fault;
    fault.silent = true;
    sensor.setFault("CW", fault);
    QElapsedTimer clock;
    clock.start();
    EXPECT_THAT(run("CWmeas_mode=1", "#CW"), ::testing::Pair(ReceiveStatusType::unreceived, ""));
    // The first poll follows the initial 10 ms and the ten polls have nine gaps between them,
    // about 100 ms in all; the bound leaves some slack below that.
    EXPECT_GE(clock.elapsed(), 90);  // 10 ms, then 10 polls 10 ms apart
    EXPECT_TRUE(handler->waitingFlags().empty());
    // The command went out exactly once, so giving up does not involve sending it again.
    EXPECT_EQ(sensor.linesWithHeader("CW").size(), 1u);
}

TEST_F(WaitingFixture, TimedWaitsNeverEndEarly) {
    // Several rounds, since a coarse timer fires early only now and then.
    using Clock = std::chrono::steady_clock;
    for (int round = 0; round < 6; ++round) {
        const auto start = Clock::now();
        QCoro::waitFor(SteadySleep::sleepFor(137ms));
        EXPECT_GE(Clock::now() - start, 137ms) << round;

        const auto waitStart = Clock::now();
        // A first wait of 121 ms, then two polls 43 ms apart: the second poll comes no earlier
        // than 121 + 43 = 164 ms. No command is sent, so nothing can answer #XX and end the wait
        // sooner.
        const ReplyTiming timing{std::chrono::milliseconds(121), std::chrono::milliseconds(43), 2};
        EXPECT_THAT(QCoro::waitFor(ReplyWaiter::waitForReply(*handler, *protocol, "#XX", timing)),
                    ::testing::Pair(ReceiveStatusType::unreceived, ""));
        EXPECT_GE(Clock::now() - waitStart, 164ms) << round;
    }
}

TEST_F(WaitingFixture, LateReplyUpdatesHolderButIsNotTakenForTheNextRequest) {
    emulator::Fault slow;
    // Longer than the wait for #CL lasts, so the first run gives up before the reply is sent.
    slow.delay = 800ms;
    slow.times = 1;
    sensor.setFault("CL", slow);
    EXPECT_THAT(run("CL", "#CL"), ::testing::Pair(ReceiveStatusType::unreceived, ""));
    EXPECT_TRUE(sensorParameters.parameter().definitions().empty());
    // Sleeps in the event loop rather than blocking the thread, so the socket can still deliver.
    // 900 ms from here is certainly past the 800 ms delay, which began earlier with the command.
    QCoro::waitFor([]() -> QCoro::Task<> { co_await QCoro::sleepFor(900ms); }());
    EXPECT_EQ(sensorParameters.parameter().definitions().size(), 3u);
    EXPECT_TRUE(handler->waitingFlags().empty());
}

TEST_F(WaitingFixture, UnsolicitedLineBeforeTheReplyDoesNotConfuseMatching) {
    emulator::Fault fault;
    // A valid reply to a command nobody sent arrives first. Matching goes by header, so it cannot
    // satisfy the wait for #PE.
    fault.unsolicitedBefore = {"#CR00:meas_mode=9"};
    fault.times = 1;
    sensor.setFault("PE", fault);
    EXPECT_THAT(run("PE", "#PE"), ::testing::Pair(ReceiveStatusType::received, "00"));
}
