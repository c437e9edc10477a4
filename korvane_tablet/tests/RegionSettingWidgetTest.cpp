#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Button/CustomIconButton.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/RegionSettingWidget.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "support/AreaEditorTestServices.h"

namespace app::test {
namespace {

struct RegionSettingWidgetTest : ::testing::Test {
    void SetUp() override {
        model.connectHost(history);
        model.connectHost(layerClipboard);
        model.connectHost(regionClipboard);
        model.bindServices(&services);
        model.initialize(30000, true, 3, 3, 1);
        services.slotCount = 3;
        services.page.setCurrentAreaId(1);
    }

    void place(qor::RegionPtr region, int index = 0) {
        qor::LayerRecord layer = model.editData(1, 0);
        layer.setRegion(index, std::move(region));
        model.updateEditLayer(1, 0, layer);
        model.clearHistory(1, 0);
        services.page.setCurrentRegionId(index);
    }

    void open() {
        RegionSettingWidget::Hooks hooks;
        hooks.tableClock = [this] { return now; };
        panel = std::make_unique<RegionSettingWidget>(model, hooks);
        panel->resize(RegionSettingWidget::panelWidth, 900);
        panel->show();
        settle();
    }
    void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }
    template <class T>
    T* find(const QString& key) {
        return panel->findChild<T*>(key);
    }
    // Types text into the numeric field of the keyed row and leaves it: the value commits.
    void commit(const QString& key, const QString& text) {
        auto* row = find<QWidget>(key);
        ASSERT_NE(row, nullptr) << key.toStdString();
        auto* field = row->findChild<QLineEdit*>(QStringLiteral("numericField"));
        ASSERT_NE(field, nullptr);
        field->selectAll();
        QTest::keyClicks(field, text);
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(field, &out);
        settle();
    }
    template <class T>
    const T& current(int index = 0) {
        held = model.editData(1, 0)[index];
        return *held->as<T>();
    }

    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> regionClipboard;
    AreaEditorTestServices services;
    std::unique_ptr<RegionSettingWidget> panel;
    qor::RegionPtr held;
    std::chrono::steady_clock::time_point now{};
};

TEST_F(RegionSettingWidgetTest, ShapeEditorsCommitTypedValuesPerShapeType) {
    // Arc: moving the start keeps the sweep, both ways.
    place(std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), 1000.0, 50.0, 70.0));
    open();
    commit(AreaEditorKeys::arcStart(), QStringLiteral("100"));
    EXPECT_DOUBLE_EQ(current<qor::RegionArcRecord>().startAngle(), 100);
    EXPECT_DOUBLE_EQ(current<qor::RegionArcRecord>().endAngle(), 120);
    commit(AreaEditorKeys::arcSweep(), QStringLiteral("30.5"));
    EXPECT_DOUBLE_EQ(current<qor::RegionArcRecord>().endAngle(), 130.5);
    commit(AreaEditorKeys::arcRadius(), QStringLiteral("99999"));  // clamped to the area range
    EXPECT_DOUBLE_EQ(current<qor::RegionArcRecord>().radius(), 30000);
    EXPECT_EQ(history.undoDepth(1), 3);

    // Rectangle: the lower W edge past the upper one collapses the width.
    place(std::make_shared<qor::RegionRectRecord>(qor::RegionRecord(0), qor::IntPoint{0, 200}, qor::IntPoint{100, 400}));
    settle();
    commit(AreaEditorKeys::rectWidth(true), QStringLiteral("150"));
    EXPECT_EQ(current<qor::RegionRectRecord>().vertex1().x, 150);
    EXPECT_EQ(current<qor::RegionRectRecord>().vertex2().x, 150);
    commit(AreaEditorKeys::rectHeight(false), QStringLiteral("250"));
    EXPECT_EQ(std::max(current<qor::RegionRectRecord>().vertex1().y, current<qor::RegionRectRecord>().vertex2().y), 250);

    // Dependent: region 1's offset; region 0 would have its input disabled.
    place(qor::RegionFanRecord::empty(1), 1);
    settle();
    commit(AreaEditorKeys::dependentOffset(), QStringLiteral("420"));
    EXPECT_EQ(current<qor::RegionFanRecord>(1).offset(), 420);
    model.undo(1, 0);
    EXPECT_EQ(current<qor::RegionFanRecord>(1).offset(), 0);
}

