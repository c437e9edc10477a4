/*
 * Checks the area preview list of the editor pages: which slots count as selected, what a row tap
 * changes, when the rows are rebuilt and how the whole page renders. A slot number is area times
 * layer count plus layer, and the model, the previews and the test services must agree on the slot
 * count. Taps go in as mouse clicks on widgets found by key, and their results are read back from
 * the page state, the selection and dynamic properties on the row widgets. Events have to be
 * settled between a change and its check, because the list updates through the event loop.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTest>

#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewWidget.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePage.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "i18n/LocaleSettings.h"
#include "support/AreaEditorTestServices.h"

namespace app::test {
namespace {

// Uses the notifier alone, without widgets. The laser-off flag matters for slot 0, which
// select-all leaves out, and for area 0, which the selected areas then omit.
TEST(AreaPreviewNotifierTest, SelectionRulesWithLaserOffArea) {
    AreaPreviewNotifier previews;
    // Slot 0 counts as selected even before initialize() has run.
    EXPECT_TRUE(previews.isSelected(0));
    // 32 areas of 2 layers give 64 slots: area 31 owns slots 62 and 63.
    previews.initialize(true, 32, 2);
    ASSERT_EQ(previews.previewCount(), 64);
    previews.selectAll();
    EXPECT_FALSE(previews.isSelected(0));
    EXPECT_TRUE(previews.isSelected(1));  // area 0, layer 1
    // All-select holds although slot 0 is left out, so it does not mean that every slot is
    // selected.
    EXPECT_TRUE(previews.isAllSelect());
    const auto areas = previews.getSelectedAreaId();
    // Areas 1 to 31. Area 0 is missing even though its layer 1, slot 1, is selected.
    ASSERT_EQ(areas.size(), 31u);
    EXPECT_EQ(areas.front(), 1);

    int notified = 0;
    auto sub = previews.listen([&notified] { ++notified; });
    previews.selectMultiplePreviews({});  // nothing left: the last area
    // One call notifies twice here. The count is exact, so a change in how the fallback selects
    // its slots shows up in this check.
    EXPECT_EQ(notified, 2);
    EXPECT_TRUE(previews.isSelected(62));
    EXPECT_TRUE(previews.isSelected(63));
    EXPECT_FALSE(previews.isAllSelect());
    // Areas run from 0 to 31, so 99 is brought back to 31 instead of leaving the selection empty.
    previews.selectSingleArea(99);  // beyond the list: the last area too
    EXPECT_EQ(previews.getSelectedAreaId(), (std::vector<int>{31}));

    // Painters are compared by identity across initialize(). 16 areas of 4 layers are again 64
    // slots, so painter 5 survives; 8 areas of 1 layer are 8 slots, where index 5 is still valid
    // but holds a new painter.
    const auto painter = previews.painter(5);
    previews.initialize(false, 16, 4);  // same slot count: painters kept
    EXPECT_EQ(previews.painter(5), painter);
    previews.initialize(false, 8, 1);
    EXPECT_NE(previews.painter(5), painter);
}

// Shared state of the widget tests: a single-layer setup of 4 areas with 3 regions each, where
// slot and area numbers coincide. The lists and pages are locals of the test bodies, so they are
// destroyed before the model and previews they refer to.
struct AreaPreviewListTest : ::testing::Test {
    void SetUp() override {
        model.connectHost(history);
        model.connectHost(layerClipboard);
        model.connectHost(regionClipboard);
        model.bindServices(&services);
        model.initialize(30000, true, 4, 3, 1);
        // Set by hand to 4 areas times 1 layer; a test that initializes the model with another
        // shape has to change it as well.
        services.slotCount = 4;
        previews.initialize(true, 4, 1);
        // The selection and the current area are separate states, so both are put on area 1 for a
        // consistent start.
        previews.selectSinglePreview(1);
        services.page.setCurrentAreaId(1);
        qor::LayerRecord layer = model.editData(2, 0);
        // Area 2 gets an arc in region 0, so one slot has a shape to draw.
        layer.setRegion(0, std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), 3000.0, -45.0, 225.0));
        model.updateEditLayer(2, 0, layer);
    }
    // Runs several rounds because handling one event may post another. Deletions requested with
    // deleteLater() are not carried out here; tests that depend on them send DeferredDelete
    // themselves.
    void settle() {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
    }

    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> regionClipboard;
    AreaEditorTestServices services;
    AreaPreviewNotifier previews;
};

TEST_F(AreaPreviewListTest, RowTapsChooseTheSlotAndEndMultiSelection) {
    bool allowLeave = false;
    int asked = 0;
    AreaPreviewWidget::Hooks hooks;
    // Both variables are captured by reference, so setting allowLeave later changes the answer
    // without building a new list.
    hooks.confirmLeaveTeaching = [&] {
        ++asked;
        return allowLeave;
    };
    AreaPreviewWidget list(ViewMode::areaEditor, model, previews, hooks);
    list.resize(200, 700);
    list.show();
    settle();
    auto* row = list.findChild<QWidget*>(AreaEditorKeys::previewRow(2, 0));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    settle();
    EXPECT_EQ(services.page.currentAreaId(), 2);
    EXPECT_TRUE(previews.isSelected(2));
    EXPECT_FALSE(previews.isSelected(1));

    // The current row again: nothing, unless every preview is selected.
    previews.selectAll();
    settle();
    // The row is looked up again for each click, since a pointer from before a selection change
    // may belong to a replaced row.
    QTest::mouseClick(list.findChild<QWidget*>(AreaEditorKeys::previewRow(2, 0)), Qt::LeftButton);
    settle();
    // The tap on the current row ends the all-selection and falls back to that single slot, so
    // slot 3 is no longer selected.
    EXPECT_FALSE(previews.isAllSelect());
    EXPECT_FALSE(previews.isSelected(3));

    // During teaching a refused confirmation keeps everything.
    services.page.setIsTeaching(true);
    settle();
    QTest::mouseClick(list.findChild<QWidget*>(AreaEditorKeys::previewRow(3, 0)), Qt::LeftButton);
    settle();
    // Exactly one question so far: the two earlier taps, made outside teaching, did not ask.
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(services.page.currentAreaId(), 2);
    EXPECT_TRUE(services.page.isTeaching());
    allowLeave = true;
    QTest::mouseClick(list.findChild<QWidget*>(AreaEditorKeys::previewRow(3, 0)), Qt::LeftButton);
    settle();
    EXPECT_EQ(services.page.currentAreaId(), 3);
    // An accepted confirmation both moves to the tapped slot and ends teaching.
    EXPECT_FALSE(services.page.isTeaching());
}

// A two-layer sensor: each entry holds the area number and a row per layer; the row tap makes
// the slot current (heavy frame, shaded label). On the region parameter page a tap anywhere on
// the entry selects the whole area and shades its number; on the reference editor one entry.
// Each list keeps to its own page, whatever mode is on screen when it is rebuilt.
TEST_F(AreaPreviewListTest, MultiLayerEntriesAndTheirModes) {
    // The sensor information, the layer count, the slot count, the model and the previews are all
    // switched to 3 areas of 2 layers, 6 slots, before a list is built. Leaving one at the
    // fixture's single layer would make the slot numbers disagree.
    services.info = std::make_shared<qor::VntInformation>(std::vector<qor::InformationRecord>{
        {"supports_multi_layer", qor::ParameterType::binDigit, "1"},
        {"number_of_layers", qor::ParameterType::unsignedDecimal, "2"}});
    services.layers = 2;
    services.connected = true;
    model.initialize(30000, true, 3, 3, 2);
    services.slotCount = 6;
    previews.initialize(true, 3, 2);
    qor::LayerRecord layer = model.editData(2, 1);
    layer.setRegion(0, std::make_shared<qor::RegionArcRecord>(qor::RegionRecord(0), 3000.0, -45.0, 225.0));
    // The record pairs the edited layer with the unedited one. The arc makes them differ, which is
    // what marks area 2, layer 1 as edited.
    model.replaceRecord(model.slotOf(2, 1), LayerEditRecord(2, layer, qor::LayerRecord::empty(1, 3)));
    model.setError(1, 0);

    AreaPreviewWidget list(ViewMode::areaEditor, model, previews, {});
    list.resize(260, 900);
    list.show();
    settle();
    // Takes the list as a parameter because several lists are alive at once and use the same row
    // keys. A missing row gives null.
    auto labelOf = [](AreaPreviewWidget& in, int area, int l) {
        QWidget* row = in.findChild<QWidget*>(AreaEditorKeys::previewRow(area, l));
        return row ? row->findChild<QLabel*>() : nullptr;
    };
    auto label = [&](int area, int l) { return labelOf(list, area, l); };
    ASSERT_NE(list.findChild<QLabel*>(AreaEditorKeys::previewAreaCell(2)), nullptr);
    EXPECT_EQ(list.findChild<QLabel*>(AreaEditorKeys::previewAreaCell(2))->text(), QStringLiteral("2"));
    // Layer numbers are shown counting from one, so layer 1 reads L2.
    EXPECT_EQ(label(2, 1)->text(), QStringLiteral("L2"));
    EXPECT_EQ(label(2, 1)->property("editState").toString(), QStringLiteral("#00BFA5"));
    EXPECT_EQ(label(1, 0)->property("editState").toString(), QStringLiteral("#F44336"));
    EXPECT_EQ(label(2, 0)->property("editState").toString(), QStringLiteral("transparent"));

    QTest::mouseClick(list.findChild<QWidget*>(AreaEditorKeys::previewRow(2, 1)), Qt::LeftButton);
    settle();
    EXPECT_EQ(services.page.currentAreaId(), 2);
    EXPECT_EQ(services.page.currentLayerIdValue(), 1);
    // Area 2, layer 1 is slot 2 * 2 + 1 = 5; its sibling layer 0 is slot 4 and stays unselected.
    EXPECT_TRUE(previews.isSelected(5));
    EXPECT_FALSE(previews.isSelected(4));
    EXPECT_TRUE(label(2, 1)->property("selected").toBool());
    EXPECT_FALSE(label(2, 0)->property("selected").toBool());

    // Without a sensor the error shows as no mark.
    services.connected = false;
    list.rebuild();
    // Carries out pending deleteLater() calls, which processEvents() does not do here. Otherwise
    // findChild() could return an old row still waiting for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(label(1, 0)->property("editState").toString(), QStringLiteral("transparent"));

    services.view = AreaEditorTestServices::View::regionParameter;
    AreaPreviewWidget regionList(ViewMode::regionParameter, model, previews, {});
    regionList.resize(260, 900);
    regionList.show();
    settle();
    // The click lands on the entry, not on a layer row, so it names an area without a layer. The
    // current layer remains 1 from the earlier tap.
    QTest::mouseClick(regionList.findChild<QWidget*>(AreaEditorKeys::previewEntry(1)), Qt::LeftButton);
    settle();
    EXPECT_EQ(services.page.currentAreaId(), 1);
    EXPECT_EQ(services.page.currentLayerIdValue(), 1);  // the layer stays
    EXPECT_EQ(previews.getSelectedAreaId(), (std::vector<int>{1}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NE(regionList.findChild<QLabel*>(AreaEditorKeys::previewAreaCell(1))->styleSheet().indexOf("rgba"), -1);
    EXPECT_FALSE(labelOf(regionList, 1, 0)->property("selected").toBool());  // no slot shading on this page

    services.view = AreaEditorTestServices::View::refAreaEditor;
    AreaPreviewWidget referenceList(ViewMode::refAreaEditor, model, previews, {});
    referenceList.show();
    settle();
    // The reference list has no entry for area 1 and no number cell even for area 0, yet it does
    // have a row for area 0, layer 1.
    EXPECT_EQ(referenceList.findChild<QWidget*>(AreaEditorKeys::previewEntry(1)), nullptr);
    EXPECT_EQ(referenceList.findChild<QLabel*>(AreaEditorKeys::previewAreaCell(0)), nullptr);
    ASSERT_NE(referenceList.findChild<QWidget*>(AreaEditorKeys::previewRow(0, 1)), nullptr);

    // The area editor's list, rebuilt (the selection changed) while the reference editor is on
    // screen, still holds every area with its number cell.
    previews.selectSinglePreview(3);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (int area = 0; area < 3; ++area) {
        EXPECT_NE(list.findChild<QWidget*>(AreaEditorKeys::previewEntry(area)), nullptr) << area;
        EXPECT_NE(list.findChild<QLabel*>(AreaEditorKeys::previewAreaCell(area)), nullptr) << area;
    }
    ASSERT_NE(label(1, 1), nullptr);
    EXPECT_TRUE(label(1, 1)->property("selected").toBool());
}

// The rows show the edit marks and the current slot: an edit that marks a slot edited, and a
// new current slot, rebuild them; further moves of a point in an edited slot leave them.
TEST_F(AreaPreviewListTest, RowsFollowEditMarksAndTheCurrentSlotNotEveryPointMoved) {
    // Area 3 as read from the sensor: empty, and unedited.
    model.replaceRecord(model.slotOf(3, 0), LayerEditRecord(3, qor::LayerRecord::empty(0, 3), qor::LayerRecord::empty(0, 3)));
    AreaPreviewWidget list(ViewMode::areaEditor, model, previews, {});
    list.resize(260, 900);
    list.show();
    settle();
    // Also removes replaced rows for good, so that a QPointer to such a row turns null and the
    // check for kept rows means something.
    const auto settleAll = [this] {
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    const auto markOf = [&list](int area) {
        QWidget* row = list.findChild<QWidget*>(AreaEditorKeys::previewRow(area, 0));
        QLabel* label = row ? row->findChild<QLabel*>() : nullptr;
        return label ? label->property("editState").toString() : QStringLiteral("<none>");
    };
    // Replaces region 0 of area 3 by a polygon whose second vertex is at x, standing in for one
    // step of a point drag.
    const auto pointAt = [this](int x) {
        qor::LayerRecord layer = model.editData(3, 0);
        layer.setRegion(0, std::make_shared<qor::RegionPolygonRecord>(
                               qor::RegionRecord(0), std::vector<qor::IntPoint>{{-1000, 2000}, {x, 2000}, {0, 5000}, {0, 0}}));
        model.updateEditLayer(3, 0, layer);
    };
    ASSERT_EQ(markOf(3), QStringLiteral("transparent"));
    pointAt(1000);
    settleAll();
    EXPECT_EQ(markOf(3), QStringLiteral("#00BFA5"));
    // Taken after the first edit has set the mark, since that edit rebuilds the rows. From here
    // the pointer turns null if the row is destroyed.
    QPointer<QWidget> row = list.findChild<QWidget*>(AreaEditorKeys::previewRow(3, 0));
    for (const int x : {1500, 2000, 2500}) {
        pointAt(x);
        settleAll();
        EXPECT_TRUE(row) << "rows kept while only a point moves";
    }
    // Back to the unedited layer: no mark.
    model.undo(3, 0);
    // Four undo calls match the four edits, with x at 1000, 1500, 2000 and 2500, and lead back to
    // the empty layer.
    model.undo(3, 0);
    model.undo(3, 0);
    model.undo(3, 0);
    settleAll();
    EXPECT_EQ(markOf(3), QStringLiteral("transparent"));

    // Another current slot: its frame is drawn heavy.
    services.page.setCurrentAreaId(3);
    settleAll();
    QWidget* current = list.findChild<QWidget*>(AreaEditorKeys::previewRow(3, 0));
    ASSERT_NE(current, nullptr);
    bool heavy = false;
    // The heavy frame is a property on some descendant of the row. Children without the property
    // read as false, so one match is enough.
    for (QWidget* child : current->findChildren<QWidget*>()) heavy = heavy || child->property("current").toBool();
    EXPECT_TRUE(heavy);
}

TEST_F(AreaPreviewListTest, PageGrabsAtBothSizesInBothLanguages) {
    // Shots go to KO_SCREENSHOT_DIR when set; otherwise the page is only rendered.
    const QString dir = qEnvironmentVariable("KO_SCREENSHOT_DIR");
    // Area 2 holds the arc from SetUp, so the grabbed page shows a shape in its current slot.
    services.page.setCurrentAreaId(2);
    previews.selectSinglePreview(2);
    for (const AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        // The language is set before the page is constructed, and each page is destroyed before
        // the next combination starts.
        LocaleSettings::instance().useLocale(locale);
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            EditorModePage page(model, previews, {});
            page.resize(size);
            page.show();
            settle();
            previews.flush();
            settle();
            const QPixmap shot = page.grab();
            // grab() sizes its pixmap in device pixels, so this equality needs a device pixel
            // ratio of 1.
            EXPECT_EQ(shot.size(), size);
            if (!dir.isEmpty()) {
                // Gives names such as areaEditor_en_1280x720.png, one per language and size, so
                // the four shots do not overwrite each other.
                shot.save(QDir(dir).filePath(QStringLiteral("areaEditor_%1_%2x%3.png")
                                                 .arg(locale == AppLocale::en ? "en" : "ja")
                                                 .arg(size.width())
                                                 .arg(size.height())));
            }
        }
    }
    // The locale is process-wide, so it is put back for tests that run later. The loop has no
    // fatal assertion that would skip this line.
    LocaleSettings::instance().useLocale(AppLocale::en);
}

}  // namespace
}  // namespace app::test
