// The three editing pages (area editor, reference area editor, region parameters) in the root page
// against the loopback sensor: the tool bar's trailing button folds the preview list on each of
// them and each page's list keeps to its own page, select-all veils the region panel at once, the
// region parameter page marks the area it edits however it is entered (also on a sensor whose
// status read is a full information read), the reference region panel folds, the left columns keep the
// canvas in one place and the region parameter headers are shown whole.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "Button/CustomIconButton.h"
#include "app/Translations.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/EditorMode/RegionSettingWidget.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvas.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageKeys.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "Page/Main/RootPage.h"
#include "SensorEmulator.h"
#include "i18n/LocaleSettings.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

bool isWhite(const QColor& colour) { return colour.red() > 250 && colour.green() > 250 && colour.blue() > 250; }

class EditorPagesWiringTest : public shelltest::SensorWindowFixture, public ::testing::WithParamInterface<AppLocale> {
protected:
    void SetUp() override {
        SensorWindowFixture::SetUp();
        if (HasFatalFailure()) return;
        LocaleSettings::instance().useLocale(GetParam());
        sensor.installDefaultSensor(sensorProfile());
        openWindow();
        connectByMenu();
    }

    // The emulated sensor: three layers of two areas each, empty unless a fixture says otherwise.
    virtual emulator::SensorProfile sensorProfile() const { return {}; }

    QWidget* page() { return root().contentView().currentPage(); }

    // The side menu's button of a mode (the two parameter modes share their key: told apart by
    // their labels).
    inputs::CustomIconButton* modeButton(ViewMode mode) {
        const auto& keys = WidgetTestKeys::sideMenu();
        const auto& labels = Translations::current().common().sideMenu();
        QString key;
        QString label;
        switch (mode) {
            case ViewMode::monitor:
                key = keys.monitor().value();
                label = labels.monitor();
                break;
            case ViewMode::areaEditor:
                key = keys.editor().value();
                label = labels.areaEdit();
                break;
            case ViewMode::refAreaEditor:
                key = keys.editor().value();
                label = labels.refAreaEdit();
                break;
            case ViewMode::regionParameter:
                key = keys.parameters().value();
                label = labels.regionParam();
                break;
            default:
                return nullptr;
        }
        for (auto* button : root().findChildren<inputs::CustomIconButton*>(key)) {
            if (button->options().tooltip == label) return button;
        }
        return nullptr;
    }

    void open(ViewMode mode) {
        inputs::CustomIconButton* button = modeButton(mode);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isVisible() && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(shelltest::runUntil([&] {
            return !root().contentView().isSwitching() &&
                   root().sharedState().contentViewNotifier().currentViewMode() == mode && page() &&
                   page()->isVisible();
        }, 10000));
        shelltest::spinEvents();
    }

    // A control of the page on display, once it is shown (a list rebuilt a moment ago may still
    // hold its hidden former rows).
    template <typename T = QWidget>
    T* shown(const QString& key) {
        T* widget = nullptr;
        shelltest::runUntil([&] {
            widget = nullptr;
            for (T* candidate : page() ? page()->findChildren<T*>(key) : QList<T*>()) {
                if (candidate->isVisible()) widget = candidate;
            }
            return widget != nullptr;
        }, 5000);
        return widget;
    }

    // Presses a tool bar button that must be enabled.
    void press(const QString& key) {
        auto* button = root().findChild<inputs::CustomIconButton*>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        ASSERT_TRUE(button->isVisible() && button->isEnabled()) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The preview row of (area, 0) tapped in the area editor.
    void chooseArea(int area) {
        auto* row = shown(AreaEditorKeys::previewRow(area, 0));
        ASSERT_NE(row, nullptr) << area;
        QTest::mouseClick(row, Qt::LeftButton);
        ASSERT_TRUE(shelltest::runUntil([&] { return root().editState().editorPage().currentAreaId() == area; }));
        shelltest::spinEvents();
    }

    // A click where the pointer is over `target`, delivered to whatever the window has there.
    void clickThroughWindow(QWidget* target) {
        const QPoint inWindow = target->mapTo(&window, target->rect().center());
        QWidget* hit = window.childAt(inWindow);
        ASSERT_NE(hit, nullptr);
        QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(&window, inWindow));
        shelltest::spinEvents();
    }

