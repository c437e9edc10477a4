// The sensor-parameter page and the region-parameter page as screens, over the
// page states wired to the loopback sensor emulator. With KO_GRAB_DIR set the
// screenshot test writes both pages at two window sizes in both languages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include "Dialog/MessageAlertDialog.h"
#include "Page/Main/ContentView/ParameterMode/ParameterPage.h"
#include "Page/Main/ContentView/RegionParameterMode/AreaIdDropdown.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterItemWidget.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModePage.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterWidget.h"
#include "Page/Main/ContentView/RegionParameterMode/SetByAreaSwitch.h"
#include "SettingItem/SettingItemWidget.h"
#include "i18n/LocaleSettings.h"
#include "Page/Model/PluginFactory.h"
#include "SettingItem/InputStatusIndicator.h"
#include "support/ParameterModeHarness.h"

using namespace app;
using app::testing_support::ParameterModeHarness;

namespace {

// Gives layout and paint events up to `turns` passes of at most 10 ms each. It waits for no
// condition, so it suits drawing, not results that arrive later.
void spinEvents(int turns = 5) {
    for (int i = 0; i < turns; ++i) QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// Polls for a visible modal dialog and delivers events between looks, which lets a suspended
// coroutine go on and open its question. After `timeoutMs` it gives up and returns null, so
// callers assert the result before using it.
QDialog* waitForDialog(int timeoutMs = 3000) {
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()); d && d->isVisible()) return d;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return nullptr;
}

// The item is searched under the named row, not the whole page, so an item with the same id in
// another row is never returned. A missing row gives null, as does a missing item.
inputs::SettingItemWidget* cell(QWidget* root, const QString& rowName, const QString& id) {
    auto* row = root->findChild<QWidget*>(rowName);
    return row ? row->findChild<inputs::SettingItemWidget*>(id) : nullptr;
}

class ParameterModeScreenTest : public ::testing::Test {
protected:
    // Both page states are filled from the emulator before a test builds its page. The flag is up
    // only for these two reads and down again when the test body starts. `waitFor` blocks until
    // each read has finished, so the local `context` outlives both.
    void SetUp() override {
        ASSERT_TRUE(h.connected());
        h.editDiscardFlag = true;
        QWidget context;
        context.show();
        ASSERT_TRUE(QCoro::waitFor(h.parameterPage->readFromSensor(&context)));
        ASSERT_TRUE(QCoro::waitFor(h.regionPage->readFromSensor(&context)));
        h.editDiscardFlag = false;
    }
    ParameterModeHarness h{"KRX-62TBN"};
};

TEST_F(ParameterModeScreenTest, SensorPageShowsTheModelGroupsOrTheNotSupportedLine) {
    ParameterPage page(*h.parameterPage);
    page.resize(1280, 720);
    page.show();
    // The pattern is anchored at both ends, so only names that end right after the group number
    // are counted.
    EXPECT_EQ(page.findChildren<QWidget*>(QRegularExpression("^sensorParameter\\.group\\.\\d+$")).size(), 3);
    EXPECT_EQ(page.findChild<QLabel*>("sensorParameter.notSupported"), nullptr);

    // A group whose parameters the sensor does not define disappears.
    std::vector<qor::ParameterDefinition> withoutLayer;
    // Copies the model's definitions without "layer_mode". Leaving out this one parameter is
    // enough to take the page from three groups to two.
    for (const auto& d : *h.model->params()) {
        if (d.name != "layer_mode") withoutLayer.push_back(d);
    }
    h.parameterPage->setValidParamList(withoutLayer);
    h.parameterPage->updateEditValue("rain_filter_n", qor::ParameterValue{std::int64_t{0}});  // any notification
    EXPECT_EQ(page.findChildren<QWidget*>(QRegularExpression("^sensorParameter\\.group\\.\\d+$")).size(), 2);

    // The page stays open while its model is taken away, so the line has to appear on a live page,
    // not only on one built without a model.
    h.selectModel(nullptr);
    auto* line = page.findChild<QLabel*>("sensorParameter.notSupported");
    ASSERT_NE(line, nullptr);
    // Only the end of the text is compared, which leaves the page free to put something in front
    // of the translated message.
    EXPECT_TRUE(line->text().endsWith(
        LocaleSettings::instance().currentTranslations().parameter().notSupported().message()));
}

