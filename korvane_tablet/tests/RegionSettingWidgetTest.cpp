#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QApplication>
#include <QImage>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "Button/CustomIconButton.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/DataTable/DataTableCell.h"
#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/OriginOffsetEditorLogic.h"
#include "Page/Main/ContentView/EditorMode/RegionContextMenu.h"
#include "Page/Main/ContentView/EditorMode/RegionSettingItems.h"
#include "Page/Main/ContentView/EditorMode/RegionSettingLogic.h"
#include <numbers>
#include "Page/Main/ContentView/EditorMode/RegionSettingWidget.h"
#include "Page/Model/PluginFactory.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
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
        hooks.frame = [this] { return view; };
        hooks.regionSettings = [this] { return items; };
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
    EditorViewFrame view;
    std::vector<IntSettingItem> items;
};

// A sensor reporting detached regions, with the model's on-delay item.
struct RegionPanelPartsTest : RegionSettingWidgetTest {
    void SetUp() override {
        services.info = std::make_shared<qor::VntInformation>(std::vector<qor::InformationRecord>{
            {"supports_detached", qor::ParameterType::binDigit, "1"},
            {"max_regions", qor::ParameterType::unsignedDecimal, "3"}});
        RegionSettingWidgetTest::SetUp();
        inputs::SettingNumericIntModel::Fields f;
        f.id = QStringLiteral("on_delay");
        f.label = QStringLiteral("On delay");
        f.defaultValue = 7;
        f.min = 0;
        f.max = 5000;
        f.step = 1;
        items.push_back(std::make_shared<const inputs::SettingNumericIntModel>(std::move(f)));
    }
    void threePolygons() {
        qor::LayerRecord layer = model.editData(1, 0);
        for (int i = 0; i < 3; ++i) {
            layer.setRegion(i, std::make_shared<qor::RegionPolygonRecord>(
                                   qor::RegionRecord(i), std::vector<qor::IntPoint>{{100, 1000 + i}, {-100, 1000}, {0, 0}}));
        }
        model.updateEditLayer(1, 0, layer);
        model.clearHistory(1, 0);
    }
    std::optional<int> onDelay(int region) {
        return model.editData(1, 0)[region]->getRegionParam(qor::RegionParameterEnum::onDelay);
    }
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

// Return in an open vertex cell commits the typed value at once, the cell still open: the
// region (what the canvas and the thumbnail draw) holds the new point before the cell is left,
// and leaving it afterwards makes the one undo step an edit by leaving makes.
// A scroll area of the panel that is a stop of the Tab chain shows that it has the keyboard (the
// vertex table's frame); one that only holds controls is no stop. Seen as the panel paints.
TEST_F(RegionSettingWidgetTest, EveryScrollAreaThatTakesTheKeyboardShowsIt) {
    place(std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(0),
                                                     std::vector<qor::IntPoint>{{100, 1000}, {-100, 1000}, {0, 0}}));
    open();
    QApplication::setActiveWindow(panel.get());
    int stops = 0;
    for (QAbstractScrollArea* area : panel->findChildren<QAbstractScrollArea*>()) {
        if (!area->isVisible() || !(area->focusPolicy() & Qt::TabFocus)) continue;
        ++stops;
        SCOPED_TRACE(area->objectName().toStdString());
        if (QWidget* focused = QApplication::focusWidget()) focused->clearFocus();
        settle();
        const QImage before = panel->grab().toImage();
        area->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(area->hasFocus());
        EXPECT_NE(panel->grab().toImage(), before) << "the area takes the keyboard and shows nothing";
    }
    EXPECT_EQ(stops, 1) << "the vertex table's list is the panel's one scrolling stop";
}

TEST_F(RegionSettingWidgetTest, ReturnInAVertexCellCommitsBeforeTheCellIsLeft) {
    place(std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(0),
                                                     std::vector<qor::IntPoint>{{100, 1000}, {-100, 1000}, {0, 0}}));
    open();
    auto controller = services.page.tableController;
    ASSERT_NE(controller, nullptr);
    now += std::chrono::seconds(1);
    controller->tap({1, 1}, QSizeF(80, 38));
    now += std::chrono::milliseconds(50);
    controller->tap({1, 1}, QSizeF(80, 38));
    settle();
    auto* table = find<DataTableWidget>(AreaEditorKeys::pointsTable());
    ASSERT_NE(table, nullptr);
    QPointer<QLineEdit> field = table->findChild<QLineEdit*>(QStringLiteral("numericField"));
    ASSERT_NE(field, nullptr);
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(field, &in);
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("2500"));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    EXPECT_EQ(current<qor::RegionPolygonRecord>().vertices()[1], (qor::IntPoint{-100, 2500}));
    // Return closes the cell, as in any table, with the value committed once.
    EXPECT_FALSE(controller->doubleTappedIndex());
    EXPECT_EQ(history.undoDepth(1), 1);
}

