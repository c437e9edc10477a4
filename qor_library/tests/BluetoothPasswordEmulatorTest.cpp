// The password step end to end over the loopback link: the emulator decrypts
// the request with its own cipher code and the same test key, and answers
// gated commands with "33" until the step succeeds.
#include <gmock/gmock.h>

#include <memory>
#include <string>

#include <QCoroTask>

#include "EmulatorAes128.h"
#include "EmulatorBluetoothAuth.h"
#include "SensorEmulator.h"
#include "VntLib/Connection/TcpConnector.h"
#include "VntLib/Controller/BluetoothPasswordCipher.h"
#include "VntLib/Controller/BluetoothPasswordStep.h"
#include "VntLib/Controller/ReplyWaiter.h"
#include "VntLib/Protocol/ResponseHandler.h"
#include "VntLib/Protocol/VntProtocol.h"

using namespace qor;
using ::testing::ElementsAre;

namespace {

// These are the same sixteen bytes as the hex text of kTestKey below. The emulator decrypts with
// one and the step encrypts with the other, so change both together.
constexpr emulator::EmulatorAes128::Block kTestKeyBytes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
const BluetoothPasswordKey kTestKey = *BluetoothPasswordKey::parse("009e604a6e419cd6a010ed980eea3d8a");

// Fills the second connector place of VntProtocol. It refuses each send, so a command that went
// there instead of to the TCP link would fail at once.
class IdleConnector : public IConnector {
public:
    using IConnector::IConnector;
    bool send(const std::string&) override { return false; }
};

// Checks the emulator's cipher first against a known answer and then against the program's own
// cipher, so that the two cannot agree on the same mistake.
TEST(EmulatorAes128, MatchesThePublishedCounterModeVectorAndTheProgramCipher) {
    // NIST SP 800-38A, F.5.1 (first two blocks).
    const emulator::EmulatorAes128 aes({0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09,
                                        0xcf, 0x4f, 0x3c});
    // The last byte is ff, so the step to the second block already needs a carry: the counter goes
    // from ...fdfeff to ...fdff00.
    emulator::EmulatorAes128::Block counter{0xf0, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7,
                                            0xf8, 0xf9, 0xfa, 0xfb, 0xfc, 0xfd, 0xfe, 0xff};
    const std::string plain("\x6b\xc1\xbe\xe2\x2e\x40\x9f\x96\xe9\x3d\x7e\x11\x73\x93\x17\x2a"
                            "\xae\x2d\x8a\x57\x1e\x03\xac\x9c\x9e\xb7\x6f\xac\x45\xaf\x8e\x51",
                            32);
    const std::string cipher = aes.ctr(plain, counter);
    EXPECT_EQ(BluetoothPasswordCipher::toHex(reinterpret_cast<const unsigned char*>(cipher.data()), cipher.size()),
              "874d6191b620e3261bef6864990db6ce9806f66b7970fdff8617187bb9fffdff");

    // Across the wrap of the whole counter block.
    BluetoothPasswordCipher::CounterBlock wrap{};
    wrap.fill(0xff);
    emulator::EmulatorAes128::Block emulatorWrap{};
    emulatorWrap.fill(0xff);
    // 40 bytes take blocks of 16, 16 and 8. Starting from all ff, the counter wraps to all zero
    // for the second block and is one for the third.
    const std::string text(40, 't');
    const std::string mine = emulator::EmulatorAes128(kTestKeyBytes).ctr(text, emulatorWrap);
    // A failed encryption turns into empty text, which cannot equal the 80 digits of the
    // emulator's result.
    EXPECT_EQ(BluetoothPasswordCipher::toHex(reinterpret_cast<const unsigned char*>(mine.data()), mine.size()),
              BluetoothPasswordCipher::encrypt(text, wrap, kTestKey).value_or(""));
}

// Runs a real connector, protocol and response handler against the emulator in one process.
// Requests leave through protocol, and the replies come back through handler, which fills the
// notifiers that stepSensor() reads.
struct PasswordOverTcp : ::testing::Test {
    void SetUp() override {
        // Port 0 lets the system pick a free port, so the connector below must ask sensor.port()
        // for the number, and only after this start.
        ASSERT_TRUE(sensor.start(0));
        // The uptime is given in hexadecimal. It comes back as the first twelve characters of the
        // encrypted plain text, 000000001A2B.
        sensor.model().setInformation("uptime", "2", "1A2B");
        connector = std::make_unique<TcpConnector>(flag, sensor.port());
        connector->setHostname(QStringLiteral("127.0.0.1"));
        protocol = std::make_unique<VntProtocol>(*connector, idle);
        handler = std::make_unique<ResponseHandler>(*protocol, state, information, measurement, referenceParameters,
                                                    regionParameters, sensorParameters);
        ASSERT_TRUE(QCoro::waitFor(connector->connect()));
        ASSERT_EQ(QCoro::waitFor(request("IN", "#IN", replyTiming(CommType::ethernet, "#IN"))), "00");
    }
    void TearDown() override { QCoro::waitFor(connector->disconnect()); }