TEST_F(ParameterModeScreenTest, SensorRowsFollowTheMeasurementModeAndShowTheirStatus) {
    ParameterPage page(*h.parameterPage);
    page.show();
    auto* rain = page.findChild<inputs::SettingItemWidget*>("rain_filter_n");
    ASSERT_NE(rain, nullptr);
    // "meas_mode" 0 disables the rain filter at once, before anything is written.
    h.parameterPage->updateEditValue("meas_mode", qor::ParameterValue{std::int64_t{1}});
    // Mode 1 is set first so that the following 0 is seen to turn the row off, rather than finding
    // it already disabled.
    EXPECT_TRUE(rain->logic()->enabled()->value());
    h.parameterPage->updateEditValue("meas_mode", qor::ParameterValue{std::int64_t{0}});
    EXPECT_FALSE(rain->logic()->enabled()->value());
    h.parameterPage->updateEditValue("meas_mode", qor::ParameterValue{std::int64_t{1}});

    auto* layer = page.findChild<inputs::SettingItemWidget*>("layer_mode");
    ASSERT_NE(layer, nullptr);
    auto logic = std::dynamic_pointer_cast<inputs::BaseInputLogic<inputs::SettingInt>>(layer->logic());
    // The value enters through the row's own logic, as input on screen would, and is read back
    // from the page state. This covers the direction opposite to the `updateEditValue` calls
    // above.
    logic->setCurrentValue(2);
    EXPECT_EQ(h.parameterPage->editValue("layer_mode"), qor::ParameterValue{std::int64_t{2}});
    EXPECT_EQ(layer->status()->value(), inputs::InputStatus::edited);
    // The parameter is still edited when the error is set, so this also fixes the precedence:
    // error is shown over edited.
    h.parameterPage->setError("layer_mode");
    EXPECT_EQ(layer->status()->value(), inputs::InputStatus::error);
}

TEST_F(ParameterModeScreenTest, RegionRowsPerRegionAndPerArea) {
    RegionParameterModePage page(*h.regionPage, h.regionEnvironment());
    page.resize(1280, 720);
    page.show();
    const auto& rows = page.panel()->rows();
    ASSERT_EQ(rows.size(), 3u);
    const QStringList labels = {"OUT1", "OUT2", "OUT3"};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(rows[r]->findChild<QLabel*>(QStringLiteral("regionParameter.row.%1.label").arg(r))->text(), labels[r]);
    }
    EXPECT_EQ(RegionParameterItemWidget::regionColor(2, 3), QColor(0xFF, 0x52, 0x52));  // last output red

    // Per-area mode folds the three region rows into one, whose label spans the outputs: "OUT1 -
    // 3".
    h.perArea.set(true);
    ASSERT_EQ(page.panel()->rows().size(), 1u);
    EXPECT_EQ(page.findChild<QLabel*>("regionParameter.row.0.label")->text(), "OUT1 - 3");

    // One value in per-area mode sets every region of the current area.
    h.currentAreaId.set(2);
    auto* onDelay = cell(&page, "regionParameter.row.0", "on_delay");
    ASSERT_NE(onDelay, nullptr);
    std::dynamic_pointer_cast<inputs::BaseInputLogic<inputs::SettingInt>>(onDelay->logic())->setCurrentValue(5);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(h.regionPage->editValue(2, r, "on_delay"), 5);
        EXPECT_TRUE(h.regionPage->isRegionEdited(2, r));
    }
    EXPECT_FALSE(h.regionPage->isAreaEdited(1));
}

TEST_F(ParameterModeScreenTest, SwitchingToPerAreaAsksOnlyWhenRegionsDiffer) {
    RegionParameterModePage page(*h.regionPage, h.regionEnvironment());
    page.show();
    auto* toggle = page.findChild<QCheckBox*>("regionParameter.perRegion");
    ASSERT_NE(toggle, nullptr);
    // The switch is the inverse of `perArea`: checked means per region. Hence `onChanged(false)`
    // below is the move to per-area mode.
    EXPECT_TRUE(toggle->isChecked());

    // All regions agree: no question.
    auto task = page.panel()->perRegionSwitch()->onChanged(false);
    QCoro::waitFor(task);
    EXPECT_TRUE(h.perArea.value());
    // Back to per-region mode, so that the next switch starts from the same state as the first.
    h.perArea.set(false);

    // Region 1 of area 2 now holds 9 while the area's other regions keep what was read, so the
    // regions no longer agree and the switch has to ask.
    h.regionPage->updateEditValue(2, 1, "off_delay", 9);
    // Declined: nothing changes and the switch stays on.
    auto declined = page.panel()->perRegionSwitch()->onChanged(false);
    // The coroutine was started but not awaited: it is suspended on its question. The dialog has
    // to be found and answered before `waitFor`, which would otherwise block on an answer that
    // never comes.
    auto* dialog = qobject_cast<inputs::MessageAlertDialog*>(waitForDialog());
    ASSERT_NE(dialog, nullptr);
    // Button 1 declines and button 0, used further down, confirms.
    dialog->buttons().at(1)->click();
    QCoro::waitFor(declined);
    EXPECT_FALSE(h.perArea.value());
    EXPECT_TRUE(toggle->isChecked());
    EXPECT_EQ(h.regionPage->editValue(2, 1, "off_delay"), 9);

    // Confirmed: every region takes its area's first region.
    auto confirmed = page.panel()->perRegionSwitch()->onChanged(false);
    dialog = qobject_cast<inputs::MessageAlertDialog*>(waitForDialog());
    ASSERT_NE(dialog, nullptr);
    dialog->buttons().at(0)->click();
    QCoro::waitFor(confirmed);
    EXPECT_TRUE(h.perArea.value());
    EXPECT_FALSE(toggle->isChecked());
    // The 9 is gone: region 1 took the 0 of region 0, the first region of its area.
    EXPECT_EQ(h.regionPage->editValue(2, 1, "off_delay"), 0);
}