    // Area 0, layer 1 chosen in the area editor, the link taken down and made again from the
    // monitor: back on Area Edit the list marks the slot the panel edits, and only that one.
    void checkSlotMarkedAfterReconnecting() {
        ASSERT_NO_FATAL_FAILURE(open(ViewMode::areaEditor));
        auto* row = shown(AreaEditorKeys::previewRow(0, 1));
        ASSERT_NE(row, nullptr);
        QTest::mouseClick(row, Qt::LeftButton);
        EditorModePageNotifier& state = root().editState().editorPage();
        ASSERT_TRUE(shelltest::runUntil([&] { return state.currentAreaId() == 0 && state.currentLayerIdValue() == 1; }));

        ASSERT_NO_FATAL_FAILURE(open(ViewMode::monitor));
        auto connected = [&] { return root().sensorState().connectingNotifier().value(); };
        ASSERT_TRUE(shelltest::chooseMenuItem(root(), MenuBarWidget::Menu::communication,
                                              QStringLiteral("menuBar.connection.disconnect")));
        ASSERT_TRUE(shelltest::runUntil([&] { return !connected(); }, 60000));
        ASSERT_NO_FATAL_FAILURE(connectByMenu());
        ASSERT_NO_FATAL_FAILURE(open(ViewMode::areaEditor));

        const int area = static_cast<int>(state.currentAreaId());
        const int layer = static_cast<int>(state.currentLayerIdValue());
        ASSERT_TRUE(root().editState().previews().isExpanded());
        int marked = 0;
        for (int a : {0, 1}) {
            for (int l : {0, 1, 2}) {
                QWidget* slot = shown(AreaEditorKeys::previewRow(a, l));
                ASSERT_NE(slot, nullptr) << a << "," << l;
                QLabel* label = slot->findChild<QLabel*>();
                ASSERT_NE(label, nullptr);
                QWidget* frame = nullptr;
                for (QWidget* child : slot->findChildren<QWidget*>()) {
                    if (child->property("current").isValid()) frame = child;
                }
                ASSERT_NE(frame, nullptr);
                const bool edited = a == area && l == layer;
                EXPECT_EQ(label->property("selected").toBool(), edited) << a << "," << l;
                EXPECT_EQ(frame->property("current").toBool(), edited) << a << "," << l;
                marked += edited ? 1 : 0;
            }
        }
        EXPECT_EQ(marked, 1) << "panel edits " << area << "," << layer;
    }

    // Area 1 chosen in the area editor, the region parameter page entered from each other editing
    // page and the monitor shades area 1's number cell and no other; then area 0 chosen in the
    // page's own selector is the one shaded.
    void checkRegionParameterShading() {
        ASSERT_NO_FATAL_FAILURE(open(ViewMode::areaEditor));
        ASSERT_NO_FATAL_FAILURE(chooseArea(1));  // the emulated three-layer sensor has areas 0 and 1
        for (ViewMode from : {ViewMode::areaEditor, ViewMode::monitor, ViewMode::refAreaEditor}) {
            ASSERT_NO_FATAL_FAILURE(open(from));
            ASSERT_NO_FATAL_FAILURE(open(ViewMode::regionParameter));
            ASSERT_EQ(root().editState().editorPage().currentAreaId(), 1);
            for (int area : {0, 1}) {
                auto* cell = shown(AreaEditorKeys::previewAreaCell(area));
                ASSERT_NE(cell, nullptr) << area;
                shelltest::spinEvents();
                const QColor inside = cell->grab().toImage().pixelColor(cell->width() / 2, 3);
                EXPECT_EQ(!isWhite(inside), area == 1) << "from mode " << static_cast<int>(from) << ", area " << area;
            }
        }

        // Another area chosen in the page's selector is the one shaded.
        auto* selector = shown<QComboBox>(QStringLiteral("regionParameter.areaId"));
        ASSERT_NE(selector, nullptr);
        selector->setCurrentIndex(0);
        emit selector->activated(0);
        shelltest::spinEvents();
        for (int area : {0, 1}) {
            auto* cell = shown(AreaEditorKeys::previewAreaCell(area));
            ASSERT_NE(cell, nullptr) << area;
            EXPECT_EQ(!isWhite(cell->grab().toImage().pixelColor(cell->width() / 2, 3)), area == 0) << area;
        }
    }
};

}  // namespace

