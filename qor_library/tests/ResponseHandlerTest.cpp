// What each reply does to the sensor data holders and to the waiting list.
#include <gmock/gmock.h>

#include "VntLib/Protocol/ResponseHandler.h"
#include "VntLib/Protocol/VntProtocol.h"

using namespace qor;
using ::testing::ElementsAre;

namespace {

// Feeds reply lines into the receiving end of a fake link and checks what they leave behind. A
// line enters through receive() of the tcp connector, passes VntProtocol, and reaches
// ResponseHandler, which updates the notifier for that kind of reply and marks a matching entry in
// the waiting list. The tests add entries with setWaitingHeader and read the marks with
// checkReceived, as a caller polling for a reply would. Results are checked straight after each
// reply, so the whole path has to run synchronously inside receive().
class ResponseHandlerFakeConnector : public IConnector {
public:
    using IConnector::IConnector;
    bool send(const std::string&) override { return true; }
};

// The checksum covers the text alone, without the newline that ends the line.
std::string responseHandlerFramed(const std::string& text) { return text + VntProtocol::calculateCRC(text) + "\n"; }

// The order of the members matters: protocol is built on both connectors, and handler on protocol
// and all the notifiers, so handler comes last and is destroyed first.
struct HandlerFixture : ::testing::Test {
    ConnectingNotifier flag;
    ResponseHandlerFakeConnector tcp{flag};
    ResponseHandlerFakeConnector ble{flag};
    VntProtocol protocol{tcp, ble};
    SensorStateNotifier state;
    SensorInformationNotifier information;
    MeasurementDataNotifier measurement;
    ReferenceParameterNotifier referenceParameters;
    RegionParameterNotifier regionParameters;
    SensorParameterNotifier sensorParameters;
    ResponseHandler handler{protocol,           state, information, measurement, referenceParameters,
                            regionParameters, sensorParameters};

    // Replies arrive on tcp only; ble is there because VntProtocol is built on two connectors.
    void reply(const std::string& text) { tcp.receive(responseHandlerFramed(text)); }
};

}  // namespace

// ElementsAre compares positions as well as contents, so a newly registered header has to be added
// here at the same place as in the table.
TEST_F(HandlerFixture, AllHeadersAreRegisteredInTableOrder) {
    EXPECT_THAT(handler.dispatcher().headers(),
                ElementsAre("#IN", "#sIN", "#GT", "#GR", "#cGT", "#cGR", "#ST", "#AR", "#AW", "#cAR", "#cAW", "#YR",
                            "#YS", "#YW", "#ZL", "#ZR", "#ZW", "#AC", "#AF", "#cAF", "#CL", "#CR", "#CW", "#PD", "#PE",
                            "#RB", "#SM", "#cHL", "#cHR", "#cHW", "#PS", "#PA"));
}

TEST_F(HandlerFixture, InformationReplyReplacesInformationAndSetsState) {
    int told = 0;
    auto s = information.listen([&] { ++told; });
    handler.setWaitingHeader("#IN");
    // One reply feeds two holders: the information as a whole, and the state notifier from the
    // current_state text.
    reply("#IN00:range_resolution,1=2:current_state,5=no-protection mode");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(information.value()->rangeResolution(), 2);
    EXPECT_EQ(state.value(), SensorState::noProtectionMode);
    EXPECT_THAT(handler.checkReceived("#IN"), ::testing::Pair(ReceiveStatusType::received, "00"));
}

TEST_F(HandlerFixture, FailedInformationReplyRepublishesAndMarks) {
    reply("#IN00:range_resolution,1=2");
    const auto before = information.value();
    int told = 0;
    auto s = information.listen([&] { ++told; });
    handler.setWaitingHeader("#IN");
    // The reply carries a status but no data. The holder still publishes a new object with the old
    // contents, so listeners are told once although the resolution stays 2.
    reply("#IN11");
    EXPECT_EQ(told, 1);
    EXPECT_NE(information.value(), before);
    EXPECT_EQ(information.value()->rangeResolution(), 2);
    EXPECT_THAT(handler.checkReceived("#IN"), ::testing::Pair(ReceiveStatusType::received, "11"));
}

TEST_F(HandlerFixture, ChecksumFailedInformationLeavesHolderAndPollSeesCrcError) {
    reply("#IN00:range_resolution,1=2");
    const auto before = information.value();
    handler.setWaitingHeader("#IN");
    // Passed in raw instead of through reply(), so the end of the line is no valid checksum. The
    // waiting entry still gets the status 00, but paired with crcError, and the value 30000 never
    // reaches the holder.
    tcp.receive("#IN00:range_resolution,1=30000\n");
    EXPECT_EQ(information.value(), before);
    EXPECT_THAT(handler.checkReceived("#IN"), ::testing::Pair(ReceiveStatusType::crcError, "00"));
}

