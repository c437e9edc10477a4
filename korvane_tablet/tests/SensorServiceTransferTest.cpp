// The sensor service's transfers against the loopback emulator: per-item
// results, the commit and failure check of an area write, and transfers cut
// short by a silent sensor or a dropped link, which leave the holders as they
// were.
#include "support/ServiceFixture.h"

#include "VntLib/Data/Area/AreaRecord.h"

using namespace app;
using namespace app::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using qor::ComStatus;
using qor::FailedArea;

namespace {

struct ServiceTransfer : ServiceFixture {
    // The callback keeps only the pointer, so the vector has to outlive the returned task. The
    // callers here wait for the task in the same expression that passes the vector.
    QCoro::Task<ComStatus> read(std::vector<qor::ARResult>* results) {
        return service->readAreas([results](const qor::ARResult& r) { results->push_back(r); });
    }
};

TEST_F(ServiceTransfer, ReadAreasReadsEveryRegionAndFillsTheHolder) {
    std::vector<qor::ARResult> results;
    EXPECT_EQ(QCoro::waitFor(read(&results)), ComStatus::success);
    const auto sent = bodies("AR");
    // One request goes out per region: 31 areas of 3 regions make 93 bodies. A body is the
    // two-digit area number followed by the region index, so the list runs from "010" (area 1,
    // region 0) to "312" (area 31, region 2).
    ASSERT_EQ(sent.size(), 93u);
    EXPECT_EQ(sent.front(), "010");
    EXPECT_EQ(sent.back(), "312");
    // The callback runs once per area, not once per request, so 93 requests give 31 results.
    EXPECT_EQ(results.size(), 31u);
    const auto& areasRead = service->areaNotifier().value()->areas;
    ASSERT_EQ(areasRead.size(), 31u);
    EXPECT_EQ(areasRead.front().areaNumber, 1);
    EXPECT_EQ(areasRead.back().areaNumber, 31);
    ASSERT_EQ(answerer->progresses.size(), 1u);
    EXPECT_TRUE(answerer->progresses[0].line);
    EXPECT_EQ(answerer->progresses[0].title, "Reading area settings from the sensor...");
}

TEST_F(ServiceTransfer, NoAreasEmptiesTheHolderWithoutSending) {
    // The service sees the new limit only after the controller has loaded the information again,
    // hence the load before the read.
    sensor.model().setInformation("max_areas", "1", "0");
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    // The holder is given one area first. Without it, the check that the read empties the holder
    // would also pass if the read did nothing.
    service->areaNotifier().update({qor::AreaRecord::empty(1, 3, 1)});
    // Drops the lines of the information load, so that whatever is left in the list afterwards was
    // sent by the read or the write.
    sensor.clearReceivedLines();
    std::vector<qor::ARResult> results;
    EXPECT_EQ(QCoro::waitFor(read(&results)), ComStatus::success);
    EXPECT_TRUE(service->areaNotifier().value()->areas.empty());
    EXPECT_THAT(sensor.receivedLines(), IsEmpty());
    // With no areas, a write ends differently from a read: it reports cancel where the read
    // reports success. Neither one sends a line.
    auto written = QCoro::waitFor(service->writeAreas({1}, {qor::LayerRecord::empty(0, 3)}));
    EXPECT_EQ(written.status, ComStatus::cancel);
    EXPECT_THAT(sensor.receivedLines(), IsEmpty());
}

// A read cut short at area 5 keeps the area holder's object as it was.
TEST_F(ServiceTransfer, InterruptedReadLeavesTheAreasAsBefore) {
    const std::vector<std::pair<const char*, std::function<void()>>> cuts = {
        {"silent sensor", [this] {
             emulator::Fault silent;
             silent.silent = true;
             sensor.setFault("AR", silent);
         }},
        {"dropped link", [this] { sensor.closeClients(); }},
    };
    for (const auto& [name, cut] : cuts) {
        // The previous case may have left the service disconnected, and a read without a link
        // would never reach area 5, so the link is restored first.
        if (!service->isConnecting()) {
            ASSERT_TRUE(QCoro::waitFor(controller->connect("127.0.0.1", qor::CommType::ethernet)));
        }
        // The holder is filled after any reconnect, and with two areas only. The read delivers
        // four before it is cut, so a partly applied read would differ from what is held here.
        service->areaNotifier().update({qor::AreaRecord::empty(1, 3, 1), qor::AreaRecord::empty(2, 3, 1)});
        const auto before = service->areaNotifier().value();
        std::vector<int> reported;
        // The loop's `cut` is a structured binding, which a C++17 lambda cannot capture directly,
        // so it is copied into a capture of the same name.
        auto status = QCoro::waitFor(service->readAreas([&, cut = cut](const qor::ARResult& r) {
            reported.push_back(r.areaNumber);
            // The cut is made inside area 4's report, when areas 1 to 4 have been answered. The
            // next request then fails, and area 5 is not reported at all.
            if (r.areaNumber == 4) cut();
        }));
        EXPECT_EQ(status, ComStatus::timeout) << name;
        EXPECT_THAT(reported, ElementsAre(1, 2, 3, 4)) << name;
        EXPECT_EQ(service->areaNotifier().value(), before) << name;
        sensor.clearFaults();
    }
}

TEST(ServiceAreaMerge, ReadLayersReplaceTheirPlaceAndMissingOnesKeepOrComplete) {
    const auto info = [](const char* key, const char* value) {
        return qor::InformationRecord{key, qor::ParameterType::fromCode("1"), value};
    };
    // Sets the shape of the merged result: two layers per area, and three regions in a layer that
    // has to be made up.
    const qor::VntInformation information({info("max_areas", "4"), info("number_of_layers", "2"),
                                           info("max_regions", "3")});
    // Held before the read: area 1 with one layer of two regions (told apart by its length).
    const std::vector<qor::AreaRecord> current = {qor::AreaRecord(1, {qor::LayerRecord::empty(0, 2)})};
    std::map<int, std::vector<qor::LayerRecord>> read;
    // Area 2 arrives with layer 1 only, which leaves its layer 0 to be filled in. The entry with
    // id 5 has no place among two layers and must not lengthen the area.
    read[2] = {qor::LayerRecord::empty(1, 1), qor::LayerRecord::empty(5, 1)};  // id 5 is beyond the layers
    const auto merged = SensorServiceProvider::_replaceByReadData(current, read, information);
    // Area 1 comes from the held list, area 2 from the read, and area 3 from neither, yet it is
    // present with its full number of layers.
    ASSERT_EQ(merged.size(), 3u);
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(merged[static_cast<std::size_t>(n)].areaNumber, n + 1);
        ASSERT_EQ(merged[static_cast<std::size_t>(n)].length(), 2);
    }
    // The region count tells where a layer came from: 2 for the one held before, 1 for the one
    // read, and 3 (max_regions) for one filled in.
    EXPECT_EQ(merged[0][0].length(), 2);  // kept
    EXPECT_EQ(merged[0][1].length(), 3);  // completed
    EXPECT_EQ(merged[1][0].length(), 3);  // not delivered: empty
    EXPECT_EQ(merged[1][1].length(), 1);  // read
    // A filled-in layer carries the id of its position, here 1 for the second layer of area 3.
    EXPECT_EQ(merged[2][1].id(), 1);
}