// On each editing page the trailing button narrows the preview list to its label cells and widens
// it again; on the monitor it shows and hides the data table.
TEST_P(EditorPagesWiringTest, TrailingButtonFoldsThePreviewListOnTheEditingPagesAndTheTableOnTheMonitor) {
    const QString trailing = QStringLiteral("toolBar.trailing");
    for (ViewMode mode : {ViewMode::areaEditor, ViewMode::refAreaEditor, ViewMode::regionParameter}) {
        ASSERT_NO_FATAL_FAILURE(open(mode));
        auto* list = shown(AreaEditorKeys::previewList());
        ASSERT_NE(list, nullptr) << static_cast<int>(mode);
        const int wide = list->width();
        ASSERT_NO_FATAL_FAILURE(press(trailing));
        EXPECT_TRUE(shelltest::runUntil([&] { return list->width() < wide; }, 3000)) << static_cast<int>(mode);
        ASSERT_NO_FATAL_FAILURE(press(trailing));
        EXPECT_TRUE(shelltest::runUntil([&] { return list->width() == wide; }, 3000)) << static_cast<int>(mode);
        EXPECT_TRUE(root().editState().previews().isExpanded());
    }

    ASSERT_NO_FATAL_FAILURE(open(ViewMode::monitor));
    const bool before = root().canvasController().isDataTableVisible();
    ASSERT_NO_FATAL_FAILURE(press(trailing));
    EXPECT_TRUE(shelltest::runUntil([&] { return root().canvasController().isDataTableVisible() != before; }));
    ASSERT_NO_FATAL_FAILURE(press(trailing));
    EXPECT_TRUE(shelltest::runUntil([&] { return root().canvasController().isDataTableVisible() == before; }));
}

// Folding the preview list on the reference editor leaves the area editor's list its own: back on
// Area Edit the header reads "Area", every area of the sensor has its entry, and a tap on a row of
// another area makes that area current. The narrow folded list cuts its header's title to fit.
TEST_P(EditorPagesWiringTest, AreaEditorListKeepsItsAreasAfterTheReferenceEditorFoldedIt) {
    ASSERT_NO_FATAL_FAILURE(open(ViewMode::areaEditor));
    ASSERT_NO_FATAL_FAILURE(open(ViewMode::refAreaEditor));
    auto* referenceHeader = shown<QLabel>(AreaEditorKeys::previewHeader());
    ASSERT_NE(referenceHeader, nullptr);
    EXPECT_EQ(referenceHeader->text().toStdString(),
              Translations::current().area().areaPreview().referenceArea().toStdString());
    auto* referenceList = shown(AreaEditorKeys::previewList());
    ASSERT_NE(referenceList, nullptr);
    const int wide = referenceList->width();
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("toolBar.trailing")));
    ASSERT_TRUE(shelltest::runUntil([&] { return referenceList->width() < wide; }));
    shelltest::spinEvents();
    // The folded list's header shows what fits of its title, the whole title as its tooltip.
    referenceHeader = shown<QLabel>(AreaEditorKeys::previewHeader());
    ASSERT_NE(referenceHeader, nullptr);
    EXPECT_LE(referenceHeader->fontMetrics().horizontalAdvance(referenceHeader->text()),
              referenceHeader->contentsRect().width())
        << referenceHeader->text().toStdString();
    EXPECT_EQ(referenceHeader->toolTip().toStdString(),
              Translations::current().area().areaPreview().referenceArea().toStdString());

    ASSERT_NO_FATAL_FAILURE(open(ViewMode::areaEditor));
    auto* header = shown<QLabel>(AreaEditorKeys::previewHeader());
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->text().toStdString(), Translations::current().area().areaPreview().area().toStdString());
    for (int area : {0, 1}) EXPECT_NE(shown(AreaEditorKeys::previewEntry(area)), nullptr) << area;
    ASSERT_NO_FATAL_FAILURE(chooseArea(1));
    EXPECT_EQ(root().editState().editorPage().currentAreaId(), 1);
}