// Points moved on the canvas go into the vertex table in place, the rest of the panel staying as
// it is; any other change of the region (its origin, its point count) or an undo builds the panel
// anew from the region as it stands.
TEST_F(RegionPanelPartsTest, DraggedPointsGoIntoTheTableInPlaceOtherChangesRebuild) {
    place(std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(0),
                                                     std::vector<qor::IntPoint>{{100, 1000}, {-100, 1000}, {0, 0}}));
    services.page.originPanelExpanded = true;
    open();
    const auto rowsShown = [this] {
        std::vector<std::pair<QString, QString>> rows;
        for (const auto& row : services.page.tableController->rows()) {
            const auto* x = dynamic_cast<const DataTableCell*>(row.cells()[0].get());
            const auto* y = dynamic_cast<const DataTableCell*>(row.cells()[1].get());
            rows.emplace_back(x ? x->text() : QString(), y ? y->text() : QString());
        }
        return rows;
    };
    const auto settleAll = [this] {
        settle();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    QPointer<DataTableWidget> table = find<DataTableWidget>(AreaEditorKeys::pointsTable());
    ASSERT_NE(table, nullptr);

    const auto withPoint = [this](int index, qor::IntPoint point) {
        qor::MutableRegionPtr copy = model.editData(1, 0)[0]->clone();
        copy->modifyVertex(qor::ModifyOperation::replace, index, point);
        return qor::RegionPtr(copy);
    };
    model.beginDragEdit();
    for (const int x : {200, 400, 650}) {
        model._updateEditRegion(1, 0, 0, withPoint(1, {-x, 1200}));
        settleAll();
        EXPECT_EQ(rowsShown()[1], std::make_pair(QString::number(-x), QStringLiteral("1200")));
        EXPECT_EQ(find<DataTableWidget>(AreaEditorKeys::pointsTable()), table.data()) << "the panel stays";
    }
    model.endDragEdit();
    EXPECT_TRUE(table);

    // Another shift: the origin editor shows it, in a panel built anew.
    model.updateEditRegionShift(1, 0, 0, 300, -200);
    settleAll();
    EXPECT_FALSE(table);
    auto* origin = find<QWidget>(AreaEditorKeys::originX());
    ASSERT_NE(origin, nullptr);
    EXPECT_EQ(origin->findChild<QLineEdit*>(QStringLiteral("numericField"))->text(), QStringLiteral("200"));
    table = find<DataTableWidget>(AreaEditorKeys::pointsTable());

    // A point more (the trailing point dragged): a new row.
    qor::MutableRegionPtr more = model.editData(1, 0)[0]->clone();
    more->modifyVertex(qor::ModifyOperation::add, 0, more->shiftOrigin());
    model._updateEditRegion(1, 0, 0, more);
    settleAll();
    EXPECT_FALSE(table);
    EXPECT_EQ(services.page.tableController->rowCount(), 4);

    // Undo as far as it goes (the point and the shift): the table of the region as dragged.
    while (history.canUndo(1)) model.undo(1, 0);
    settleAll();
    EXPECT_EQ(rowsShown(), (std::vector<std::pair<QString, QString>>{
                               {QStringLiteral("100"), QStringLiteral("1000")},
                               {QStringLiteral("-650"), QStringLiteral("1200")},
                               {QStringLiteral("0"), QStringLiteral("0")}}));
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

// Per region, a typed on-delay goes to the current region only; per area, to every region of the
// layer in one undo step. Area 0 shows the item's default and takes no value.
TEST_F(RegionPanelPartsTest, ParameterItemsEditTheRegionOrTheWholeLayer) {
    threePolygons();
    services.page.setCurrentRegionId(1);
    open();
    ASSERT_NE(find<QWidget>(AreaEditorKeys::parameter(QStringLiteral("on_delay"))), nullptr);
    EXPECT_EQ(find<QWidget>(AreaEditorKeys::areaParameterBox()), nullptr);
    commit(AreaEditorKeys::parameter(QStringLiteral("on_delay")), QStringLiteral("250"));
    EXPECT_EQ(onDelay(1), 250);
    EXPECT_EQ(onDelay(0), 0);
    EXPECT_EQ(history.undoDepth(1), 1);

    services.page.setIsSetDelayForEachArea(true);
    settle();
    ASSERT_NE(find<QWidget>(AreaEditorKeys::areaParameterBox()), nullptr);
    commit(AreaEditorKeys::parameter(QStringLiteral("on_delay")), QStringLiteral("40"));
    for (int r = 0; r < 3; ++r) EXPECT_EQ(onDelay(r), 40) << r;
    EXPECT_EQ(history.undoDepth(1), 2);
    model.undo(1, 0);
    EXPECT_EQ(onDelay(0), 0);
    EXPECT_EQ(onDelay(1), 250);

    // The logic reads the current region; area 0 gives the default and ignores commits.
    RegionSettingLogic logic(model, items.front());
    logic.update(nullptr);
    EXPECT_EQ(logic.currentValue(), 250);
    services.page.setCurrentAreaId(0);
    logic.update(nullptr);
    EXPECT_EQ(logic.currentValue(), 7);
    logic.setCurrentValue(99);
    EXPECT_TRUE(model.editData(0, 0).isDefault());
    EXPECT_THROW(RegionSettingLogic::keyOf(QStringLiteral("tolerance")), std::invalid_argument);
    EXPECT_THROW(RegionSettingLogic::keyOf(QStringLiteral("onDelay")), std::invalid_argument);
}

// The model plug-ins' region items that a region of an area holds each edit their own parameter
// and are shown under their name and unit; the minimum detectable size, which the area's regions
// do not hold, is left to the region-parameter page.
TEST_F(RegionSettingWidgetTest, PluginRegionItemsEditTheirParameters) {
    const auto plugin = PluginFactory::make(QStringLiteral("KRX-62TBM"));
    ASSERT_NE(plugin, nullptr);
    items = plugin->regionParameters();
    place(std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(0),
                                                     std::vector<qor::IntPoint>{{100, 1000}, {-100, 1000}, {0, 0}}));
    open();
    struct Case {
        const char* id;
        qor::RegionParameterEnum key;
        int value;
    };
    const Case cases[] = {{"on_delay", qor::RegionParameterEnum::onDelay, 12},
                          {"off_delay", qor::RegionParameterEnum::offDelay, 34},
                          {"hysteresis", qor::RegionParameterEnum::hysteresis, 128}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const auto item = std::find_if(items.begin(), items.end(),
                                       [&](const IntSettingItem& i) { return i->id == QLatin1String(c.id); });
        ASSERT_NE(item, items.end());
        EXPECT_EQ(RegionSettingLogic::keyOf((*item)->id), c.key);
        ASSERT_NE(find<QWidget>(AreaEditorKeys::parameter((*item)->id)), nullptr);
        auto* caption = find<QLabel>(AreaEditorKeys::parameterLabel((*item)->id));
        ASSERT_NE(caption, nullptr);
        EXPECT_EQ(caption->text(), RegionSettingItems::captionOf(**item));
        EXPECT_TRUE(caption->text().startsWith((*item)->label));
        RegionSettingLogic logic(model, *item);
        logic.setCurrentValue(c.value);
        EXPECT_EQ(current<qor::RegionPolygonRecord>().getRegionParam(c.key), c.value);
        logic.update(nullptr);
        EXPECT_EQ(logic.currentValue(), c.value);
    }
    EXPECT_EQ(history.undoDepth(1), 3);
    EXPECT_EQ(find<QWidget>(AreaEditorKeys::parameter(QStringLiteral("minimum_detect_size"))), nullptr);
    EXPECT_THROW(RegionSettingLogic::keyOf(QStringLiteral("minimum_detect_size")), std::invalid_argument);
}