struct ServiceAreaWrite : ServiceFixture {
    // Runs a write to its end and returns its result. Each number gets an empty layer 0 of three
    // regions, so {2, 3} writes two layers. When `reported` is given, it receives the set passed
    // to the failure callback; otherwise that set is dropped.
    qor::WriteAreaResultList write(std::vector<int> numbers, std::set<FailedArea>* reported = nullptr) {
        std::vector<qor::LayerRecord> layers(numbers.size(), qor::LayerRecord::empty(0, 3));
        return QCoro::waitFor(service->writeAreas(numbers, layers, [reported](const std::set<FailedArea>& failed) {
            if (reported) *reported = failed;
        }));
    }
};

TEST_F(ServiceAreaWrite, AcceptedWriteIsCommitted) {
    const auto result = write({2, 3});
    EXPECT_EQ(result.status, ComStatus::success);
    EXPECT_TRUE(result.isAllSuccess());
    // Two areas of three regions take six writes, followed by a single commit that covers both.
    // The failure query is sent only after a refused commit, so none is expected here.
    EXPECT_EQ(bodies("AW").size(), 6u);
    EXPECT_EQ(bodies("AC").size(), 1u);
    EXPECT_THAT(bodies("AF"), IsEmpty());
    EXPECT_EQ(answerer->progressTitles(), QStringList({"Writing area settings to the sensor..."}));
}