// Select-all veils the region panel before anything else happens, so a click on OUT3 right after
// it lands on the veil and leaves the current region as it was.
TEST_P(EditorPagesWiringTest, SelectAllVeilsTheRegionPanelAtOnce) {
    ASSERT_NO_FATAL_FAILURE(open(ViewMode::areaEditor));
    ASSERT_NO_FATAL_FAILURE(chooseArea(1));
    auto* panel = shown<RegionSettingWidget>(AreaEditorKeys::regionSetting());
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->isVeiled());
    EditorModePageNotifier& state = root().editState().editorPage();
    const auto region = state.currentRegionId();
    auto* out3 = shown(AreaEditorKeys::regionButton(2));
    ASSERT_NE(out3, nullptr);
    ASSERT_NE(region, 2);

    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("toolBar.edit.selectAll")));
    ASSERT_TRUE(root().editState().previews().isAllSelect());
    EXPECT_TRUE(panel->isVeiled());
    ASSERT_NO_FATAL_FAILURE(clickThroughWindow(out3));
    EXPECT_EQ(state.currentRegionId(), region);
    EXPECT_TRUE(panel->isVeiled());

    // Back to the single slot: the veil goes and OUT3 answers.
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("toolBar.edit.selectAll")));
    EXPECT_FALSE(panel->isVeiled());
    out3 = shown(AreaEditorKeys::regionButton(2));
    ASSERT_NE(out3, nullptr);
    ASSERT_NO_FATAL_FAILURE(clickThroughWindow(out3));
    EXPECT_EQ(state.currentRegionId(), 2);
}

// Entered from the area editor, the monitor or the reference area editor, the region parameter
// page shades the number cell of the area it edits, and only that one.
TEST_P(EditorPagesWiringTest, RegionParameterPageShadesItsAreaWhereverItIsEnteredFrom) {
    ASSERT_NO_FATAL_FAILURE(checkRegionParameterShading());
}

// With only the current area selected, Delete on the region parameter page sets that area's
// parameters to their defaults and leaves the other area's edits alone.
TEST_P(EditorPagesWiringTest, RegionParameterDeleteKeepsToTheCurrentArea) {
    ASSERT_NO_FATAL_FAILURE(open(ViewMode::areaEditor));
    ASSERT_NO_FATAL_FAILURE(chooseArea(1));
    ASSERT_NO_FATAL_FAILURE(open(ViewMode::regionParameter));
    RegionParameterPageNotifier& parameters = root().editState().regionPage();
    parameters.updateEditValue(0, 0, "on_delay", 7);
    parameters.updateEditValue(1, 0, "on_delay", 8);
    shelltest::spinEvents();
    ASSERT_FALSE(root().editState().previews().isAllSelect());
    ASSERT_NO_FATAL_FAILURE(press(QStringLiteral("toolBar.edit.delete")));
    ASSERT_TRUE(shelltest::runUntil([&] { return parameters.isAreaDefault(1); }));
    EXPECT_EQ(parameters.editValue(0, 0, "on_delay"), std::optional<std::int64_t>(7));
    EXPECT_FALSE(parameters.isAreaDefault(0));
}