// The region button's context menu: paste refuses a dependent region for region 0, delete is
// off for a default region, and each action goes through the edit model.
TEST_F(RegionPanelPartsTest, ContextMenuCopiesCutsPastesAndDeletes) {
    threePolygons();
    qor::LayerRecord layer = model.editData(1, 0);
    layer.setRegion(2, qor::RegionFanRecord::empty(2));
    model.updateEditLayer(1, 0, layer);
    model.clearHistory(1, 0);
    open();

    auto menuNow = [this]() -> QMenu* {
        QMenu* menu = panel->findChild<QMenu*>(AreaEditorKeys::contextMenu());
        return menu;
    };
    auto action = [&](QMenu* menu, const char* key) {
        return menu->findChild<QAction*>(AreaEditorKeys::contextAction(QString::fromLatin1(key)));
    };
    // A secondary tap on OUT3 makes region 2 current and opens the menu.
    auto* button = find<QPushButton>(AreaEditorKeys::regionButton(2));
    emit button->customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = menuNow();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(services.page.currentRegionId(), 2);
    EXPECT_FALSE(action(menu, "paste")->isEnabled());  // empty clipboard
    EXPECT_TRUE(action(menu, "delete")->isEnabled());
    action(menu, "copy")->trigger();  // the fan
    menu->close();
    settle();

    services.page.setCurrentRegionId(0);
    auto enabled = RegionContextMenu::enabling(model);
    EXPECT_FALSE(enabled.paste);  // a fan cannot go to region 0
    services.page.setCurrentRegionId(1);
    EXPECT_TRUE(RegionContextMenu::enabling(model).paste);
    RegionContextMenu::run(model, RegionAction::paste, 1, 0, 1);
    EXPECT_EQ(model.editData(1, 0)[1]->type(), qor::RegionType::fan);
    EXPECT_EQ(history.undoDepth(1), 1);

    RegionContextMenu::run(model, RegionAction::cut, 1, 0, 0);
    EXPECT_TRUE(model.editData(1, 0)[0]->isDefault());
    services.page.setCurrentRegionId(0);
    EXPECT_FALSE(RegionContextMenu::enabling(model).delete_);
    EXPECT_TRUE(RegionContextMenu::enabling(model).paste);  // the cut polygon
    RegionContextMenu::run(model, RegionAction::paste, 1, 0, 0);
    EXPECT_EQ(model.editData(1, 0)[0]->type(), qor::RegionType::polygon);
    EXPECT_FALSE(model.editData(1, 0)[0]->isDefault());
    RegionContextMenu::run(model, RegionAction::delete_, 1, 0, 0);
    EXPECT_TRUE(model.editData(1, 0)[0]->isDefault());
    model.undo(1, 0);
    EXPECT_FALSE(model.editData(1, 0)[0]->isDefault());
}