TEST_F(ServiceAreaWrite, RefusedRegionIsAFailureWithoutCommit) {
    // Refuses area 2, layer 0, region index 1. Region 0 is still accepted, which lets the checks
    // below tell a per-region result from a per-area one.
    areas->refusedRegions = {{2, 0, 1}};
    const auto result = write({2});
    EXPECT_EQ(result.status, ComStatus::failure);
    EXPECT_THAT(bodies("AC"), IsEmpty());
    ASSERT_EQ(result.length(), 1);
    EXPECT_TRUE(result[0].regionResponses[0].isSuccess);
    EXPECT_FALSE(result[0].regionResponses[1].isSuccess);
    EXPECT_FALSE(result.isAllSuccess());
}

TEST_F(ServiceAreaWrite, SensorWithoutCommitKeepsAnAcceptedWrite) {
    // Turns commit support off in the sensor's information. The load that follows makes the
    // service aware of it, and clearing the lines removes the traffic of that load.
    sensor.model().setInformation("supports_area_commit", "0", "0");
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    sensor.clearReceivedLines();
    const auto result = write({2});
    EXPECT_EQ(result.status, ComStatus::success);
    EXPECT_TRUE(result.isAllSuccess());
    EXPECT_THAT(bodies("AC"), IsEmpty());
}

TEST_F(ServiceAreaWrite, RefusedCommitIsAFailureNamingTheFailedLayers) {
    // The regions themselves are accepted and only the commit is refused, so what separates area 2
    // from area 3 is the answer to the failure query.
    areas->commitRefusal = "12";
    areas->failedAreas = {{3, 0}};
    std::set<FailedArea> reported;
    const auto result = write({2, 3}, &reported);
    EXPECT_EQ(result.status, ComStatus::failure);
    EXPECT_EQ(reported, (std::set<FailedArea>{{3, 0}}));
    ASSERT_EQ(result.length(), 2);
    EXPECT_TRUE(result[0].isSuccess());
    // Area 3 counts as failed although its region writes were accepted: the failure report
    // overrides them.
    EXPECT_FALSE(result[1].isSuccess());
    EXPECT_EQ(bodies("AF").size(), 1u);
}

TEST_F(ServiceAreaWrite, UnusableFailureReportMarksEveryWrittenLayerButKeepsTheLink) {
    areas->commitRefusal = "12";
    areas->failureDataOverride = "00000";  // not the sensor's 31 x 3 flags
    std::set<FailedArea> reported;
    const auto result = write({2, 3}, &reported);
    EXPECT_EQ(result.status, ComStatus::failure);
    // Without a readable report it is unknown which layer failed, so both written layers are
    // named, and no others of the sensor's 31 areas.
    EXPECT_EQ(reported, (std::set<FailedArea>{{2, 0}, {3, 0}}));
    EXPECT_FALSE(result[0].isSuccess());
    EXPECT_FALSE(result[1].isSuccess());
    // A malformed answer is still an answer, so it fails the write without being treated as a lost
    // link.
    EXPECT_TRUE(service->isConnecting());
}

