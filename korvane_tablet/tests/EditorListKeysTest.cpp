// The area editor's lists and tabs used by keys typed through the window system, in a window a
// window manager made active (KO_UNDER_WINDOW_MANAGER): the preview list chooses areas and
// layers by the arrows and shows that it has the keyboard; a region tab chosen by Space keeps
// the keyboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include <functional>

#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewWidget.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/RegionSettingWidget.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "support/AreaEditorTestServices.h"
#include "WindowSystemInput.h"

namespace app::test {
namespace {

constexpr int kWaitMs = 60000;

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWaitMs); }

// Keys through the window system, to the window that has the keyboard.
void typeKeys(const QStringList& keys) { ASSERT_TRUE(ko_test::pressKeys(keys)) << keys.join(' ').toStdString(); }

// Eight single-layer areas, or four areas of two layers; a window holding what the test puts
// in it beside a button that stands for the canvas's zoom buttons next in the Tab chain.
struct EditorListKeysTest : ::testing::Test {
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "runs under a window manager";
        model.connectHost(history);
        model.connectHost(layerClipboard);
        model.connectHost(regionClipboard);
        model.bindServices(&services);
    }

    void areas(int count, int layers) {
        if (layers > 1) {
            services.info = std::make_shared<qor::VntInformation>(std::vector<qor::InformationRecord>{
                {"supports_multi_layer", qor::ParameterType::binDigit, "1"},
                {"number_of_layers", qor::ParameterType::unsignedDecimal, "2"}});
            services.layers = layers;
        }
        model.initialize(30000, true, count, 3, layers);
        services.slotCount = count * layers;
        previews.initialize(true, count, layers);
        services.page.setCurrentAreaId(1);
        previews.selectSinglePreview(layers);
    }

    // Shows the window with `content` and a button after it; the window active.
    void show(QWidget* content) {
        auto* row = new QHBoxLayout(&window);
        row->addWidget(content);
        zoomOut = new QPushButton(QStringLiteral("-"), &window);
        zoomOut->setObjectName(QStringLiteral("zoomOut"));
        row->addWidget(zoomOut);
        window.resize(700, 700);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(waitFor([&] { return window.isActiveWindow(); })) << "the window never became active";
    }

    std::pair<std::int64_t, std::int64_t> slot() {
        return {services.page.currentAreaId(), services.page.currentLayerIdValue()};
    }

    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> regionClipboard;
    AreaEditorTestServices services;
    AreaPreviewNotifier previews;
    QWidget window;
    QPushButton* zoomOut = nullptr;
};