    // One request with up to three attempts; the status text, "" without reply.
    QCoro::Task<std::string> request(std::string command, std::string header, ReplyTiming timing) {
        // Only a missing reply leads to another attempt. A send that fails ends the request at
        // once, and any status text, even a refusal such as "33", is returned as it is.
        for (int attempt = 0; attempt < 3; ++attempt) {
            if (!protocol->sendCommand(command)) co_return std::string();
            const auto [received, status] = co_await ReplyWaiter::waitForReply(*handler, *protocol, header, timing);
            if (received == ReceiveStatusType::received) co_return status;
        }
        co_return std::string();
    }

    BluetoothPasswordStep::Sensor stepSensor() {
        BluetoothPasswordStep::Sensor s;
        // The captured pointer lives in the lambda object, not in the coroutine, so the Sensor
        // must outlive the tasks it hands out. In authenticate() the temporary lasts until waitFor
        // returns.
        s.loadStatus = [this](BluetoothPasswordStep::StatusCallback callback) -> QCoro::Task<bool> {
            const std::string status = co_await request("sIN", "#sIN", replyTiming(CommType::ethernet, "#sIN"));
            callback(status);
            co_return status == "00";
        };
        // Dereferences the current value, so the information must be present by the time the step
        // calls this.
        s.information = [this] { return *information.value(); };
        s.sendAndReceive = [this](std::string command, ReplyTiming timing,
                                  BluetoothPasswordStep::StatusCallback callback) -> QCoro::Task<std::string> {
            const std::string status = co_await request(command, "#PA", timing);
            callback(status);
            co_return status;
        };
        return s;
    }

    bool authenticate(BluetoothPasswordStep& step, std::optional<std::string> password) {
        // Each run starts with an empty list, so the tests see the statuses of the latest run
        // only.
        statuses.clear();
        return QCoro::waitFor(step.authenticateBluetooth(stepSensor(), std::move(password),
                                                         [this](const std::string& s) { statuses.push_back(s); }));
    }

    // Members are destroyed in reverse order: handler goes before the notifiers and the protocol
    // it was given, and auth before sensor. Keep this order when adding members.
    emulator::SensorEmulator sensor;
    emulator::EmulatorBluetoothAuth auth{sensor, kTestKeyBytes, "sesame"};
    BluetoothPasswordStep step{[] { return std::optional<BluetoothPasswordKey>(kTestKey); }};
    std::vector<std::string> statuses;
    ConnectingNotifier flag;
    IdleConnector idle{flag};
    std::unique_ptr<TcpConnector> connector;
    std::unique_ptr<VntProtocol> protocol;
    SensorStateNotifier state;
    SensorInformationNotifier information;
    MeasurementDataNotifier measurement;
    ReferenceParameterNotifier referenceParameters;
    RegionParameterNotifier regionParameters;
    SensorParameterNotifier sensorParameters;
    std::unique_ptr<ResponseHandler> handler;
};

TEST_F(PasswordOverTcp, SensorAcceptsTheRightPassword) {
    EXPECT_TRUE(authenticate(step, "sesame"));
    // The first "00" answers the status read and the second answers the password request.
    EXPECT_THAT(statuses, ElementsAre("00", "00"));
    EXPECT_TRUE(auth.authenticated());
    const auto lines = sensor.linesWithHeader("PA");
    ASSERT_EQ(lines.size(), 1u);
    // "#PA", 32 digits of counter block, 2 per plain-text byte ("000000001A2B" + "EMU00001" + "sesame"), checksum.
    EXPECT_EQ(lines[0].line.size(), 3u + 32u + 2u * (12u + 8u + 6u) + 4u);
}

TEST_F(PasswordOverTcp, SensorRejectsAWrongPasswordOrKey) {
    EXPECT_FALSE(authenticate(step, "sesame!"));
    // The status read still succeeds; only the password request is refused, with "31".
    EXPECT_THAT(statuses, ElementsAre("00", "31"));

    // Sixteen letters are a valid key but not the emulator's, so even the right password decrypts
    // to something else and is refused in the same way.
    BluetoothPasswordStep otherKey{[] { return BluetoothPasswordKey::parse("abcdefghijklmnop"); }};
    EXPECT_FALSE(authenticate(otherKey, "sesame"));
    EXPECT_THAT(statuses, ElementsAre("00", "31"));
    EXPECT_FALSE(auth.authenticated());
}

TEST_F(PasswordOverTcp, GatedCommandsAnswerUnauthenticatedUntilTheStepRunsAgain) {
    // Gating starts here and not in SetUp, so the tests above run without it.
    auth.requireAuthentication({"CR"});
    const ReplyTiming timing = replyTiming(CommType::ethernet, "#CR");
    EXPECT_EQ(QCoro::waitFor(request("CRmeas_mode", "#CR", timing)), "33");

    EXPECT_TRUE(authenticate(step, "sesame"));
    EXPECT_EQ(QCoro::waitFor(request("CRmeas_mode", "#CR", timing)), "00");

    // The sensor forgets the session; the stored password serves the next run.
    auth.reset();
    EXPECT_EQ(QCoro::waitFor(request("CRmeas_mode", "#CR", timing)), "33");
    // No password is passed, so success shows that the step kept "sesame" from the run before.
    EXPECT_TRUE(authenticate(step, std::nullopt));
    EXPECT_EQ(QCoro::waitFor(request("CRmeas_mode", "#CR", timing)), "00");
    // Two password requests in all: the refused CR commands do not count, and reset() does not
    // clear the count.
    EXPECT_EQ(auth.attempts(), 2);
}

}  // namespace