TEST_F(ServiceAreaWrite, SilenceOrDropIsATimeout) {
    const std::vector<std::pair<const char*, std::function<void()>>> cases = {
        {"commit unanswered", [this] {
             emulator::Fault silent;
             silent.silent = true;
             sensor.setFault("AC", silent);
         }},
        {"failure query unanswered", [this] {
             // The failure query is sent only when the commit is refused, so the refusal is needed
             // to reach the silent command.
             areas->commitRefusal = "12";
             emulator::Fault silent;
             silent.silent = true;
             sensor.setFault("AF", silent);
         }},
        {"link dropped after the first region", [this] {
             emulator::Fault closing;
             // The first region write is answered and the link closes right after it, so the
             // remaining two of the three regions have no link to go over.
             closing.closeAfterReply = true;
             closing.times = 1;
             sensor.setFault("AW", closing);
         }},
    };
    for (const auto& [name, setUp] : cases) {
        if (!service->isConnecting()) {
            ASSERT_TRUE(QCoro::waitFor(controller->connect("127.0.0.1", qor::CommType::ethernet)));
        }
        setUp();
        EXPECT_EQ(write({2}).status, ComStatus::timeout) << name;
        sensor.clearFaults();
        // The refusal is set on `areas`, not among the sensor's faults, so clearing the faults
        // does not remove it and it has to be reset separately.
        areas->commitRefusal.reset();
    }
}

struct ServiceParameterTransfer : ServiceFixture {};

TEST_F(ServiceParameterTransfer, ParameterListStatusFollowsTheReply) {
    EXPECT_EQ(QCoro::waitFor(service->loadParameterList()), ComStatus::success);
    EXPECT_EQ(service->parameterNotifier().parameter().definitions().size(), 3u);
    emulator::Fault fault;
    fault.status = "12";
    sensor.setFault("ZL", fault);
    EXPECT_EQ(QCoro::waitFor(service->loadReferenceParameterList()), ComStatus::invalidParameter);
    // Starts from a blank fault, so that the status "12" of the step before does not stay in force
    // beside the silence.
    fault = {};
    fault.silent = true;
    sensor.setFault("ZL", fault);
    EXPECT_EQ(QCoro::waitFor(service->loadReferenceParameterList()), ComStatus::timeout);
    // The progress title appears for a refused and for an unanswered request as well, so the
    // reference title is listed twice.
    EXPECT_THAT(answerer->progressTitles(),
                ElementsAre("Loading a parameter list from the sensor...",
                            "Loading a reference parameter list from the sensor...",
                            "Loading a reference parameter list from the sensor..."));
    sensor.clearReceivedLines();
    // A single-layer sensor has no region parameters: nothing is sent.
    EXPECT_EQ(QCoro::waitFor(service->readRegionParameterList()), ComStatus::unknown);
    EXPECT_THAT(sensor.receivedLines(), IsEmpty());
}

TEST_F(ServiceParameterTransfer, InterruptedParameterReadIsNotASuccessAndIsTakenBack) {
    ASSERT_EQ(QCoro::waitFor(service->loadParameterList()), ComStatus::success);
    std::vector<qor::CRResult> results;
    ASSERT_TRUE(QCoro::waitFor(service->readParameters([&](const qor::CRResult& r) { results.push_back(r); })));
    EXPECT_EQ(results.size(), 3u);
    const auto before = service->parameterNotifier().details();

    // Changes the first parameter on the sensor between the two reads. If the interrupted read
    // kept what it had received, the details would no longer equal `before`.
    sensor.model().sensorParameters[0].value = "1";
    results.clear();
    const bool complete = QCoro::waitFor(service->readParameters([&](const qor::CRResult& r) {
        results.push_back(r);
        // The link closes during the first report. The second parameter is then reported as timed
        // out and the read stops, which gives two results instead of three.
        if (results.size() == 1) sensor.closeClients();
    }));
    EXPECT_FALSE(complete);
    ASSERT_EQ(results.size(), 2u);
    EXPECT_TRUE(results[1].isTimeout);
    EXPECT_EQ(service->parameterNotifier().details(), before);
}

