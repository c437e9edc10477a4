// The area editor's lists and tabs used by keys typed through the window system, in a window a
// window manager made active (KO_UNDER_WINDOW_MANAGER): the preview list chooses areas and
// layers by the arrows and shows that it has the keyboard; a region tab chosen by Space keeps
// the keyboard; a field whose commit builds the panel anew keeps it too; the vertex table is
// used by keys as any table.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QWindow>

#include <functional>

#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewWidget.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/RegionSettingWidget.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "support/AreaEditorTestServices.h"
#include "WindowSystemInput.h"

namespace app::test {
namespace {

constexpr int kWaitMs = 60000;

bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, kWaitMs); }

// Counts the keys let go in a window. The X server hands a key's press and release to the
// program in that order, and the program handles one event before it takes the next: when the
// release of a key has reached the window, the press has been handled.
class ReleaseCounter : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyRelease) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int k = key->key();
            const bool modifier =
                k == Qt::Key_Control || k == Qt::Key_Shift || k == Qt::Key_Alt || k == Qt::Key_Meta;
            if (!key->isAutoRepeat() && !modifier) ++count;
        }
        return QObject::eventFilter(watched, event);
    }
};

// The widget with the keyboard and the named widgets it lies in.
QString focusedName() {
    QWidget* focused = QApplication::focusWidget();
    if (!focused) return QStringLiteral("nothing");
    QString name = focused->objectName() + QStringLiteral(" (") + focused->metaObject()->className() + QStringLiteral(")");
    for (QWidget* at = focused->parentWidget(); at; at = at->parentWidget()) {
        if (!at->objectName().isEmpty()) name += QStringLiteral(" in ") + at->objectName();
    }
    return name;
}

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
        if (!counting) {
            window.windowHandle()->installEventFilter(&released);
            counting = true;
        }
    }

    // Keys through the window system, to the window that has the keyboard; returns once the
    // window has handled them.
    void typeKeys(const QStringList& keys) {
        const int before = released.count;
        ASSERT_TRUE(ko_test::pressKeys(keys)) << keys.join(' ').toStdString();
        ASSERT_TRUE(waitFor([&] { return released.count >= before + keys.size(); }))
            << keys.join(' ').toStdString() << " never reached the window";
    }
    void typeText(const QString& text) {
        const int before = released.count;
        ASSERT_TRUE(ko_test::typeText(text)) << text.toStdString();
        ASSERT_TRUE(waitFor([&] { return released.count >= before + text.size(); }))
            << text.toStdString() << " never reached the window";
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
    ReleaseCounter released;
    bool counting = false;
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
            // Checked once the key has been handled: a step that stays put (Down on the last
            // row) would otherwise be seen before the key could move anything.
            ASSERT_NO_FATAL_FAILURE(typeKeys({step.key}));
            EXPECT_EQ(slot(), step.slot) << step.key;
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

// The numeric field of a keyed row of the panel on screen.
QLineEdit* fieldOf(QWidget* panel, const QString& rowKey) {
    for (QWidget* row : panel->findChildren<QWidget*>(rowKey)) {
        if (row->isVisible()) return row->findChild<QLineEdit*>(QStringLiteral("numericField"));
    }
    return nullptr;
}

// An arc's three fields share one name. Return in the radius commits and leaves the keyboard in
// the radius field; Tab commits and goes to the start angle. Each commit builds the panel anew,
// so the keyboard has to find the same field among the new ones.
TEST_F(EditorListKeysTest, ReturnOrTabInAnArcFieldKeepsTheKeyboardAmongTheArcFields) {
    struct Case {
        const char* ending;
        QString typed;
        QString focusedRow;
    };
    const std::vector<Case> cases = {{"Return", QStringLiteral("4000"), AreaEditorKeys::arcRadius()},
                                     {"Tab", QStringLiteral("5000"), AreaEditorKeys::arcStart()}};
    areas(3, 1);
    qor::LayerRecord layer = model.editData(1, 0);
    layer.setRegion(0, std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), 1000.0, 10.0, 100.0));
    model.updateEditLayer(1, 0, layer);
    services.page.setCurrentRegionId(0);
    RegionSettingWidget::Hooks hooks;
    EditorViewFrame frame;
    hooks.frame = [frame] { return frame; };
    auto* panel = new RegionSettingWidget(model, hooks);
    panel->setFixedSize(RegionSettingWidget::panelWidth, 650);
    ASSERT_NO_FATAL_FAILURE(show(panel));
    auto radius = [&] { return model.editData(1, 0)[0]->as<qor::RegionArcRecord>()->radius(); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        QPointer<QLineEdit> field = fieldOf(panel, AreaEditorKeys::arcRadius());
        ASSERT_NE(field, nullptr);
        field->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(waitFor([&] { return field && field->hasFocus(); }));
        ASSERT_NO_FATAL_FAILURE(typeKeys({"ctrl+a"}));
        ASSERT_NO_FATAL_FAILURE(typeText(c.typed));
        ASSERT_NO_FATAL_FAILURE(typeKeys({c.ending}));
        ASSERT_TRUE(waitFor([&] { return radius() == c.typed.toDouble(); })) << radius();
        // The commit builds the panel anew; its old fields go.
        ASSERT_TRUE(waitFor([&] { return !field; })) << "the panel was not built anew";
        QLineEdit* expected = fieldOf(panel, c.focusedRow);
        ASSERT_NE(expected, nullptr);
        EXPECT_TRUE(expected->hasFocus()) << "the keyboard went to " << focusedName().toStdString();
        EXPECT_EQ(services.page.currentRegionId(), 0);
    }
    // From the start angle Tab goes on to the sweep.
    ASSERT_NO_FATAL_FAILURE(typeKeys({"Tab"}));
    EXPECT_TRUE(fieldOf(panel, AreaEditorKeys::arcSweep())->hasFocus())
        << "the keyboard went to " << focusedName().toStdString();
}