TEST_F(ParameterModeScreenTest, AreaSelectorShowsTheAreaAndSelectsItsPreviews) {
    // The edit and the error are set before the page exists, so the page has to pick up state
    // already held, not just later notifications.
    h.regionPage->updateEditValue(3, 0, "minimum_detect_size", 70);
    h.regionPage->setError(3, 1);
    RegionParameterModePage page(*h.regionPage, h.regionEnvironment());
    page.show();
    auto* combo = page.findChild<QComboBox*>("regionParameter.areaId");
    ASSERT_NE(combo, nullptr);
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(3), "   3 ");
    // Emits the signal a user's choice would send; setting the index from code does not emit
    // `activated`. Entry 3 stands for area 3, which must become both the current area and the
    // single selected preview.
    combo->activated(3);
    EXPECT_EQ(h.currentAreaId.value(), 3);
    EXPECT_EQ(h.singleSelections, std::vector<int>{3});
    auto* size = cell(&page, "regionParameter.row.0", "minimum_detect_size");
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<inputs::BaseInputLogic<inputs::SettingInt>>(size->logic())->currentValue(), 70);
    auto status = [&](int r) {
        return page.panel()->rows()[r]->findChild<inputs::InputStatusIndicator*>("inputStatus")->status();
    };
    // Each row shows its own region's status: region 0 was edited to 70, region 1 has the error
    // and region 2 was left alone.
    EXPECT_EQ(status(0), inputs::InputStatus::edited);
    EXPECT_EQ(status(1), inputs::InputStatus::error);
    EXPECT_EQ(status(2), inputs::InputStatus::normal);
}

// Writes PNGs of both pages (1280x720, 1920x1080; English, Japanese) when
// KO_GRAB_DIR names a folder.
TEST_F(ParameterModeScreenTest, GrabPages) {
    const QString dir = qEnvironmentVariable("KO_GRAB_DIR");
    // An unset variable and an empty one both read as an empty string, so either skips the test.
    if (dir.isEmpty()) GTEST_SKIP() << "KO_GRAB_DIR not set";
    QDir().mkpath(dir);
    const AppLocale previous = LocaleSettings::instance().currentLocale();
    h.regionPage->updateEditValue(0, 1, "on_delay", 4);
    h.regionPage->setError(0, 2);
    h.parameterPage->updateEditValue("layer_mode", qor::ParameterValue{std::int64_t{2}});
    for (const AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        LocaleSettings::instance().useLocale(locale);
        // Items carry their texts: a model of the language.
        auto model = PluginFactory::make(std::string("KRX-62TBN"));
        // The harness gets a raw pointer to a model that lives only for this pass of the loop. The
        // harness's own model is therefore selected again at the end of the pass, before this one
        // is destroyed.
        h.selectModel(model.get());
        h.editDiscardFlag = true;
        QWidget context;
        context.show();
        QCoro::waitFor(h.parameterPage->readFromSensor(&context));
        QCoro::waitFor(h.regionPage->readFromSensor(&context));
        h.editDiscardFlag = false;
        // The edit, the error and the layer mode are set after the reads, so that the pictures
        // show edited and failed rows in each language.
        h.regionPage->updateEditValue(0, 1, "on_delay", 4);
        h.regionPage->setError(0, 2);
        h.parameterPage->updateEditValue("layer_mode", qor::ParameterValue{std::int64_t{2}});
        const char* tag = locale == AppLocale::en ? "en" : "ja";
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            {
                // Each page has its own block and is destroyed before the next is built. A file
                // name carries page, language and size, as in sensorParameter-en-1280x720.png; two
                // pages, two languages and two sizes give eight files.
                ParameterPage page(*h.parameterPage);
                page.resize(size);
                page.show();
                spinEvents();
                EXPECT_TRUE(page.grab().save(QStringLiteral("%1/sensorParameter-%2-%3x%4.png")
                                                 .arg(dir, tag).arg(size.width()).arg(size.height())));
            }
            {
                // A plain label of fixed width takes the place of the area previews, so the region
                // page is laid out with something beside its rows.
                auto* preview = new QLabel(QStringLiteral("preview"));
                preview->setFixedWidth(260);
                preview->setAlignment(Qt::AlignCenter);
                preview->setStyleSheet(QStringLiteral("background: #EEEEEE; color: #9E9E9E;"));
                RegionParameterModePage page(*h.regionPage, h.regionEnvironment(), nullptr, preview);
                page.resize(size);
                page.show();
                spinEvents();
                EXPECT_TRUE(page.grab().save(QStringLiteral("%1/regionParameter-%2-%3x%4.png")
                                                 .arg(dir, tag).arg(size.width()).arg(size.height())));
            }
        }
        h.selectModel(h.model.get());
    }
    // The locale belongs to a shared instance, so it is put back for the tests that run afterwards
    // in this process.
    LocaleSettings::instance().useLocale(previous);
}

}  // namespace