TEST_F(HandlerFixture, StatusReplyMergesKnownKeysSilently) {
    reply("#IN00:current_state,5=protection mode:uptime,2=10");
    int told = 0;
    auto s = information.listen([&] { ++told; });
    // Only keys already known from the #IN reply are merged: uptime changes, newkey is not added,
    // and the lookup below falls back to its default of -1. Listeners of the information hear
    // nothing, yet the state notifier does follow current_state.
    reply("#sIN00:current_state,5=error:uptime,2=20:newkey,1=5");
    EXPECT_EQ(told, 0);
    // The text 20 is read as hexadecimal, so the uptime is 32 in decimal.
    EXPECT_EQ(information.value()->uptime(), 0x20);
    EXPECT_EQ(information.value()->_getValue("newkey", -1), -1);
    EXPECT_EQ(state.value(), SensorState::error);
}

TEST_F(HandlerFixture, ScanWithErrorStatusStillReplacesTheLatestScanAndUsesResolution) {
    reply("#IN00:range_resolution,1=2");
    handler.setWaitingHeader("#GT");
    // The last field holds one distance and one intensity of four hexadecimal digits each: 03E8 is
    // 1000, times the resolution of 2 gives 2000, and 0005 gives 5. The resolution comes from the
    // #IN reply above, so that one must arrive first.
    reply("#GT01:000000000010:010003:03E80005");
    EXPECT_EQ(measurement.value().type, MeasurementType::distanceIntensity);
    EXPECT_THAT(std::vector<int>(measurement.range().begin(), measurement.range().end()), ElementsAre(2000));
    EXPECT_THAT(std::vector<int>(measurement.intensity().begin(), measurement.intensity().end()), ElementsAre(5));
    EXPECT_THAT(handler.checkReceived("#GT"), ::testing::Pair(ReceiveStatusType::received, "01"));
    // The second field is one character longer than in the #GT reply; the additional 2 after 01
    // comes out as the layer id.
    reply("#cGR00:000000000011:0120003:0001");
    EXPECT_EQ(measurement.value().type, MeasurementType::distance);
    EXPECT_EQ(measurement.layerId(), 2);
}

TEST_F(HandlerFixture, LateReplyUpdatesHoldersButMarksNothing) {
    handler.setWaitingHeader("#CL");
    handler.removeWaitingHeader("#CL");  // gave up
    // With its entry removed, the reply finds nothing to mark, so it cannot be mistaken for the
    // answer to a later request. The holder takes the list all the same.
    reply("#CL00:meas_mode,102U");
    EXPECT_TRUE(handler.waitingFlags().empty());
    EXPECT_THAT(sensorParameters.parameter().definitions(),
                ElementsAre(ParameterDefinition{"meas_mode", ParameterType::unsignedDecimal, 2, AccessType::user}));
}

TEST_F(HandlerFixture, ParameterListsGoToTheirOwnHolders) {
    reply("#ZL00:ref_margin,104U");
    reply("#CL00:meas_mode,102U");
    reply("#cHL00:on_delay,104U");
    // Stops the test here if the list is empty, since the next line indexes its first element.
    ASSERT_EQ(referenceParameters.parameter().definitions().size(), 1u);
    EXPECT_EQ(referenceParameters.parameter().definitions()[0].name, "ref_margin");
    ASSERT_EQ(sensorParameters.parameter().definitions().size(), 1u);
    EXPECT_EQ(sensorParameters.parameter().definitions()[0].name, "meas_mode");
    EXPECT_TRUE(regionParameters.definitions().contains("on_delay"));
    reply("#CL12:other,102U");  // an error status leaves the holder alone
    EXPECT_EQ(sensorParameters.parameter().definitions()[0].name, "meas_mode");
}

TEST_F(HandlerFixture, TwoParameterReadsInARowAreAnsweredInOrder) {
    reply("#CL00:meas_mode,102U:response_time,104U");
    // The same header may wait twice. Replies mark the entries oldest first, and each
    // checkReceived below uses up the entry it reports, so the statuses come back in the order 00,
    // 12.
    handler.setWaitingHeader("#CR");
    handler.setWaitingHeader("#CR");
    reply("#CR00:meas_mode=3");
    reply("#CR12");
    EXPECT_THAT(handler.checkReceived("#CR"), ::testing::Pair(ReceiveStatusType::received, "00"));
    EXPECT_THAT(handler.checkReceived("#CR"), ::testing::Pair(ReceiveStatusType::received, "12"));
    EXPECT_THAT(sensorParameters.parameter().details(), ElementsAre(ParameterDetail{"meas_mode", "3"}));
}

TEST_F(HandlerFixture, ReferenceParameterValues) {
    reply("#ZL00:ref_margin,104U:ref_min,104U");
    // The piece without an equals sign is skipped, and the pairs on either side of it are still
    // read.
    reply("#ZR00:ref_margin=100,junk,ref_min=50");
    EXPECT_THAT(referenceParameters.parameter().details(),
                ElementsAre(ParameterDetail{"ref_margin", "100"}, ParameterDetail{"ref_min", "50"}));
}

