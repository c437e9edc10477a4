// A request over Bluetooth whose write fails: the error reaches the error
// listeners and the request ends at once as not sent, without waiting for a
// reply or sending again.
#include <gmock/gmock.h>

#include <QCoroTask>

#include "support/BleFakeCentral.h"
#include "support/BleFakeClock.h"
#include "VntLib/Controller/SensorController.h"

using namespace qor;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

TEST(BluetoothWriteFailure, FailedWriteEndsTheRequestAsNotSent) {
    BleFakeClock unused;  // packets take no time, so the central never waits on it
    auto owned = std::make_unique<BleFakeCentral>(unused);
    BleFakeCentral* central = owned.get();
    SensorController::Options options;
    options.bleClient = std::move(owned);
    options.bleKeySource = [] { return std::optional<BluetoothPasswordKey>(); };
    SensorController controller(std::move(options));
    ASSERT_TRUE(QCoro::waitFor(controller.connect("C0:FF:EE:00:00:01", CommType::bluetooth)));

    std::vector<std::string> errors;
    auto sub = controller.bleConnector().errorListeners.listen(
        [&errors](const ConnectorError& e) { errors.push_back(e.message); });
    central->failingPacket = static_cast<int>(central->packets.size());
    std::vector<std::string> statuses;
    ::testing::internal::CaptureStdout();
    const bool ok = QCoro::waitFor(
        controller.loadParameterList([&statuses](const std::string& s) { statuses.push_back(s); }));
    const std::string output = ::testing::internal::GetCapturedStdout();

    EXPECT_FALSE(ok);
    EXPECT_THAT(statuses, ElementsAre(""));
    EXPECT_THAT(output, HasSubstr("send error\n"));
    // One write was tried and failed, not three attempts.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_TRUE(controller.responseHandler().waitingFlags().empty());
    QCoro::waitFor(controller.disconnect());
}
