// Response dispatch by header, the waiting list, status codes and poll timing.
#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "VntLib/Protocol/ComStatus.h"
#include "VntLib/Protocol/CommType.h"
#include "VntLib/Protocol/ResponseDispatcher.h"
#include "VntLib/Protocol/VntProtocol.h"
#include "VntLib/Protocol/WaitingList.h"

using namespace qor;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

// Sending succeeds and discards the line. Replies are injected through the receive method
// inherited from the base, as if the link had delivered them.
class FakeConnector : public IConnector {
public:
    using IConnector::IConnector;
    bool send(const std::string&) override { return true; }
};

// The checksum covers the text alone; the line feed is added after it and is not part of the sum.
std::string framed(const std::string& text) { return text + VntProtocol::calculateCRC(text) + "\n"; }

// Member order matters: the notifier is built before the connectors, these before the protocol,
// and the dispatcher last. Destruction runs in reverse, so the error list outlives the dispatcher
// whose callback writes to it.
struct DispatchFixture : ::testing::Test {
    ConnectingNotifier flag;
    FakeConnector tcp{flag};
    FakeConnector ble{flag};
    VntProtocol protocol{tcp, ble};
    std::vector<ResponseMessage> errors;
    ResponseDispatcher dispatcher{protocol, [this](const ResponseMessage& m) { errors.push_back(m); }};
};

}  // namespace

TEST_F(DispatchFixture, RepliesReachTheHandlerOfTheirHeaderOnly) {
    std::vector<std::string> seen;
    dispatcher.registerHandler("#IN", [&](const ResponseMessage& m) { seen.push_back("IN " + m.data); });
    dispatcher.registerHandler("#sIN", [&](const ResponseMessage& m) { seen.push_back("sIN " + m.data); });
    // One delivery carries three lines. In "#sIN00:a" the header is "#sIN", the status "00" and
    // the data "a". The "#XX" reply has a valid checksum but no handler, so it vanishes without
    // counting as an error.
    tcp.receive(framed("#sIN00:a") + framed("#XX00:dropped") + framed("#IN01:b"));
    EXPECT_THAT(seen, ElementsAre("sIN a", "IN b"));
    EXPECT_TRUE(errors.empty());
}

TEST_F(DispatchFixture, DuplicateHeaderIsRefusedAndTheFirstHandlerStays) {
    int first = 0;
    dispatcher.registerHandler("#CR", [&](const ResponseMessage&) { ++first; });
    try {
        dispatcher.registerHandler("#CR", [](const ResponseMessage&) {});
        // Reached only if the second registration did not throw; FAIL then records the failure and
        // leaves the test.
        FAIL() << "no error raised";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "ヘッダが重複");
    }
    EXPECT_THAT(dispatcher.headers(), ElementsAre("#CR"));
    tcp.receive(framed("#CR00:x=1"));
    EXPECT_EQ(first, 1);
}

TEST_F(DispatchFixture, FailedLinesGoToTheErrorCallback) {
    dispatcher.registerHandler("#IN", [](const ResponseMessage&) { FAIL() << "bad line handled"; });
    // The first line ends in "0000", which is taken as its checksum and does not match, yet its
    // header is still cut out for the error. The second has five characters and no hash, so it has
    // no usable format.
    tcp.receive("#IN00:abc0000\nshort\n");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].errorType, ProtocolErrorType::sumCheckError);
    EXPECT_EQ(errors[0].header, "#IN");
    EXPECT_EQ(errors[1].errorType, ProtocolErrorType::formatError);
}