TEST_F(HandlerFixture, AreaFailureFlagsAndAreaTexts) {
    handler.setWaitingHeader("#AF");
    // Each character stands for the region at its position, and 1 means failed: 0010 turns into
    // ok, ok, failed, ok.
    reply("#AF00:0010");
    EXPECT_THAT(handler.regionOkFlags, ElementsAre(true, true, false, true));
    EXPECT_THAT(handler.checkReceived("#AF"), ::testing::Pair(ReceiveStatusType::received, "00"));
    // An error status leaves the flags as they were; taking its data would have cut the list to
    // one flag.
    reply("#AF12:1");
    EXPECT_EQ(handler.regionOkFlags.size(), 4u);
    handler.setWaitingHeader("#AR");
    reply("#AR00:first");
    handler.setWaitingHeader("#cAR");
    // Both headers append to the same list, and unlike the flags above, the text is kept even with
    // an error status.
    reply("#cAR12:second");
    EXPECT_THAT(handler.areaReadTexts, ElementsAre("first", "second"));
}

TEST_F(HandlerFixture, AreaTextsKeepOnlyWhatAWaitingReadCanUse) {
    // Replies nobody asked for are not kept, however many and however long.
    const std::string big(100000, '0');
    for (int i = 0; i < 50; ++i) reply("#AR00:" + big);
    EXPECT_TRUE(handler.areaReadTexts.empty());
    // A second reply to one request is not kept either.
    handler.setWaitingHeader("#AR");
    reply("#AR00:asked");
    reply("#AR00:again");
    EXPECT_THAT(handler.areaReadTexts, ElementsAre("asked"));
    // Never more than one layer's regions, even with many requests waiting.
    handler.areaReadTexts.clear();
    for (int i = 0; i < 40; ++i) handler.setWaitingHeader("#cAR");
    // Each of the 40 entries would allow one text, so it is the cap alone that stops the list. The
    // check holds only while kMaxAreaReadTexts is at most 40.
    for (int i = 0; i < 40; ++i) reply("#cAR00:r");
    EXPECT_EQ(handler.areaReadTexts.size(), ResponseHandler::kMaxAreaReadTexts);
}

TEST_F(HandlerFixture, ReferenceLayerReplyKeepsTheLastGoodLayer) {
    reply("#YR00:1P0064003200C8");
    ASSERT_TRUE(handler.referenceLayerRecord.has_value());
    EXPECT_EQ(handler.referenceLayerRecord->id(), 1);
    // One character shorter than the layer before, so it does not parse, and the record with id 1
    // stays in place instead of being emptied or half replaced.
    reply("#YR00:2P0064003200C");
    EXPECT_EQ(handler.referenceLayerRecord->id(), 1);
}

TEST_F(HandlerFixture, RegionParameterValuesGoToTheirPosition) {
    // Makes room for first indexes 0 to 3 and second indexes 0 to 2; the reply below fills an
    // existing place.
    regionParameters.initializeData(4, 3);
    reply("#cHL00:on_delay,104U:off_delay,104U");
    handler.setWaitingHeader("#cHR");
    // The first two characters give the first index and the third gives the second, so 031 lands
    // in areaData()[3][1].
    reply("#cHR00:031,on_delay=5,off_delay=7");
    EXPECT_EQ(regionParameters.areaData()[3][1].parameters.find("on_delay")->value, "5");
    EXPECT_EQ(regionParameters.areaData()[3][1].parameters.find("off_delay")->value, "7");
    EXPECT_THAT(handler.checkReceived("#cHR"), ::testing::Pair(ReceiveStatusType::received, "00"));
}

TEST_F(HandlerFixture, MalformedRegionParameterReplyIsDroppedWithoutMark) {
    regionParameters.initializeData(4, 3);
    reply("#cHL00:on_delay,104U");
    // A position that is too short, and two with a character that is not a digit.
    for (const char* data : {"03", "x31,on_delay=5", "0x1,on_delay=5"}) {
        handler.setWaitingHeader("#cHR");
        reply(std::string("#cHR00:") + data);
        EXPECT_THAT(handler.checkReceived("#cHR"), ::testing::Pair(ReceiveStatusType::unreceived, "")) << data;
        // The entry is still waiting because nothing marked it; clearing it gives the next round
        // an empty list.
        handler.clearWaitingHeader();
    }
}

TEST_F(HandlerFixture, RegionParameterForAPositionOutsideTheDataIsDropped) {
    regionParameters.initializeData(2, 1);
    reply("#cHL00:on_delay,104U");
    handler.setWaitingHeader("#cHR");
    // Well formed, but 31 and 9 lie outside the 2 by 1 data. Unlike a malformed reply, this one
    // marks its entry as received; only the values are dropped.
    reply("#cHR00:319,on_delay=5");
    EXPECT_THAT(handler.checkReceived("#cHR"), ::testing::Pair(ReceiveStatusType::received, "00"));
}

TEST_F(HandlerFixture, UnknownHeaderIsDroppedAndFormatErrorsMarkNothing) {
    handler.setWaitingHeader("#IN");
    // This line has a valid checksum but a header not in the table, while the next one is no reply
    // at all. Neither may touch the entry waiting for #IN.
    reply("#QQ00:x");
    tcp.receive("garbage\n");
    EXPECT_THAT(handler.checkReceived("#IN"), ::testing::Pair(ReceiveStatusType::unreceived, ""));
}
