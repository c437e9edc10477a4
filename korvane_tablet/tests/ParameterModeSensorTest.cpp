// The sensor-parameter and region-parameter pages against the loopback sensor
// emulator: edit, write and read back for both models; a sensor that refuses
// one item; a sensor that stops answering in the middle of a write.
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QWidget>

#include "support/ParameterModeHarness.h"
#include "support/ShellTestSupport.h"

using namespace app;
using app::testing_support::ParameterModeHarness;

namespace {

// The braced std::int64_t selects the integer alternative of the value type, so comparisons below
// match on type as well as on number.
qor::ParameterValue num(std::int64_t v) { return qor::ParameterValue{v}; }

std::string emulatedSensorValue(emulator::SensorEmulator& sensor, const std::string& name) {
    const auto* p = emulator::EmulatorModel::find(sensor.model().sensorParameters, name);
    return p ? p->value : std::string("<none>");
}

// The sensor refuses writes of the named parameter with status "01".
void refuseSensorParameter(emulator::SensorEmulator& sensor, const std::string& refused) {
    app::shelltest::refuseSensorParameterWrites(sensor, refused);
}

// The sensor refuses region writes of one area and region ("AAR" prefix).
void refuseRegion(emulator::SensorEmulator& sensor, const std::string& prefix) {
    // The handler outlives this call, so the prefix is captured by copy. The sensor is captured by
    // reference and must live as long as the handler does.
    sensor.setHandler("cHW", [&sensor, prefix](const std::string& body) {
        // rfind with position 0 is a starts-with test. Returning here, before anything is stored,
        // leaves the refused region with its old values.
        if (body.rfind(prefix, 0) == 0) return emulator::EmulatorReply{"01", std::nullopt};
        // The body is two decimal digits of area, one digit of region, then ",name=value" items.
        // "012,off_delay=007" gives area 1, region 2, and the first comma at index 3.
        const int area = std::stoi(body.substr(0, 2));
        const int region = std::stoi(body.substr(2, 1));
        std::size_t at = 3;
        // Each pass starts on a comma and takes the text up to the next one. The last item has no
        // following comma, so the position jumps to the end of the body and the loop stops.
        while (at < body.size() && body[at] == ',') {
            const auto next = body.find(',', at + 1);
            const std::string item = body.substr(at + 1, next == std::string::npos ? std::string::npos : next - at - 1);
            const auto eq = item.find('=');
            sensor.model().regionValues[{area, region, item.substr(0, eq)}] = item.substr(eq + 1);
            at = next == std::string::npos ? body.size() : next;
        }
        // A default reply counts as acceptance. The accepted values had to be stored above,
        // because a later read-back or check looks for them in the model.
        return emulator::EmulatorReply{};
    });
}

// As the read-all operation reads: the values read become edits as well.
void readAllAsConnectionDoes(ParameterModeHarness& h, QWidget* screen) {
    // The flag covers both reads and is lowered again afterwards, because later reads in these
    // tests must keep pending edits instead of replacing them.
    h.editDiscardFlag = true;
    ASSERT_TRUE(QCoro::waitFor(h.parameterPage->readFromSensor(screen)));
    ASSERT_TRUE(QCoro::waitFor(h.regionPage->readFromSensor(screen)));
    h.editDiscardFlag = false;
}

class ParameterModeSensorTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        screen.resize(800, 600);
        screen.show();
    }
    QWidget screen;
};

// The string reaches the harness through GetParam(), so each TEST_P body runs once per model with
// a fresh fixture.
INSTANTIATE_TEST_SUITE_P(Models, ParameterModeSensorTest, ::testing::Values("KRX-62TBM", "KRX-62TBN"));