// The vertex table by keys: the arrows choose a cell (the row becomes the current vertex), a
// digit opens the cell with it, Return commits and gives the keyboard back to the table, F2
// opens a cell and Escape closes it with its value kept, Tab leaves the table, also from an
// open cell, which it commits.
TEST_F(EditorListKeysTest, TheVertexTableIsUsedByKeys) {
    areas(3, 1);
    qor::LayerRecord layer = model.editData(1, 0);
    layer.setRegion(0, std::make_shared<qor::RegionPolygonRecord>(
                           qor::RegionRecord(0), std::vector<qor::IntPoint>{{100, 1000}, {-100, 1000}, {0, 0}}));
    model.updateEditLayer(1, 0, layer);
    services.page.setCurrentRegionId(0);
    RegionSettingWidget::Hooks hooks;
    EditorViewFrame frame;
    hooks.frame = [frame] { return frame; };
    auto* panel = new RegionSettingWidget(model, hooks);
    panel->setFixedSize(RegionSettingWidget::panelWidth, 650);
    ASSERT_NO_FATAL_FAILURE(show(panel));
    // The table on screen (a build of the panel replaces it; the old one goes later).
    auto table = [&]() -> DataTableWidget* {
        for (auto* shown : panel->findChildren<DataTableWidget*>(AreaEditorKeys::pointsTable())) {
            if (shown->isVisible()) return shown;
        }
        return nullptr;
    };
    auto vertex = [&](int i) { return model.editData(1, 0)[0]->as<qor::RegionPolygonRecord>()->vertices()[i]; };
    auto tableHasKeyboard = [&] { return table() && table()->scrollArea()->hasFocus(); };
    auto cellOpen = [&] {
        auto* focused = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        return focused && table() && table()->isAncestorOf(focused);
    };
    ASSERT_NE(table(), nullptr);
    table()->scrollArea()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor(tableHasKeyboard));

    ASSERT_NO_FATAL_FAILURE(typeKeys({"Down"}));
    EXPECT_EQ(services.page.currentVertex(), 1);
    ASSERT_NO_FATAL_FAILURE(typeKeys({"Right"}));
    ASSERT_TRUE(waitFor(tableHasKeyboard)) << focusedName().toStdString();
    // A digit opens the Y cell of the second point with that digit; Return commits it.
    ASSERT_NO_FATAL_FAILURE(typeText(QStringLiteral("2500")));
    EXPECT_TRUE(cellOpen()) << focusedName().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeKeys({"Return"}));
    EXPECT_TRUE(waitFor([&] { return vertex(1) == qor::IntPoint{-100, 2500}; }));
    EXPECT_TRUE(waitFor(tableHasKeyboard)) << focusedName().toStdString();

    // F2 opens the same cell; what is typed there goes with Escape.
    ASSERT_NO_FATAL_FAILURE(typeKeys({"F2"}));
    ASSERT_TRUE(cellOpen()) << focusedName().toStdString();
    EXPECT_EQ(static_cast<QLineEdit*>(QApplication::focusWidget())->text(), QStringLiteral("2500"));
    ASSERT_NO_FATAL_FAILURE(typeKeys({"ctrl+a"}));
    ASSERT_NO_FATAL_FAILURE(typeText(QStringLiteral("77")));
    ASSERT_NO_FATAL_FAILURE(typeKeys({"Escape"}));
    EXPECT_TRUE(waitFor(tableHasKeyboard)) << focusedName().toStdString();
    EXPECT_EQ(vertex(1), (qor::IntPoint{-100, 2500}));

    // Up and Left reach the X cell of the first point; Tab from an open cell commits it and
    // leaves the table for what follows it.
    ASSERT_NO_FATAL_FAILURE(typeKeys({"Up", "Left"}));
    EXPECT_EQ(services.page.currentVertex(), 0);
    ASSERT_TRUE(waitFor(tableHasKeyboard));
    ASSERT_NO_FATAL_FAILURE(typeKeys({"minus"}));
    ASSERT_NO_FATAL_FAILURE(typeText(QStringLiteral("300")));
    ASSERT_TRUE(cellOpen()) << focusedName().toStdString();
    ASSERT_NO_FATAL_FAILURE(typeKeys({"Tab"}));
    EXPECT_TRUE(waitFor([&] { return vertex(0) == qor::IntPoint{-300, 1000}; }));
    EXPECT_TRUE(zoomOut->hasFocus()) << focusedName().toStdString();
    // Back to the table and Tab again: the table itself lets the keyboard go on.
    table()->scrollArea()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitFor(tableHasKeyboard));
    ASSERT_NO_FATAL_FAILURE(typeKeys({"Tab"}));
    EXPECT_TRUE(zoomOut->hasFocus()) << focusedName().toStdString();
}

}  // namespace
}  // namespace app::test