// A value typed on the region parameter page and not yet confirmed belongs to the area it was
// typed for: choosing another area in the preview list stores it there first, and the newly
// chosen area keeps its own value.
TEST_P(EditorPagesWiringTest, ATypedRegionParameterStaysWithItsAreaWhenThePreviewListChangesArea) {
    ASSERT_NO_FATAL_FAILURE(open(ViewMode::regionParameter));
    RegionParameterPageNotifier& parameters = root().editState().regionPage();
    ASSERT_EQ(root().editState().editorPage().currentAreaId(), 0);
    const auto before = parameters.editValue(0, 0, "on_delay");
    const auto otherBefore = parameters.editValue(1, 0, "on_delay");
    ASSERT_TRUE(before && otherBefore);

    auto* row = shown(QStringLiteral("regionParameter.row.0"));
    ASSERT_NE(row, nullptr);
    QWidget* item = row->findChild<QWidget*>(QStringLiteral("on_delay"));
    auto* field = item ? item->findChild<QLineEdit*>() : nullptr;
    ASSERT_NE(field, nullptr);
    // The field shows the value with the item's offset; one step up is typed.
    bool shownOk = false;
    const std::int64_t shownBefore = field->text().toLongLong(&shownOk);
    ASSERT_TRUE(shownOk) << field->text().toStdString();
    window.activateWindow();
    ASSERT_TRUE(shelltest::runUntil([&] { return QApplication::activeWindow() == &window; }));
    QTest::mouseClick(field, Qt::LeftButton);
    ASSERT_TRUE(shelltest::runUntil([&] { return field->hasFocus(); }));
    field->selectAll();
    QTest::keyClicks(field, QString::number(shownBefore + 1));

    auto* entry = shown(AreaEditorKeys::previewEntry(1));
    ASSERT_NE(entry, nullptr);
    QTest::mouseClick(entry, Qt::LeftButton);
    ASSERT_TRUE(shelltest::runUntil([&] { return root().editState().editorPage().currentAreaId() == 1; }));
    shelltest::spinEvents();
    EXPECT_EQ(parameters.editValue(0, 0, "on_delay"), std::optional<std::int64_t>(*before + 1));
    EXPECT_EQ(parameters.editValue(1, 0, "on_delay"), otherBefore);
}

// Disconnected and connected again from the monitor, the area editor's list marks the slot its
// panel edits, and only that one: the row shaded as selected and, while expanded, framed as
// current.
TEST_P(EditorPagesWiringTest, AreaEditorMarksItsSlotAfterReconnectingFromTheMonitor) {
    ASSERT_NO_FATAL_FAILURE(checkSlotMarkedAfterReconnecting());
}

// A click on an entry of the region parameter page's list leaves the keyboard focus on the list,
// marked as focused, and Space there keeps the page.
TEST_P(EditorPagesWiringTest, RegionParameterListKeepsTheFocusOnAClick) {
    ASSERT_NO_FATAL_FAILURE(open(ViewMode::regionParameter));
    window.activateWindow();
    ASSERT_TRUE(shelltest::runUntil([&] { return QApplication::activeWindow() == &window; }));
    auto* list = shown(AreaEditorKeys::previewList());
    ASSERT_NE(list, nullptr);
    for (int area : {1, 0}) {
        auto* entry = shown(AreaEditorKeys::previewEntry(area));
        ASSERT_NE(entry, nullptr) << area;
        QTest::mouseClick(entry, Qt::LeftButton);
        ASSERT_TRUE(shelltest::runUntil([&] { return root().editState().editorPage().currentAreaId() == area; }));
        shelltest::spinEvents();
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus == list || list->isAncestorOf(focus))
            << area << ": " << (focus ? focus->objectName().toStdString() : std::string("none"));
        QWidget* mark = list->findChild<QWidget*>(AreaEditorKeys::previewFocusMark());
        ASSERT_NE(mark, nullptr);
        EXPECT_TRUE(mark->isVisible()) << area;
        EXPECT_EQ(mark->geometry(), list->rect()) << area;
        shelltest::grabIfAsked(&window, QStringLiteral("regionListFocus-%1-%2").arg(static_cast<int>(GetParam())).arg(area));

        QTest::keyClick(focus ? focus : list, Qt::Key_Space);
        shelltest::spinEvents();
        EXPECT_EQ(root().sharedState().contentViewNotifier().currentViewMode(), ViewMode::regionParameter) << area;
        EXPECT_EQ(root().editState().editorPage().currentAreaId(), area);
    }
}

