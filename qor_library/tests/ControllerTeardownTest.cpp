// A sensor controller destroyed while a request waits for its reply: the
// request ends with a failed result, its callbacks stay silent, and nothing
// touches the destroyed controller afterwards (the late reply, the poll
// timers and the socket's signals arrive into a controller that is gone).
#include "ControllerTestFixture.h"

#include "VntLib/Data/Parameter/ParameterDetail.h"

using namespace qor;
using namespace qor::testing_support;

namespace {

// Runs one request to its end and records how it ended.
struct TeardownOutcome {
    bool finished = false;
    bool result = true;
    int callbacks = 0;
};

using TeardownRequest = std::function<QCoro::Task<bool>(SensorController&, TeardownOutcome&)>;

QCoro::Task<> controllerTeardownRun(SensorController& controller, TeardownRequest request, TeardownOutcome& outcome) {
    outcome.result = co_await request(controller, outcome);
    outcome.finished = true;
}

// True when the sequence gave at least one element and every element was true.
QCoro::Task<bool> controllerTeardownDrain(QCoro::AsyncGenerator<bool> generator) {
    bool any = false;
    bool all = true;
    auto it = co_await generator.begin();
    while (it != generator.end()) {
        any = true;
        all = all && *it;
        co_await ++it;
    }
    co_return any && all;
}

}  // namespace

struct ControllerTeardown : ControllerFixture {};

TEST_F(ControllerTeardown, DestroyedWhileAReplyIsPendingEndsTheRequestQuietly) {
    struct Case {
        const char* header;  // the header whose reply is held back
        TeardownRequest request;
    };
    const std::vector<Case> cases = {
        {"IN", [](SensorController& c, TeardownOutcome&) { return c.loadInformation(); }},
        {"CW",
         [](SensorController& c, TeardownOutcome& o) {
             return c.writeParameter(ParameterDetail{"x", "1"}, [&o](const std::string&) { ++o.callbacks; });
         }},
        {"SM", [](SensorController& c, TeardownOutcome&) { return c.simulation(3, std::nullopt, false); }},
        {"ZR",
         [](SensorController& c, TeardownOutcome& o) {
             return c.readReferenceParameter("tolerance", [&o](const std::string&) { ++o.callbacks; });
         }},
        {"AR",
         [](SensorController& c, TeardownOutcome& o) {
             auto sink = [&o](const ARResult&) { ++o.callbacks; };
             return controllerTeardownDrain(c.readAreas(sink));
         }},
        {"YR",
         [](SensorController& c, TeardownOutcome& o) {
             auto result = [&o](int, bool) { ++o.callbacks; };
             auto timeout = [&o] { ++o.callbacks; };
             return controllerTeardownDrain(c.readReferenceAreas({0}, result, timeout));
         }},
        {"YR",
         [](SensorController& c, TeardownOutcome& o) {
             return c.readSingleReferenceArea(0, [&o](const std::string&) { ++o.callbacks; });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        if (!controller) {
            ASSERT_NO_FATAL_FAILURE(connectController());
        }
        emulator::Fault late;
        late.delay = 150ms;
        sensor.setFault(c.header, late);
        sensor.setFault(std::string("c") + c.header, late);
        sensor.clearReceivedLines();

        TeardownOutcome outcome;
        auto run = controllerTeardownRun(*controller, c.request, outcome);
        ASSERT_TRUE(waitUntil([&] { return !sensor.receivedLines().empty(); }));
        controller.reset();
        // Long enough for the late reply, every poll and every retry's wait.
        ASSERT_TRUE(waitUntil([&] { return outcome.finished; }, 10000));
        settle(300);
        EXPECT_FALSE(outcome.result);
        EXPECT_EQ(outcome.callbacks, 0);
        sensor.clearFaults();
    }
}