TEST_P(ParameterModeSensorTest, EditWriteAndReadBackBothPages) {
    ParameterModeHarness h(GetParam());
    ASSERT_TRUE(h.connected());
    auto& page = *h.parameterPage;
    auto& regions = *h.regionPage;

    // Read everything first: originals and edits come from the sensor.
    readAllAsConnectionDoes(h, &screen);
    EXPECT_FALSE(page.isDirty());
    EXPECT_FALSE(regions.isDirty());
    // These starting values matter: the edits below have to differ from what the sensor holds, or
    // there would be nothing to write.
    EXPECT_EQ(page.editValue("rain_filter_n"), num(0));
    EXPECT_EQ(regions.editValue(1, 0, "on_delay"), 0);

    page.updateEditValue("rain_filter_n", num(2));
    page.updateEditValue("layer_mode", num(3));
    regions.updateEditValue(1, 0, "on_delay", 5);
    regions.updateEditValue(2, 1, "minimum_detect_size", 100);
    EXPECT_TRUE(page.isEdited());
    EXPECT_TRUE(regions.isRegionEdited(1, 0));
    EXPECT_FALSE(regions.isRegionEdited(1, 1));

    // Drops the lines logged while connecting and reading, so the counts below cover the two
    // writes alone.
    h.sensor.clearReceivedLines();
    // The page's own write: true for the sensor page, the region page stays
    // edited until the values come back from the sensor.
    EXPECT_TRUE(QCoro::waitFor(page.writeToSensor(&screen)));
    QCoro::waitFor(regions.writeToSensor(&screen));
    EXPECT_EQ(h.sensor.linesWithHeader("CW").size(), 2u);       // only the edited parameters
    // One line carries a whole region, so this counts regions and not edited values: (1, 0) and
    // (2, 1) make two.
    EXPECT_EQ(h.sensor.linesWithHeader("cHW").size(), 2u);      // only the edited regions
    EXPECT_EQ(emulatedSensorValue(h.sensor, "rain_filter_n"), "2");
    EXPECT_EQ(emulatedSensorValue(h.sensor, "layer_mode"), "3");
    // Region values travel as zero-padded hexadecimal, with a width that depends on the item: 5
    // becomes "005" in three digits, 100 is 0x64 and becomes "0064" in four.
    EXPECT_EQ(h.sensor.model().regionValue(1, 0, "on_delay"), "005");
    EXPECT_EQ(h.sensor.model().regionValue(2, 1, "minimum_detect_size"), "0064");

    ASSERT_TRUE(QCoro::waitFor(page.readFromSensor(&screen)));
    ASSERT_TRUE(QCoro::waitFor(regions.readFromSensor(&screen)));
    // The edit-discard flag is down here, so the pages are clean because the originals read back
    // now equal the edits, not because the edits were dropped.
    EXPECT_FALSE(page.isDirty());
    EXPECT_FALSE(regions.isDirty());
    EXPECT_EQ(page.record("rain_filter_n")->original(), num(2));
    EXPECT_EQ(page.record("layer_mode")->original(), num(3));
    EXPECT_EQ(regions.region(1, 0)->params.find("on_delay")->original, 5);
    EXPECT_EQ(regions.region(2, 1)->params.find("minimum_detect_size")->original, 100);
}

TEST_P(ParameterModeSensorTest, RefusedItemsStayEditedAfterWriteAll) {
    ParameterModeHarness h(GetParam());
    ASSERT_TRUE(h.connected());
    auto& page = *h.parameterPage;
    auto& regions = *h.regionPage;
    readAllAsConnectionDoes(h, &screen);

    page.updateEditValue("rain_filter_n", num(2));
    page.updateEditValue("scanmedian_filter_value", num(5));
    page.updateEditValue("layer_mode", num(3));
    regions.updateEditValue(1, 0, "on_delay", 5);
    regions.updateEditValue(1, 2, "off_delay", 7);
    regions.updateEditValue(2, 1, "minimum_detect_size", 100);
    refuseSensorParameter(h.sensor, "scanmedian_filter_value");
    // "012" is area 1, region 2, the region whose off_delay was edited above. The other two edited
    // regions are still accepted.
    refuseRegion(h.sensor, "012");

    // As the write-all operation does it: written values become the originals.
    h.isWritingToSensor = true;
    // One refusal makes the whole result false, yet the write carries on with the remaining items,
    // as the checks on the accepted ones show. A time-out, tested further down, stops it instead.
    EXPECT_FALSE(QCoro::waitFor(page.writeToSensor(&screen)));
    EXPECT_FALSE(QCoro::waitFor(regions.writeToSensor(&screen)));
    h.isWritingToSensor = false;

    EXPECT_EQ(page.editStatus("rain_filter_n"), EditStatus::normal);
    EXPECT_EQ(page.editStatus("layer_mode"), EditStatus::normal);
    EXPECT_EQ(page.editStatus("scanmedian_filter_value"), EditStatus::error);
    // Dirty is the stricter check here: a region with an error mark does not count as edited but
    // does count as dirty, so this rules out both states.
    EXPECT_FALSE(regions.isRegionDirty(1, 0));
    EXPECT_FALSE(regions.isRegionDirty(2, 1));
    EXPECT_TRUE(regions.isErrorRegion(1, 2));

    // Once the error marks are gone (a reconnection clears them), exactly the
    // refused items still show as edited: their values never reached the sensor.
    page.resetAllError();
    regions.resetAllError();
    // Going through all keys, and below through all regions, also catches an item that was
    // accepted but wrongly left edited.
    std::vector<std::string> edited;
    for (const auto& name : page.keys()) {
        if (page.editStatus(name) == EditStatus::edited) edited.push_back(name);
    }
    EXPECT_EQ(edited, std::vector<std::string>{"scanmedian_filter_value"});
    EXPECT_EQ(page.record("scanmedian_filter_value")->original(), num(0));
    std::vector<std::pair<int, int>> editedRegions;
    for (int a = 0; a < regions.areaCount(); ++a) {
        for (int r = 0; r < regions.regionCount(a); ++r) {
            if (regions.isRegionEdited(a, r)) editedRegions.emplace_back(a, r);
        }
    }
    EXPECT_EQ(editedRegions, (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(regions.region(1, 2)->params.find("off_delay")->original, 0);
}

// Here isWritingToSensor stays false, so the accepted values become originals through the
// read-back and not through the write itself.
TEST_P(ParameterModeSensorTest, RefusedItemsStayEditedAfterOwnWriteAndReadBack) {
    ParameterModeHarness h(GetParam());
    ASSERT_TRUE(h.connected());
    auto& page = *h.parameterPage;
    auto& regions = *h.regionPage;
    readAllAsConnectionDoes(h, &screen);

    page.updateEditValue("rain_filter_n", num(3));
    page.updateEditValue("scanmedian_filter_value", num(3));
    regions.updateEditValue(0, 1, "hysteresis", 64);
    regions.updateEditValue(3, 0, "on_delay", 9);
    refuseSensorParameter(h.sensor, "rain_filter_n");
    refuseRegion(h.sensor, "030");

    EXPECT_FALSE(QCoro::waitFor(page.writeToSensor(&screen)));
    EXPECT_FALSE(QCoro::waitFor(regions.writeToSensor(&screen)));
    EXPECT_EQ(page.editStatus("rain_filter_n"), EditStatus::error);
    EXPECT_TRUE(regions.isErrorRegion(3, 0));

    // This read has three effects to check: it refreshes the originals, clears the error marks and
    // keeps the refused edits. It also shows that a refusal leaves the connection usable.
    ASSERT_TRUE(QCoro::waitFor(page.readFromSensor(&screen)));
    ASSERT_TRUE(QCoro::waitFor(regions.readFromSensor(&screen)));
    EXPECT_EQ(page.editStatus("rain_filter_n"), EditStatus::edited);
    EXPECT_EQ(page.editStatus("scanmedian_filter_value"), EditStatus::normal);
    EXPECT_FALSE(regions.isRegionDirty(0, 1));
    EXPECT_TRUE(regions.isRegionEdited(3, 0));
    EXPECT_EQ(regions.editValue(3, 0, "on_delay"), 9);
}

// Not parameterised, because each test names its own model.
class ParameterModeTimeoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.resize(800, 600);
        screen.show();
    }
    QWidget screen;
};