// "Reference Region" folds its panel like "Parameters" above it.
TEST_P(EditorPagesWiringTest, ReferenceRegionPanelFolds) {
    ASSERT_NO_FATAL_FAILURE(open(ViewMode::refAreaEditor));
    auto* header = shown<QPushButton>(ReferencePageKeys::regionHeader());
    ASSERT_NE(header, nullptr);
    EXPECT_TRUE(header->text().endsWith(Translations::current().area().referenceAreaMode().region().title()));
    auto* table = shown(ReferencePageKeys::table());
    ASSERT_NE(table, nullptr);
    header->click();
    EXPECT_TRUE(shelltest::runUntil([&] { return !table->isVisible(); }));
    header->click();
    EXPECT_TRUE(shelltest::runUntil([&] { return table->isVisible(); }));
}

// The area editor's and the reference editor's left columns are equally wide, so the canvas
// starts at the same place on both pages.
TEST_P(EditorPagesWiringTest, LeftColumnsKeepTheCanvasInPlace) {
    ASSERT_NO_FATAL_FAILURE(open(ViewMode::areaEditor));
    auto* regionPanel = shown(AreaEditorKeys::regionSetting());
    auto* editorCanvas = page()->findChild<MultiMeasurementCanvas*>();
    ASSERT_TRUE(regionPanel && editorCanvas);
    const int panelWidth = regionPanel->width();
    const int canvasLeft = editorCanvas->mapTo(&window, QPoint(0, 0)).x();

    ASSERT_NO_FATAL_FAILURE(open(ViewMode::refAreaEditor));
    auto* referenceColumn = shown(ReferencePageKeys::settingColumn());
    auto* referenceCanvas = page()->findChild<MultiMeasurementCanvas*>();
    ASSERT_TRUE(referenceColumn && referenceCanvas);
    EXPECT_EQ(referenceColumn->width(), panelWidth);
    EXPECT_EQ(referenceCanvas->mapTo(&window, QPoint(0, 0)).x(), canvasLeft);
}

// Each column header of the region parameter table reads the parameter's name and unit in full
// and has the room to show them.
TEST_P(EditorPagesWiringTest, RegionParameterHeadersAreShownWhole) {
    ASSERT_NO_FATAL_FAILURE(open(ViewMode::regionParameter));
    auto* header = shown(QStringLiteral("regionParameter.header"));
    ASSERT_NE(header, nullptr);
    const auto& parameter = Translations::current().area().regionSetting().regions().parameter();
    const QString minimum =
        parameter.minDetectable().title() + QStringLiteral(" (") + parameter.minDetectable().unit() + QStringLiteral(")");
    const auto labels = header->findChildren<QLabel*>();
    ASSERT_FALSE(labels.isEmpty());
    bool sawMinimum = false;
    for (QLabel* label : labels) {
        sawMinimum = sawMinimum || label->text() == minimum;
        const int flags = static_cast<int>(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, label->width(), 10000), flags, label->text());
        EXPECT_LE(needed.width(), label->width()) << label->text().toStdString();
        EXPECT_LE(needed.height(), label->height()) << label->text().toStdString();
    }
    EXPECT_TRUE(sawMinimum);
}

// A three-layer sensor of the other model (Ethernet only: a status read is a full information
// read, which sizes the preview list afresh), holding a configuration: regions of every type, some
// shifted off the sensor's origin, region parameters and a reference area.
class PopulatedEditorPagesWiringTest : public EditorPagesWiringTest {
protected:
    emulator::SensorProfile sensorProfile() const override {
        emulator::SensorProfile profile;
        profile.populated = true;
        profile.model = emulator::SensorModelKind::krx62tbm;
        return profile;
    }
};

TEST_P(PopulatedEditorPagesWiringTest, RegionParameterPageShadesItsAreaWhereverItIsEnteredFrom) {
    ASSERT_NO_FATAL_FAILURE(checkRegionParameterShading());
}

TEST_P(PopulatedEditorPagesWiringTest, AreaEditorMarksItsSlotAfterReconnectingFromTheMonitor) {
    ASSERT_NO_FATAL_FAILURE(checkSlotMarkedAfterReconnecting());
}

INSTANTIATE_TEST_SUITE_P(Languages, PopulatedEditorPagesWiringTest, ::testing::Values(AppLocale::en, AppLocale::ja));
INSTANTIATE_TEST_SUITE_P(Languages, EditorPagesWiringTest, ::testing::Values(AppLocale::en, AppLocale::ja));

