// Page-state rules of the parameter pages that need no sensor exchange:
// display order, clamping on apply and where applied values go, region value
// arrival and per-area unification.
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <vector>

#include "SettingItem/Model/SettingNumericIntModel.h"
#include "support/ParameterModeHarness.h"

using namespace app;
using app::testing_support::ParameterModeHarness;

namespace {

qor::ParameterValue parameterPageStateNum(std::int64_t v) { return qor::ParameterValue{v}; }

TEST(ParameterPageStateTest, DisplayOrderIsHighestOrderFirstModelOrderAmongEquals) {
    ParameterPageNotifier page{ParameterModeEnvironment{}};
    std::vector<std::shared_ptr<const inputs::SettingItemModelBase>> models;
    const std::vector<std::pair<const char*, int>> items = {{"a", 3}, {"b", 1}, {"c", 3}, {"d", 2}};
    for (const auto& [id, order] : items) {
        inputs::SettingNumericIntModel::Fields f;
        f.id = id;
        f.order = order;
        models.push_back(std::make_shared<const inputs::SettingNumericIntModel>(std::move(f)));
    }
    page.setParamModels(models);
    EXPECT_EQ(page.paramNameList(), (std::vector<std::string>{"a", "c", "d", "b"}));
}

TEST(ParameterPageStateTest, ApplyClampsAndChoosesTheDestination) {
    ParameterModeHarness h("KRX-62TBN");
    ASSERT_TRUE(h.connected());
    auto& page = *h.parameterPage;
    auto& regions = *h.regionPage;

    // Connected, no write-all: edit values, clamped, flagged.
    page.apply(nullptr, {{"scan_skip_count", parameterPageStateNum(9)}, {"layer_mode", parameterPageStateNum(1)}});
    EXPECT_EQ(page.editValue("scan_skip_count"), parameterPageStateNum(5));
    EXPECT_TRUE(page.hasIncompatibleData());
    page.apply(nullptr, {{"scan_skip_count", parameterPageStateNum(3)}});
    EXPECT_FALSE(page.hasIncompatibleData());

    qor::AreaParameterData data({qor::AreaParameterRecord{{qor::RegionParameterRecord(1, 2)}}});
    data[0][0].setDetail({"on_delay", "0C8"});  // 200, above 127
    data[0][0].setDetail({"hysteresis", "FF"});  // a drop-down: not clamped
    regions.apply(nullptr, data);
    EXPECT_EQ(regions.editValue(1, 2, "on_delay"), 127);
    EXPECT_EQ(regions.editValue(1, 2, "hysteresis"), 255);
    EXPECT_TRUE(regions.hasIncompatibleData());

    // Without a sensor and not importing: the unclamped text goes to the
    // sensor-side holder and comes back as the original value.
    QCoro::waitFor(h.controller->disconnect());
    ASSERT_FALSE(h.service->isConnected());
    regions.apply(nullptr, data);
    EXPECT_EQ(h.controller->regionParamNotifier().areaData()[1][2].parameters.find("on_delay")->value, "0C8");
    EXPECT_EQ(regions.region(1, 2)->params.find("on_delay")->original, 200);
    // Positions outside the sensor's geometry are left out, not an error.
    qor::AreaParameterData outside({qor::AreaParameterRecord{{qor::RegionParameterRecord(40, 7)}}});
    outside[0][0].setDetail({"on_delay", "001"});
    EXPECT_NO_THROW(regions.apply(nullptr, outside));
    // Importing a project: edit values even without a sensor.
    h.isImporting = true;
    page.apply(nullptr, {{"layer_mode", parameterPageStateNum(2)}});
    EXPECT_EQ(page.editValue("layer_mode"), parameterPageStateNum(2));
}

TEST(ParameterPageStateTest, RegionValuesArrivalAndUnification) {
    ParameterModeHarness h("KRX-62TBM");
    ASSERT_TRUE(h.connected());
    auto& regions = *h.regionPage;
    // Every value received once, as after reading all settings.
    for (int a = 0; a < regions.areaCount(); ++a) {
        for (int r = 0; r < regions.regionCount(a); ++r) {
            for (const char* name : {"off_delay", "hysteresis", "minimum_detect_size"}) {
                regions.setParameter(qor::RegionParameterEntry(name, 0, a, r), true);
            }
            if (a != 0 || r != 0) regions.setParameter(qor::RegionParameterEntry("on_delay", 0, a, r), true);
        }
    }
    regions.setParameter(qor::RegionParameterEntry("on_delay", 5, 0, 0));
    EXPECT_EQ(regions.editValue(0, 0, "on_delay"), 5);  // nothing edited before: edit follows
    regions.updateEditValue(0, 0, "on_delay", 7);
    regions.setParameter(qor::RegionParameterEntry("on_delay", 9, 0, 0));
    EXPECT_EQ(regions.editValue(0, 0, "on_delay"), 7);  // a pending edit survives
    regions.setError(0, 0);
    EXPECT_FALSE(regions.isRegionEdited(0, 0));
    EXPECT_TRUE(regions.isRegionDirty(0, 0));
    regions.resetAllError();
    EXPECT_TRUE(regions.isRegionEdited(0, 0));
    EXPECT_TRUE(regions.isRegionDirty(40, 0));
    EXPECT_FALSE(regions.isRegionEdited(40, 0));

    for (int r = 0; r < 3; ++r) regions.setParameter(qor::RegionParameterEntry("off_delay", r + 1, 2, r), true);
    EXPECT_FALSE(regions.areSameValueInEachArea());
    regions.discardEditValue();  // area 0 region 0 back to its original 9
    regions.setSameEditParams();
    EXPECT_TRUE(regions.areSameValueInEachArea());
    EXPECT_EQ(regions.editValue(2, 2, "off_delay"), 1);
    EXPECT_EQ(regions.region(2, 2)->params.find("off_delay")->original, 3);
    EXPECT_FALSE(regions.isRegionEdited(2, 0));
    EXPECT_TRUE(regions.isRegionEdited(2, 1));

    const auto dirty = regions.getDirtyData();
    // Areas 0 (on delay 9 unified) and 2 (off delay 1 unified), regions 1 and 2
    // of each, every parameter of each region.
    ASSERT_EQ(dirty.length(), 2);
    EXPECT_EQ(dirty[1].length(), 2);
    EXPECT_EQ(dirty[1][0].areaIndex, 2);
    EXPECT_EQ(dirty[1][0].regionIndex, 1);
    EXPECT_EQ(dirty[1][0].parameters.size(), 4u);

    // The same shape keeps the values; another region count rebuilds.
    regions.initialize(4, 3, {"on_delay", "off_delay", "hysteresis", "minimum_detect_size"}, false);
    EXPECT_EQ(regions.editValue(2, 2, "off_delay"), 1);
    regions.initialize(4, 2, {"on_delay", "off_delay", "hysteresis", "minimum_detect_size"}, false);
    EXPECT_EQ(regions.editValue(2, 1, "off_delay"), std::nullopt);
}

// A file's values (a scan log's or a project's) arrive value by value through the
// sensor-side holders; the pages must tell their screens once, not once per value,
// or every value rebuilds the whole page.
TEST(ParameterPageStateTest, AFilesValuesReachEachPageWithOneNotification) {
    ParameterModeHarness h("KRX-62TBN");
    ASSERT_TRUE(h.connected());
    QCoro::waitFor(h.controller->disconnect());
    ASSERT_FALSE(h.service->isConnected());
    auto& page = *h.parameterPage;
    auto& regions = *h.regionPage;
    int pageNotes = 0;
    int regionNotes = 0;
    const qor::Subscription onPage = page.listen([&] { ++pageNotes; });
    const qor::Subscription onRegions = regions.listen([&] { ++regionNotes; });

    std::vector<qor::AreaParameterRecord> areas;
    for (int a = 0; a < regions.areaCount(); ++a) {
        qor::AreaParameterRecord area;
        for (int r = 0; r < regions.regionCount(a); ++r) {
            qor::RegionParameterRecord region(a, r);
            region.setDetail({"on_delay", "003"});
            region.setDetail({"off_delay", "004"});
            area.regions.push_back(region);
        }
        areas.push_back(area);
    }
    ASSERT_GT(areas.size(), 1u);
    const struct {
        const char* what;
        std::function<void()> change;
        int* notes;
    } cases[] = {
        {"region values", [&] { regions.apply(nullptr, qor::AreaParameterData(areas)); }, &regionNotes},
        {"region defaults", [&] { regions.setDefault(nullptr); }, &regionNotes},
        {"sensor values",
         [&] {
             page.apply(nullptr,
                        {{"scan_skip_count", parameterPageStateNum(3)}, {"layer_mode", parameterPageStateNum(1)}});
         },
         &pageNotes},
        {"sensor defaults", [&] { page.setDefault(nullptr); }, &pageNotes},
    };
    for (const auto& c : cases) {
        pageNotes = 0;
        regionNotes = 0;
        c.change();
        EXPECT_EQ(*c.notes, 1) << c.what;
    }
    // The values arrived all the same.
    regions.apply(nullptr, qor::AreaParameterData(areas));
    const int lastArea = regions.areaCount() - 1;
    EXPECT_EQ(regions.region(lastArea, regions.regionCount(lastArea) - 1)->params.find("off_delay")->original, 4);
    page.apply(nullptr, {{"scan_skip_count", parameterPageStateNum(3)}});
    EXPECT_EQ(page.record("scan_skip_count")->original(), parameterPageStateNum(3));
}

// What connecting leaves on the region page when nothing was read into it: the edits
// discarded, so 0 shown where no value was received. With several layers that is an
// edit still to be written; a sensor with one layer keeps its region parameters in its
// areas, so there the page holds nothing to save, to write or to ask about.
TEST(ParameterPageStateTest, RegionPageHoldsNoEditOnASensorWithOneLayer) {
    ParameterModeHarness h("KRX-62TBM");
    ASSERT_TRUE(h.connected());
    auto& regions = *h.regionPage;
    regions.discardEditValue();
    EXPECT_TRUE(regions.isEdited());
    EXPECT_TRUE(regions.isDirty());

    h.sensor.model().setInformation("supports_multi_layer", "0", "0");
    h.sensor.model().setInformation("number_of_layers", "1", "1");
    ASSERT_TRUE(QCoro::waitFor(h.controller->loadInformation()));
    ASSERT_FALSE(h.service->information()->supportsMultiLayer());
    EXPECT_FALSE(regions.isEdited());
    EXPECT_FALSE(regions.isDirty());
}

}  // namespace