TEST_F(ParameterModeTimeoutTest, SensorWriteTimeOutIsAFailureAndKeepsTheEdits) {
    ParameterModeHarness h("KRX-62TBM");
    ASSERT_TRUE(h.connected());
    auto& page = *h.parameterPage;
    readAllAsConnectionDoes(h, &screen);
    page.updateEditValue("rain_filter_n", num(2));
    page.updateEditValue("layer_mode", num(3));
    emulator::Fault silent;
    silent.silent = true;
    // Set after the initial read, and for the "CW" header alone, so connecting and reading work
    // normally and just the parameter write goes unanswered.
    h.sensor.setFault("CW", silent);

    // With this flag up a confirmed value would become the original, so the unchanged originals
    // below show that no confirmation was assumed.
    h.isWritingToSensor = true;
    EXPECT_FALSE(QCoro::waitFor(page.writeToSensor(&screen)));
    h.isWritingToSensor = false;
    // A time-out drops the connection, and the parameters stay edited without the error mark that
    // a refusal gives.
    EXPECT_FALSE(h.service->isConnected());
    // Nothing was confirmed: nothing became an unedited value.
    EXPECT_EQ(page.editStatus("rain_filter_n"), EditStatus::edited);
    EXPECT_EQ(page.editStatus("layer_mode"), EditStatus::edited);
    EXPECT_EQ(page.record("rain_filter_n")->original(), num(0));
}

TEST_F(ParameterModeTimeoutTest, RegionWriteTimeOutStopsDisconnectsAndAppliesNothing) {
    ParameterModeHarness h("KRX-62TBN");
    ASSERT_TRUE(h.connected());
    auto& regions = *h.regionPage;
    readAllAsConnectionDoes(h, &screen);
    regions.updateEditValue(0, 0, "on_delay", 3);
    regions.updateEditValue(1, 0, "on_delay", 4);
    emulator::Fault silent;
    silent.silent = true;
    h.sensor.setFault("cHW", silent);
    h.sensor.clearReceivedLines();

    h.isWritingToSensor = true;
    EXPECT_FALSE(QCoro::waitFor(regions.writeToSensor(&screen)));
    h.isWritingToSensor = false;
    EXPECT_FALSE(h.service->isConnected());
    EXPECT_TRUE(regions.isRegionEdited(0, 0));
    EXPECT_TRUE(regions.isRegionEdited(1, 0));
    // The second region was never sent (retries of the first only).
    for (const auto& line : h.sensor.linesWithHeader("cHW")) EXPECT_NE(line.body.rfind("010", 0), 0u);
}

TEST_F(ParameterModeTimeoutTest, RegionReadTimeOutClearsTheReadingFlagAndDisconnects) {
    ParameterModeHarness h("KRX-62TBN");
    ASSERT_TRUE(h.connected());
    emulator::Fault silent;
    silent.silent = true;
    h.sensor.setFault("cHR", silent);
    // The test raises the flag itself, as the caller of a read would. The page has to lower it on
    // the failure path too, otherwise the program would go on looking busy reading after the
    // connection is gone.
    h.isReadingFromSensor = true;
    EXPECT_FALSE(QCoro::waitFor(h.regionPage->readFromSensor(&screen)));
    EXPECT_FALSE(h.isReadingFromSensor);
    EXPECT_FALSE(h.service->isConnected());
}

}  // namespace