// The arrows walk the rows (area by area, each area's layers in order) and make each the
// current and only selected slot, as a tap does; Home and End go to the ends. The frame shows
// while the list has the keyboard.
TEST_F(EditorListKeysTest, ThePreviewListChoosesSlotsByTheArrows) {
    struct Step {
        const char* key;
        std::pair<std::int64_t, std::int64_t> slot;
    };
    struct Case {
        const char* name;
        int areas;
        int layers;
        std::vector<Step> steps;
    };
    const std::vector<Case> cases = {
        {"single layer", 8, 1, {{"Down", {2, 0}}, {"Down", {3, 0}}, {"Up", {2, 0}}, {"End", {7, 0}},
                                {"Down", {7, 0}}, {"Home", {0, 0}}, {"Up", {0, 0}}}},
        {"two layers", 4, 2, {{"Down", {1, 1}}, {"Down", {2, 0}}, {"Up", {1, 1}}, {"Up", {1, 0}},
                              {"Up", {0, 1}}, {"End", {3, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        areas(c.areas, c.layers);
        auto* list = new AreaPreviewWidget(ViewMode::areaEditor, model, previews, {});
        ASSERT_NO_FATAL_FAILURE(show(list));
        list->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([&] { return list->hasFocus(); }));
        QWidget* mark = list->findChild<QWidget*>(AreaEditorKeys::previewFocusMark());
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->isVisible());
        for (const Step& step : c.steps) {
            ASSERT_NO_FATAL_FAILURE(typeKeys({step.key}));
            EXPECT_TRUE(waitFor([&] { return slot() == step.slot; }))
                << step.key << ": at " << slot().first << "," << slot().second;
            const int index = static_cast<int>(step.slot.first * c.layers + step.slot.second);
            EXPECT_TRUE(previews.isSelected(index));
            EXPECT_TRUE(list->hasFocus()) << step.key;
        }
        // Leaving the list takes its frame away.
        ASSERT_NO_FATAL_FAILURE(typeKeys({"Tab"}));
        EXPECT_TRUE(waitFor([&] { return !list->hasFocus(); }));
        EXPECT_FALSE(mark->isVisible());
        delete list;
        delete zoomOut;
        delete window.layout();
    }
}

// On the region parameter page an entry is an area: the arrows choose the area.
TEST_F(EditorListKeysTest, OnTheRegionParameterPageTheArrowsChooseTheArea) {
    areas(5, 1);
    services.view = AreaEditorTestServices::View::regionParameter;
    auto* list = new AreaPreviewWidget(ViewMode::regionParameter, model, previews, {});
    ASSERT_NO_FATAL_FAILURE(show(list));
    list->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return list->hasFocus(); }));
    typeKeys({"Down"});
    EXPECT_TRUE(waitFor([&] { return services.page.currentAreaId() == 2; })) << services.page.currentAreaId();
    typeKeys({"Down"});
    EXPECT_TRUE(waitFor([&] { return services.page.currentAreaId() == 3; })) << services.page.currentAreaId();
    EXPECT_EQ(previews.getSelectedAreaId(), std::vector<int>{3});
    typeKeys({"Up"});
    EXPECT_TRUE(waitFor([&] { return services.page.currentAreaId() == 2; })) << services.page.currentAreaId();
}

// A region tab reached by Tab and chosen by Space becomes the current region, and the keyboard
// stays on that tab (the panel rebuilt under it), not on the button after the panel.
TEST_F(EditorListKeysTest, ARegionTabChosenBySpaceKeepsTheKeyboard) {
    areas(3, 1);
    RegionSettingWidget::Hooks hooks;
    EditorViewFrame frame;
    hooks.frame = [frame] { return frame; };
    auto* panel = new RegionSettingWidget(model, hooks);
    panel->setFixedSize(RegionSettingWidget::panelWidth, 600);
    ASSERT_NO_FATAL_FAILURE(show(panel));
    QWidget* first = panel->findChild<QWidget*>(AreaEditorKeys::regionButton(0));
    ASSERT_NE(first, nullptr);
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor([&] { return first->hasFocus(); }));
    typeKeys({"Tab"});
    QWidget* second = panel->findChild<QWidget*>(AreaEditorKeys::regionButton(1));
    ASSERT_TRUE(waitFor([&] { return second && second->hasFocus(); })) << "Tab did not reach the second tab";
    typeKeys({"space"});
    ASSERT_TRUE(waitFor([&] { return services.page.currentRegionId() == 1; })) << services.page.currentRegionId();
    EXPECT_TRUE(waitFor([&] {
        QWidget* focused = QApplication::focusWidget();
        return focused && focused->objectName() == AreaEditorKeys::regionButton(1) && focused->isVisible();
    })) << "the keyboard went to "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
    EXPECT_FALSE(zoomOut->hasFocus());
    // From the new tab Tab goes on to the next one, which Space chooses in turn.
    typeKeys({"Tab"});
    ASSERT_TRUE(waitFor([&] {
        QWidget* focused = QApplication::focusWidget();
        return focused && focused->objectName() == AreaEditorKeys::regionButton(2);
    }));
    typeKeys({"space"});
    ASSERT_TRUE(waitFor([&] { return services.page.currentRegionId() == 2; }));
    EXPECT_TRUE(waitFor([&] {
        QWidget* focused = QApplication::focusWidget();
        return focused && focused->objectName() == AreaEditorKeys::regionButton(2);
    }));
}

}  // namespace
}  // namespace app::test