TEST_F(ServiceParameterTransfer, ItemByItemReadStopsAtTheTimeOut) {
    ASSERT_EQ(QCoro::waitFor(service->loadReferenceParameterList()), ComStatus::success);
    std::vector<std::pair<std::string, bool>> reported;
    EXPECT_EQ(QCoro::waitFor(service->readAllReferenceParameters(
                  [&](const std::string& name, bool failed) { reported.emplace_back(name, failed); })),
              ComStatus::success);
    EXPECT_THAT(reported, ElementsAre(std::pair<std::string, bool>{"ref_margin", false},
                                      std::pair<std::string, bool>{"ref_min_distance", false}));

    std::vector<qor::RegionParameterRecord> records = {{1, 0}, {2, 0}, {3, 0}};
    std::vector<int> areasReported;
    emulator::Fault silent;
    silent.silent = true;
    auto status = QCoro::waitFor(service->readRegionParametersWithProgress(
        records, [&](const qor::RegionParameterRecord& record, bool) {
            areasReported.push_back(record.areaIndex);
            // The silence starts inside the second report, so records 1 and 2 are complete and the
            // third is the one that times out. It gets no report of its own.
            if (areasReported.size() == 2) sensor.setFault("cHR", silent);
        }));
    EXPECT_EQ(status, ComStatus::timeout);
    EXPECT_THAT(areasReported, ElementsAre(1, 2));
    EXPECT_EQ(bodies("cHR").size(), 5u);  // two answered, the third three times
}

TEST_F(ServiceParameterTransfer, RefusedItemIsMarkedFailed) {
    std::vector<std::pair<int, bool>> reported;
    emulator::Fault refused;
    refused.status = "12";
    // Only the first request is refused. Unlike a time-out, a refusal does not end the read:
    // record 2 is still read and reported as good, while the overall status becomes failure.
    refused.times = 1;
    sensor.setFault("cHR", refused);
    auto status = QCoro::waitFor(service->readRegionParametersWithProgress(
        {{1, 0}, {2, 0}},
        [&](const qor::RegionParameterRecord& record, bool failed) { reported.emplace_back(record.areaIndex, failed); }));
    EXPECT_EQ(status, ComStatus::failure);
    EXPECT_THAT(reported, ElementsAre(std::pair<int, bool>{1, true}, std::pair<int, bool>{2, false}));
}

TEST_F(ServiceParameterTransfer, ReferenceLayerTimeOutLeavesTheReferenceArea) {
    sensor.model().setInformation("number_of_layers", "1", "2");
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    std::vector<std::pair<int, bool>> reported;
    EXPECT_EQ(QCoro::waitFor(service->readReferenceAreas([&](int id, bool failed) { reported.emplace_back(id, failed); })),
              ComStatus::success);
    EXPECT_EQ(service->referenceAreaNotifier().length(), 2);
    int updates = 0;
    // Listening starts after the complete read, so the counter covers the interrupted read alone.
    auto listening = service->referenceAreaNotifier().listen([&] { ++updates; });

    reported.clear();
    // Layer 0 gets new content on the sensor after the first read, so applying it too early would
    // show up as a changed distance in the holder.
    reference->layers[0] = "0P03E800640FA0N000000000000P000100020003N000000000000";
    emulator::Fault corrupt;  // every attempt's reply fails its checksum
    corrupt.corruptChecksum = true;
    EXPECT_EQ(QCoro::waitFor(service->readReferenceAreas([&](int id, bool failed) {
                  reported.emplace_back(id, failed);
                  // The fault is set while layer 0 is being reported, so layer 0 is good and layer
                  // 1 is the one whose replies are rejected until the read gives up.
                  sensor.setFault("YR", corrupt);
              })),
              ComStatus::timeout);
    EXPECT_THAT(reported, ElementsAre(std::pair<int, bool>{0, false}));
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(service->referenceAreaNotifier()[0][0].distance, 0);  // the layer read before the time-out is not applied
}

}  // namespace