TEST(WaitingListTest, SameHeaderIsAnsweredInSendOrder) {
    WaitingList list;
    list.setWaitingHeader("#CR");
    list.setWaitingHeader("#CR");
    // Polling an unanswered entry leaves it in place: both replies below still find an entry to
    // mark.
    EXPECT_THAT(list.checkReceived("#CR"), ::testing::Pair(ReceiveStatusType::unreceived, ""));
    list.setReceivedFlag("#CR", "00");
    // The second reply goes to the next unanswered entry instead of overwriting the first, so "00"
    // and "12" are collected in the order the requests were made. Collecting an answer removes its
    // entry.
    list.setReceivedFlag("#CR", "12");
    EXPECT_THAT(list.checkReceived("#CR"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_THAT(list.checkReceived("#CR"), ::testing::Pair(ReceiveStatusType::received, "12"));
    // With nothing left to wait for, the poll gives the same result as for a pending request;
    // callers cannot tell the two apart from this value.
    EXPECT_THAT(list.checkReceived("#CR"), ::testing::Pair(ReceiveStatusType::unreceived, ""));
    EXPECT_TRUE(list.flags().empty());
}

TEST(WaitingListTest, PollLooksOnlyAtTheFirstEntryOfItsHeader) {
    WaitingList list;
    list.setWaitingHeader("#CR");
    list.setWaitingHeader("#CW");
    list.setWaitingHeader("#CR");
    list.setReceivedFlag("#CW", "00");
    // The reply to "#CW" must not satisfy a poll for "#CR", even though it sits between two
    // waiting entries of that header.
    EXPECT_THAT(list.checkReceived("#CR"), ::testing::Pair(ReceiveStatusType::unreceived, ""));
    EXPECT_THAT(list.checkReceived("#CW"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_EQ(list.flags().size(), 2u);
}

TEST(WaitingListTest, LateOrUnrequestedReplyMarksNothing) {
    WaitingList list;
    // A reply without a waiting entry is not stored, so a later request with the same header
    // cannot pick up a stale answer.
    list.setReceivedFlag("#IN", "00");
    EXPECT_TRUE(list.flags().empty());
    list.setWaitingHeader("#IN");
    list.removeWaitingHeader("#IN");  // the request gave up
    list.setReceivedFlag("#IN", "00");
    EXPECT_TRUE(list.flags().empty());
}

TEST(WaitingListTest, ChecksumErrorIsSeenByThePoll) {
    WaitingList list;
    list.setWaitingHeader("#IN");
    // The third argument is the state the poll will report. The status text is kept along with it,
    // so the caller gets "00" even for a line with a bad checksum.
    list.setReceivedFlag("#IN", "00", ReceiveStatusType::crcError);
    EXPECT_THAT(list.checkReceived("#IN"), ::testing::Pair(ReceiveStatusType::crcError, "00"));
}

TEST(WaitingListTest, ClearAndRemoveDropEntries) {
    WaitingList list;
    list.setWaitingHeader("#GT");
    list.setWaitingHeader("#ST");
    // Removing a header that is not waiting must leave the other entries alone.
    list.removeWaitingHeader("#XX");
    EXPECT_EQ(list.flags().size(), 2u);
    list.clearWaitingHeader();
    EXPECT_TRUE(list.flags().empty());
}

TEST(ComStatusTest, MatchFollowsTheCodeTable) {
    EXPECT_EQ(matchComStatus("00"), ComStatus::success);
    EXPECT_EQ(matchComStatus("11"), ComStatus::unknown);
    EXPECT_EQ(matchComStatus("12"), ComStatus::invalidParameter);
    EXPECT_EQ(matchComStatus("25"), ComStatus::generatingReference);
    EXPECT_EQ(matchComStatus("26"), ComStatus::failedReferenceGeneration);
    EXPECT_EQ(matchComStatus("31"), ComStatus::authenticationFailed);
    EXPECT_EQ(matchComStatus("33"), ComStatus::unauthenticated);
    // The empty code stands for a timeout in both directions, so an empty status is a known
    // result, while "01" and "0" match nothing.
    EXPECT_EQ(matchComStatus(""), ComStatus::timeout);
    EXPECT_EQ(matchComStatus("01"), std::nullopt);
    EXPECT_EQ(matchComStatus("0"), std::nullopt);
    // These statuses have no code in the table. That differs from timeout, whose code exists but
    // is empty.
    EXPECT_EQ(comStatusCode(ComStatus::failure), std::nullopt);
    EXPECT_EQ(comStatusCode(ComStatus::cancel), std::nullopt);
    EXPECT_EQ(comStatusCode(ComStatus::timeout), "");
}

TEST(CommTypeTest, PollTimingByLinkAndHeader) {
    struct Case {
        CommType type;
        const char* header;
        std::chrono::milliseconds wait, interval;
        int count;
    };
    // Interval times count gives the polling span: 10 ms x 1000 is 10 s on Bluetooth for both
    // headers tried, while Ethernet gives 50 ms x 100 = 5 s for "#AW", 50 ms x 20 = 1 s for "#AC"
    // and 10 ms x 10 = 100 ms for "#CR". The "#c" forms listed here share the timing of their
    // row's group.
    const Case cases[] = {
        {CommType::bluetooth, "#AW", 10ms, 10ms, 1000}, {CommType::bluetooth, "#IN", 10ms, 10ms, 1000},
        {CommType::ethernet, "#AW", 100ms, 50ms, 100},  {CommType::ethernet, "#cAW", 100ms, 50ms, 100},
        {CommType::ethernet, "#YW", 100ms, 50ms, 100},  {CommType::ethernet, "#YR", 100ms, 50ms, 100},
        {CommType::ethernet, "#AC", 100ms, 50ms, 20},   {CommType::ethernet, "#AF", 100ms, 50ms, 20},
        {CommType::ethernet, "#cAF", 100ms, 50ms, 20},  {CommType::ethernet, "#CR", 10ms, 10ms, 10},
        {CommType::ethernet, "#cAR", 10ms, 10ms, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header);
        EXPECT_EQ(waitTime(c.type, c.header), c.wait);
        EXPECT_EQ(checkInterval(c.type, c.header), c.interval);
        EXPECT_EQ(maxCheckCount(c.type, c.header), c.count);
    }
}
