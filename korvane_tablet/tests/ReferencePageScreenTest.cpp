/*
 * Drives the reference page's widgets against the page state, service and sensor that
 * ReferenceModeFixture supplies, and checks both directions of the link between them. Most tests
 * set up the state first, build a widget over it, let the event loop run, then click or tap and
 * read the outcome from the state, the widgets or the rendered pixels. Widgets are looked up by
 * object name, so the key functions and the row names are part of what is tested. Changes that
 * arrive through the event loop need a spin or a timed wait before they are checked. The locale is
 * process-wide, so the tests that switch it note the old one and put it back at the end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest/QTest>

#include <algorithm>
#include <utility>

#include "Button/CustomIconButton.h"
#include "Dialog/LibraryStyle.h"
#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/DataTable/TableHeader.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePage.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageKeys.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceSettingWidget.h"
#include "Page/Main/UnhandledError.h"
#include "i18n/LocaleSettings.h"
#include "support/ReferenceModeFixture.h"

namespace app::test {
namespace {

struct ReferencePageScreen : ReferenceModeFixture {
    void configureSensor() override {
        // The base setup goes first, so this entry is added on top of the sensor model that the
        // fixture has already prepared.
        ReferenceModeFixture::configureSensor();
        sensor.model().setInformation("max_outputs", "1", "3");
    }
    template <class T>
    T* find(QWidget& root, const QString& key) {
        // Searches the whole tree below root and needs both the object name and the type T to
        // match; otherwise the result is null, which is why callers assert on it before pressing
        // or reading.
        return root.findChild<T*>(key);
    }
    // A button of this kind counts as enabled when its options carry a press handler. This reads
    // the handler and not QWidget::isEnabled, so the two can be checked separately.
    static bool enabled(inputs::CustomIconButton* button) { return static_cast<bool>(button->options().onPressed); }
    static void spin() { settle(30); }
};

TEST_F(ReferencePageScreen, ButtonsFollowTheEditModeAndTheConnection) {
    // Three steps give three table rows in the same order: step 2 is row 0, step 6 is row 1 and
    // step 10 is row 2. Making 6 the current vertex before the page is built is why row 1 is
    // expected as the tapped one below.
    page->updateEditLayer(0, layerWith(0, {2, 6, 10}));
    page->setCurrentVertex(6);
    // Built on the stack after the fixture's state is filled, so the widget is destroyed at the
    // end of the test body, before the fixture members it refers to.
    ReferencePage screenPage(*page, nullptr, nullptr, nullptr, screen.get());
    screenPage.resize(1000, 700);
    screenPage.show();
    spin();
    auto* add = find<inputs::CustomIconButton>(screenPage, ReferencePageKeys::add());
    auto* remove = find<inputs::CustomIconButton>(screenPage, ReferencePageKeys::remove());
    auto* generate = find<QPushButton>(screenPage, ReferencePageKeys::generate());
    ASSERT_TRUE(add && remove && generate);
    EXPECT_TRUE(enabled(add));
    EXPECT_TRUE(enabled(remove));
    EXPECT_TRUE(generate->isEnabled());
    EXPECT_EQ(page->tableController().rowCount(), 3);
    EXPECT_EQ(page->tableController().tappedIndex(), (CellPosition{1, 0}));

    settle(250);  // taps closer than the double-tap window count as a double tap
    // A tap on row 2 selects that row's step, so the current vertex moves from 6 to 10.
    page->tableController().tap({2, 0});
    EXPECT_EQ(page->currentVertex(), 10);

    settle(250);
    page->tableController().tap({1, 1});
    page->tableController().tap({1, 1});  // double tap: an editor opens in the Y cell
    EXPECT_TRUE(page->tableLogic().isEditing());
    EXPECT_TRUE(history.isBlocked());
    // The edit is played in the order a user would cause it: a new value 200 above the current one
    // for step 6, then loss of focus, then the finish. The history stays blocked while the editor
    // is open and must be free again once the edit is finished, with no double-tapped cell left
    // behind.
    page->tableLogic().onChangedVertexPosition(page->tableLogic().currentValue() + 200, 6, false, 0.0, false);
    page->tableLogic().onFocusChanged(false);
    page->_finishEditVertexPosition();
    EXPECT_FALSE(history.isBlocked());
    EXPECT_FALSE(page->tableController().doubleTappedIndex());

    page->setEditMode(ReferenceEditMode::line);
    // The wait keeps the next tap from pairing with an earlier one. The two taps after it do form
    // a double tap, yet in line mode they must open no editor and leave no cell tapped.
    settle(250);
    page->tableController().tap({1, 0});
    page->tableController().tap({1, 0});
    EXPECT_FALSE(page->tableLogic().isEditing());
    EXPECT_FALSE(enabled(add));
    EXPECT_FALSE(enabled(remove));
    EXPECT_FALSE(page->tableController().tappedIndex());

    page->setEditMode(ReferenceEditMode::point);
    // Calls the handler directly, which works only because returning to point mode has put it
    // back; the line mode checks above found it empty. One press takes the table from 3 rows to 4.
    add->options().onPressed();
    EXPECT_EQ(page->tableController().rowCount(), 4);

    // waitFor runs an event loop until the disconnect has finished; the spin after it lets the
    // page react to the lost connection before Generate is read.
    QCoro::waitFor(service->disconnect());
    spin();
    EXPECT_FALSE(generate->isEnabled());
}

// Generate stops the measurement while the sensor generates. A generation that fails
// unexpectedly is reported, puts the edits back in play, starts the measurement again and
// frees Generate.
TEST_F(ReferencePageScreen, AGenerationThatFailsStartsTheMeasurementAgainAndFreesGenerate) {
    ReferencePage screenPage(*page, nullptr, nullptr, nullptr, screen.get());
    screenPage.resize(1000, 700);
    screenPage.show();
    spin();
    auto* generate = find<QPushButton>(screenPage, ReferencePageKeys::generate());
    ASSERT_NE(generate, nullptr);
    ASSERT_TRUE(generate->isEnabled());
    const auto measuring = [this] { return controller->measurementMonitoringTask().isRunning; };
    pausing = false;
    ASSERT_TRUE(QCoro::waitFor(service->startAcquisition()));
    // The measurement has to be running before Generate is clicked, or a later scan request would
    // not show that it was started again.
    ASSERT_TRUE(waitUntil(measuring, 60000));

    discardFlagFails = true;
    // Emptied just before the click, so that the lines of the first acquisition do not mix with
    // those caused by the generation.
    sensor.clearReceivedLines();
    generate->click();
    const QString failure = QStringLiteral("the edits could not be put aside");
    // The failure may surface in two ways: as exactly one recorded alert containing the text, or
    // as a visible error dialog with a message line equal to it. The first visible dialog with the
    // key decides the result of that poll.
    const auto reported = [&] {
        if (answerer->alertTexts().filter(failure).size() == 1) return true;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == UnhandledError::dialogKey()) {
                const auto lines = w->findChildren<QLabel*>(QStringLiteral("messageLine"));
                return std::any_of(lines.begin(), lines.end(), [&](QLabel* l) { return l->text() == failure; });
            }
        }
        return false;
    };
    ASSERT_TRUE(waitUntil(reported, 60000));
    EXPECT_EQ(reference->generateCount, 1);
    // The scans are asked for again after the generation request.
    const auto scanStart = [](const std::string& header) { return header.ends_with("GT") || header.ends_with("GR"); };
    // Searches from the newest header backwards. The range from rbegin to the last "YS" holds just
    // what was sent after it: with "YS" followed by a header ending in "GT", the search meets the
    // "GT" one first and succeeds. Without any "YS" the poll goes on. The list is kept in a local
    // so that all iterators belong to the same copy.
    EXPECT_TRUE(waitUntil([&] {
        const auto sent = headers();
        const auto generation = std::find(sent.rbegin(), sent.rend(), "YS");
        return generation != sent.rend() && std::find_if(sent.rbegin(), generation, scanStart) != generation;
    }, 60000)) << ::testing::PrintToString(headers());
    // Polled separately, since the button may become free later than the scan request is seen.
    EXPECT_TRUE(waitUntil([&] { return generate->isEnabled(); }, 60000));
    EXPECT_FALSE(discardFlag);
}

TEST_F(ReferencePageScreen, ParameterRowsWriteToThePageState) {
    ReferenceSettingWidget column(*page, screen.get());
    column.show();
    spin();
    auto* row = column.findChild<QWidget*>(QStringLiteral("referencePage.parameter.tolerance"));
    ASSERT_NE(row, nullptr);
    // The value goes in through the page state, and must show up in the edit copy and mark the
    // tolerance's own command as edited.
    page->updateEditParameter("tolerance", 300);
    EXPECT_EQ(page->parameter(EditableObjectType::edit, "tolerance"), 300);
    EXPECT_TRUE(page->isEdited(GetReferenceParameterStateCommand("tolerance")));
}

// The parameter panel of the page: header with the parameters' status dot, Delete (every
// parameter to its default, the tolerance applied to the layers) and Reset (the edits dropped,
// back to what the sensor holds), each enabled only when it would change something.
TEST_F(ReferencePageScreen, ParameterPanelDeletesAndResetsTheParameters) {
    // The sensor holds values other than the defaults; the page shows them unedited.
    page->setParameter({"tolerance", 250}, true);
    page->setParameter({"on_delay", 3}, true);
    page->updateEditLayer(0, layerWith(0, {2, 6}, 2000));
    // Needs both the tolerance and the layer to be set already. The lower limit is the layer's
    // distance less the tolerance, so step 2 gets 2000 - 250 = 1750 here, and 2000 - 100 = 1900
    // once Delete has brought the tolerance to 100.
    page->_applyToleranceToLayer();
    ReferencePage screenPage(*page, nullptr, nullptr, nullptr, screen.get());
    screenPage.resize(1000, 700);
    screenPage.show();
    spin();
    auto* panel = find<QWidget>(screenPage, AreaEditorKeys::parameters());
    auto* header = find<QPushButton>(screenPage, AreaEditorKeys::parametersHeader());
    auto* status = find<QWidget>(screenPage, AreaEditorKeys::parametersStatus());
    auto* remove = find<inputs::CustomIconButton>(screenPage, AreaEditorKeys::parametersDelete());
    auto* reset = find<inputs::CustomIconButton>(screenPage, AreaEditorKeys::parametersReset());
    ASSERT_TRUE(panel && header && status && remove && reset);
    EXPECT_TRUE(header->text().contains(QStringLiteral("Parameters")));
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Delete"));
    EXPECT_EQ(reset->toolTip(), QStringLiteral("Reset"));
    auto* toleranceRow = panel->findChild<QWidget*>(QStringLiteral("referencePage.parameter.tolerance"));
    ASSERT_NE(toleranceRow, nullptr);
    auto* toleranceField = toleranceRow->findChild<QLineEdit*>(QStringLiteral("numericField"));
    ASSERT_NE(toleranceField, nullptr);
    // Renders the status widget afresh on each call and samples its centre, so a change of state
    // must have been processed before the colour is read.
    const auto dot = [&] { return status->grab().toImage().pixelColor(status->width() / 2, status->height() / 2); };
    const auto value = [&](const char* name) { return page->parameter(EditableObjectType::edit, name); };
    const auto minimumAt = [&](int step) { return page->range(0, step).min; };
    // The unmarked colour is taken from the widget itself and serves as the baseline for the later
    // checks that the dot has gone back.
    const QColor none = dot();
    EXPECT_NE(none, inputs::LibraryStyle::edited());
    // Delete has work to do because 250 and 3 differ from the defaults 100 and 0, while Reset has
    // none because nothing is edited yet.
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_EQ(toleranceField->text(), QStringLiteral("250"));
    EXPECT_EQ(minimumAt(2), 1750);

    // Delete: every parameter at its default, edited where the sensor holds another value.
    const int repaintsBefore = previewRepaints;
    QTest::mouseClick(remove, Qt::LeftButton);
    spin();
    EXPECT_EQ(value("tolerance"), 100);
    EXPECT_EQ(value("on_delay"), 0);
    // Delete changes the edit copy alone. The original keeps 250, which is what makes the
    // tolerance count as edited and gives Reset a value to return to.
    EXPECT_EQ(page->parameter(EditableObjectType::original, "tolerance"), 250);
    EXPECT_TRUE(page->isEdited(GetReferenceParameterStateCommand("tolerance")));
    EXPECT_TRUE(page->isEdited(GetReferenceParameterStateCommand("on_delay")));
    EXPECT_FALSE(page->isEdited(GetReferenceParameterStateCommand("off_delay")));
    EXPECT_EQ(minimumAt(2), 1900);
    EXPECT_GT(previewRepaints, repaintsBefore);
    EXPECT_EQ(toleranceField->text(), QStringLiteral("100"));
    EXPECT_EQ(dot(), inputs::LibraryStyle::edited());
    EXPECT_FALSE(remove->isEnabled());
    EXPECT_TRUE(reset->isEnabled());

    // Reset: the edits dropped, the sensor's values back, nothing marked.
    QTest::mouseClick(reset, Qt::LeftButton);
    spin();
    EXPECT_EQ(value("tolerance"), 250);
    EXPECT_EQ(value("on_delay"), 3);
    EXPECT_FALSE(page->isEdited(GetReferenceParameterStateCommand()));
    EXPECT_EQ(minimumAt(2), 1750);
    EXPECT_EQ(toleranceField->text(), QStringLiteral("250"));
    EXPECT_EQ(dot(), none);
    EXPECT_TRUE(remove->isEnabled());
    EXPECT_FALSE(reset->isEnabled());

    // An error shows only while a sensor is connected.
    page->setParameterError("off_delay", true);
    spin();
    EXPECT_EQ(dot(), inputs::LibraryStyle::error());
    // The error set above is not cleared, so the dot's return to the baseline comes from the lost
    // connection alone.
    QCoro::waitFor(service->disconnect());
    spin();
    EXPECT_EQ(dot(), none);

    // The header folds the rows and buttons away, and the page state remembers it.
    QTest::mouseClick(header, Qt::LeftButton);
    spin();
    EXPECT_FALSE(page->isParameterPanelExpanded());
    // isVisible is also false when a parent is hidden, so this holds whether the row itself or a
    // container around it is folded away.
    EXPECT_FALSE(toleranceRow->isVisible());
    EXPECT_FALSE(remove->isVisible());
    QTest::mouseClick(header, Qt::LeftButton);
    spin();
    EXPECT_TRUE(page->isParameterPanelExpanded());
    EXPECT_TRUE(toleranceRow->isVisible());
}

// With every parameter at its default and none edited, neither button has anything to do; a
// parameter the sensor did not report has no row.
TEST_F(ReferencePageScreen, ParameterPanelButtonsRestAtTheDefaults) {
    // The list is cut down to the tolerance before the page is built, so on_delay must get no row
    // even though the state knows that name.
    page->setValidParamList({{"tolerance", qor::ParameterType::unsignedHexadecimal, 4}});
    ReferencePage screenPage(*page, nullptr, nullptr, nullptr, screen.get());
    screenPage.show();
    spin();
    auto* panel = find<QWidget>(screenPage, AreaEditorKeys::parameters());
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(panel->findChild<QWidget*>(QStringLiteral("referencePage.parameter.tolerance")), nullptr);
    EXPECT_EQ(panel->findChild<QWidget*>(QStringLiteral("referencePage.parameter.on_delay")), nullptr);
    EXPECT_FALSE(find<QWidget>(screenPage, AreaEditorKeys::parametersDelete())->isEnabled());
    EXPECT_FALSE(find<QWidget>(screenPage, AreaEditorKeys::parametersReset())->isEnabled());
}

// The vertex table's first column counts steps, in either language, under the theme's grey
// heading (not an error colour).
TEST_F(ReferencePageScreen, VertexTableHeadsItsColumnsWithStepOnGrey) {
    const AppLocale previous = LocaleSettings::instance().currentLocale();
    for (const auto& [locale, step] : {std::pair{AppLocale::en, "Step"}, std::pair{AppLocale::ja, "ステップ"}}) {
        // Switched before the page is constructed, so each pass builds its widgets in the language
        // under test.
        LocaleSettings::instance().useLocale(locale);
        ReferencePage screenPage(*page, nullptr, nullptr, nullptr, screen.get());
        screenPage.resize(1000, 700);
        screenPage.show();
        spin();
        auto* table = find<DataTableWidget>(screenPage, ReferencePageKeys::table());
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->header()->info().titles,
                  (QStringList{QString::fromUtf8(step), QStringLiteral("X[mm]"), QStringLiteral("Y[mm]")}));
        // The pixel is taken near the top left corner, to read the background and not the
        // heading's text.
        const QImage heading = table->header()->grab().toImage();
        EXPECT_EQ(heading.pixelColor(4, 4), QColor(0xE0, 0xE0, 0xE0));
    }
    LocaleSettings::instance().useLocale(previous);
}

// Writes PNGs of the page (English, Japanese) when KO_GRAB_DIR names a folder.
TEST_F(ReferencePageScreen, GrabPage) {
    const QString dir = qEnvironmentVariable("KO_GRAB_DIR");
    // Skipping returns from the test here, before the locale or the page state is touched.
    if (dir.isEmpty()) GTEST_SKIP() << "KO_GRAB_DIR not set";
    QDir().mkpath(dir);
    const AppLocale previous = LocaleSettings::instance().currentLocale();
    auto layer = layerWith(0, {2, 6, 10, 14});
    // The layer, the selected vertex and the changed tolerance are set once ahead of the loop, so
    // both pictures show the same edited state.
    page->updateEditLayer(0, layer);
    page->setCurrentVertex(6);
    page->updateEditParameter("tolerance", 150);
    for (const AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        LocaleSettings::instance().useLocale(locale);
        plugin = PluginFactory::make("KRX-62TBN");
        // New labels are made in each pass because each page is given its own canvas and preview,
        // and the page goes away at the end of the pass.
        auto* canvas = new QLabel(QStringLiteral("canvas"));
        canvas->setAlignment(Qt::AlignCenter);
        canvas->setStyleSheet(QStringLiteral("background: #FAFAFA;"));
        auto* preview = new QLabel(QStringLiteral("preview"));
        preview->setFixedWidth(220);
        ReferencePage screenPage(*page, nullptr, canvas, preview);
        screenPage.resize(1280, 720);
        screenPage.show();
        spin();
        // save returns false when the file cannot be written, so a bad folder fails the test. The
        // files are named reference-en.png and reference-ja.png.
        EXPECT_TRUE(screenPage.grab().save(
            QStringLiteral("%1/reference-%2.png").arg(dir, locale == AppLocale::en ? "en" : "ja")));
    }
    LocaleSettings::instance().useLocale(previous);
}

}  // namespace
}  // namespace app::test