// The origin editor shows the origin as the turned, mirrored view shows it; typing the shown
// value back changes nothing, typing a new one moves the origin, "Set to (0,0)" removes the shift.
TEST_F(RegionPanelPartsTest, OriginEditorFollowsTheViewFrame) {
    place(std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(0),
                                                     std::vector<qor::IntPoint>{{100, 1000}, {-100, 1000}, {0, 0}}));
    services.page.originPanelExpanded = true;
    model.updateEditRegionShift(1, 0, 0, 300, -200);  // origin on the canvas at (200, 300)
    model.clearHistory(1, 0);
    view = EditorViewFrame{std::numbers::pi / 2, true};
    open();
    OriginOffsetEditorLogic logic(model, [this] { return view; });
    // Mirrored: (-200, 300); turned back by 90 degrees: (300, 200).
    EXPECT_EQ(logic.refreshShiftedOrigin(), (qor::IntPoint{300, 200}));
    commit(AreaEditorKeys::originX(), QStringLiteral("300"));
    EXPECT_EQ(current<qor::RegionPolygonRecord>().shiftX(), 300);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().shiftY(), -200);
    EXPECT_EQ(history.undoDepth(1), 0);

    commit(AreaEditorKeys::originY(), QStringLiteral("500"));
    EXPECT_EQ(logic.refreshShiftedOrigin(), (qor::IntPoint{300, 500}));
    EXPECT_EQ(history.undoDepth(1), 1);
    find<QPushButton>(AreaEditorKeys::originZero())->click();
    settle();
    EXPECT_EQ(current<qor::RegionPolygonRecord>().shiftX(), 0);
    EXPECT_EQ(current<qor::RegionPolygonRecord>().shiftY(), 0);

    // The limits keep the region inside the area range: it reaches 1000 mm forward of its origin.
    view = EditorViewFrame{};
    const auto [low, high] = logic.limits(false);
    EXPECT_EQ(low, -30000);
    EXPECT_EQ(high, 29000);

    // Fan regions and sensors without detached regions show no origin editor.
    services.info = std::make_shared<qor::VntInformation>();
    services.page.setCurrentRegionId(1);
    settle();
    EXPECT_EQ(find<QWidget>(AreaEditorKeys::originEditor()), nullptr);
}

}  // namespace
}  // namespace app::test