TEST_F(RegionSettingWidgetTest, VertexTableEditsAddRemoveAndUndo) {
    place(std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(0),
                                                     std::vector<qor::IntPoint>{{100, 1000}, {-100, 1000}, {0, 0}}));
    open();
    auto controller = services.page.tableController;
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->rowCount(), 3);
    EXPECT_EQ(controller->rows()[2].label(), QStringLiteral("+"));

    // A double tap on row 1's X opens an input in that cell; typing and leaving commits.
    now += std::chrono::seconds(1);
    controller->tap({1, 0}, QSizeF(80, 38));
    now += std::chrono::milliseconds(50);
    controller->tap({1, 0}, QSizeF(80, 38));
    settle();
    EXPECT_EQ(services.page.currentVertex(), 1);
    auto* table = find<DataTableWidget>(AreaEditorKeys::pointsTable());
    ASSERT_NE(table, nullptr);
    auto* field = table->findChild<QLineEdit*>(QStringLiteral("numericField"));
    ASSERT_NE(field, nullptr);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(field, &in);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("-300"));
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(field, &out);
    settle();
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertices()[1], (qor::IntPoint{-300, 1000}));
    EXPECT_EQ(history.undoDepth(1), 1);

    // Add at the origin, then remove the current vertex (row 1).
    find<inputs::CustomIconButton>(AreaEditorKeys::addPoint())->options().onPressed();
    settle();
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertexCount(), 4u);
    find<inputs::CustomIconButton>(AreaEditorKeys::removePoint())->options().onPressed();
    settle();
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertices(),
              (std::vector<qor::IntPoint>{{100, 1000}, {0, 0}, {0, 0}}));
    EXPECT_EQ(history.undoDepth(1), 3);

    model.undo(1, 0);
    model.undo(1, 0);
    model.undo(1, 0);
    settle();
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertices()[1], (qor::IntPoint{-100, 1000}));
    EXPECT_EQ(services.page.tableController->rowCount(), 3);

    // On the origin row the remove button is disabled.
    services.page.setCurrentVertex(2);
    settle();
    EXPECT_FALSE(find<inputs::CustomIconButton>(AreaEditorKeys::removePoint())->options().onPressed);
}

TEST_F(RegionSettingWidgetTest, RegionButtonsTypeChoicesAndVeil) {
    place(std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(0),
                                                     std::vector<qor::IntPoint>{{100, 1000}, {-100, 1000}, {0, 0}}));
    open();
    auto* type = find<QComboBox>(AreaEditorKeys::regionType());
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type->count(), 3);  // region 0: independent types only
    EXPECT_EQ(type->itemText(1), QStringLiteral("Arc (Independent)"));

    find<QPushButton>(AreaEditorKeys::regionButton(2))->click();
    settle();
    EXPECT_EQ(services.page.currentRegionId(), 2);
    type = find<QComboBox>(AreaEditorKeys::regionType());
    ASSERT_EQ(type->count(), 6);
    EXPECT_EQ(find<QPushButton>(AreaEditorKeys::regionButton(2))->text(), QStringLiteral("OUT3"));

    // Choosing Fan makes region 2 an empty fan region in one undo step.
    emit type->activated(4);
    settle();
    EXPECT_EQ(model.editData(1, 0)[2]->type(), qor::RegionType::fan);
    EXPECT_EQ(history.undoDepth(1), 1);
    EXPECT_NE(find<QWidget>(AreaEditorKeys::dependentOffset()), nullptr);

    EXPECT_FALSE(panel->isVeiled());
    services.page.setCurrentAreaId(0);  // the laser-off area
    settle();
    EXPECT_TRUE(panel->isVeiled());
    find<QPushButton>(AreaEditorKeys::regionButton(0))->click();
    EXPECT_EQ(services.page.currentRegionId(), 2);
    services.page.setCurrentAreaId(1);
    services.page.setIsTeaching(true);
    settle();
    EXPECT_TRUE(panel->isVeiled());
}

}  // namespace
}  // namespace app::test
