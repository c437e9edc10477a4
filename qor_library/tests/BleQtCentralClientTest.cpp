// The Qt Bluetooth client on a machine without a Bluetooth adapter: every
// operation reports that there is no Bluetooth LE, quickly and without a crash,
// and the connector built on it refuses to connect with its adapter text.
#include <gmock/gmock.h>

#include <QCoroTask>
#include <QElapsedTimer>

#include "VntLib/Connection/BleConnector.h"
#include "VntLib/Connection/BleQtCentralClient.h"

using namespace qor;
using ::testing::HasSubstr;

namespace {

// GTEST_SKIP in SetUp also keeps the test body from running, so the expectations of failure below
// apply only where hasAdapter() is false.
struct QtClientWithoutAdapter : ::testing::Test {
    void SetUp() override {
        if (BleQtCentralClient::hasAdapter()) GTEST_SKIP() << "this machine has a Bluetooth adapter";
    }
};

TEST_F(QtClientWithoutAdapter, OperationsReportNoBluetooth) {
    BleQtCentralClient client;
    EXPECT_EQ(QCoro::waitFor(client.adapterState()), BleAdapterState::unsupported);

    // A set result is an error here and an empty one means success, so the ASSERT must pass before
    // the message is read through it.
    const auto connectError = QCoro::waitFor(client.connect("C0:FF:EE:00:00:01"));
    ASSERT_TRUE(connectError);
    EXPECT_EQ(connectError->message, BleQtCentralClient::kNoBluetoothMessage);
    EXPECT_FALSE(QCoro::waitFor(client.isConnected("C0:FF:EE:00:00:01")));
    // value_or(false) accepts both "not paired" and no answer at all; only a definite "paired"
    // fails.
    EXPECT_FALSE(QCoro::waitFor(client.isPaired("C0:FF:EE:00:00:01")).value_or(false));

    const auto scanError = client.startScan(BleWrapper::kServiceId);
    ASSERT_TRUE(scanError);
    EXPECT_EQ(scanError->message, BleQtCentralClient::kNoBluetoothMessage);
    // Stopping must be harmless even though the scan above never started.
    client.stopScan();

    EXPECT_TRUE(QCoro::waitFor(client.writeWithoutResponse("C0:FF:EE:00:00:01", BleWrapper::kServiceId,
                                                           BleWrapper::kWriteCharacteristicId, "#IN")));
    // The result is empty, so ending a link that was never made does not count as an error, unlike
    // the write above.
    EXPECT_FALSE(QCoro::waitFor(client.disconnect("C0:FF:EE:00:00:01")));
}

TEST_F(QtClientWithoutAdapter, ConnectorRefusesWithTheAdapterText) {
    ConnectingNotifier flag;
    BleConnector connector(flag);
    EXPECT_FALSE(QCoro::waitFor(connector.isSupportBluetooth()));
    EXPECT_FALSE(QCoro::waitFor(connector.isBluetoothOn()));

    connector.setDeviceId("C0:FF:EE:00:00:01");
    QElapsedTimer clock;
    clock.start();
    EXPECT_FALSE(QCoro::waitFor(connector.connect()));
    // The refusal must come within 5000 ms, so it cannot sit through a long connection timeout.
    EXPECT_LT(clock.elapsed(), 5000);
    ASSERT_TRUE(connector.connectError());
    EXPECT_EQ(connector.connectError()->message, "Bluetooth is turned off or unavailable for this device.");
    // A refused attempt leaves the shared flag false, and send then reports failure instead of
    // queueing the text.
    EXPECT_FALSE(flag.value());
    EXPECT_FALSE(connector.send("#IN\n"));
}

}  // namespace
