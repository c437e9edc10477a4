#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoro/QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest/QTest>

#include "Dialog/Element/IpField.h"
#include "Dialog/Element/SaveDestination.h"
#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionPage.h"
#include "Page/Main/Dialog/ToggleSwitch.h"
#include "Page/Preference/SharedPreferencesProvider.h"
#include "SettingItem/DropdownBox.h"
#include "SettingItem/SettingDropdown.h"
#include "SettingItem/SettingIpField.h"
#include "SettingItem/SettingItemWidget.h"
#include "app/Translations.h"
#include "support/OptionTestHelpers.h"

using namespace app;
using app::test::runUntil;
using app::test::spin;
using app::test::waitForModal;

namespace {

// What the page drove outside itself.
struct OptionPageCalls {
    // Each list keeps the calls in order. Comparing a whole list shows that nothing else was sent,
    // while back() looks only at the latest value and needs a list that is not empty.
    std::vector<bool> displayRange, displayIntensity, errorAsMaxRange;
    std::vector<DrawMode> rangeMode, intensityMode;
    std::vector<int> rangeDotSize, intensityDotSize, grouping;
    int restarts = 0;
    int unified = 0;
    int imeOff = 0;
};

// Fixture shared by the tests below. GoogleTest makes a new one for each test, so the preference
// file, the flags and the recorded calls start afresh.
class OptionPageTest : public ::testing::Test {
protected:
    // Fills the environment before any page exists, since open() hands it to the page's
    // constructor.
    void SetUp() override {
        // Fixed because several tests compare visible English text, such as "Medium" or "Off".
        Translations::setCurrentLocale(AppLocale::en);
        environment.preferences = &store;
        // The watched flags work in both directions: tests change connected or paused under an
        // open page, and read back perArea and alertShown after the page has set them.
        environment.sensorConnected = WatchedFlag::of(connected);
        environment.bluetoothLink = WatchedFlag::of(bluetooth);
        environment.acquisitionPaused = WatchedFlag::of(paused);
        environment.supportsMultiLayer = WatchedFlag::of(multiLayer);
        environment.ignoreMaxTimeMessageShown = WatchedFlag::of(alertShown);
        environment.setDelayForEachArea = WatchedFlag::of(perArea);
        environment.setDisplayRange = [this](bool v) { calls.displayRange.push_back(v); };
        environment.setDisplayIntensity = [this](bool v) { calls.displayIntensity.push_back(v); };
        environment.setRangeDrawMode = [this](DrawMode m) { calls.rangeMode.push_back(m); };
        environment.setIntensityDrawMode = [this](DrawMode m) { calls.intensityMode.push_back(m); };
        environment.setRangeDotSize = [this](int s) { calls.rangeDotSize.push_back(s); };
        environment.setIntensityDotSize = [this](int s) { calls.intensityDotSize.push_back(s); };
        environment.setPlotErrorAsMaxRange = [this](bool v) { calls.errorAsMaxRange.push_back(v); };
        environment.setGrouping = [this](int g) { calls.grouping.push_back(g); };
        // The coroutine reaches co_return without waiting for anything, so the count has already
        // risen when the call returns. What the tests still have to wait for is the page getting
        // as far as the call.
        environment.restartAcquisition = [this]() -> QCoro::Task<> {
            ++calls.restarts;
            co_return;
        };
        // Read at the time of the call, so a test chooses the answer by setting regionsEqual.
        environment.regionParamsSameValue = [this] { return regionsEqual; };
        environment.changeRegionParamsToPerArea = [this] { ++calls.unified; };
        // An empty nextFolder stands for a cancelled dialog.
        environment.selectDirectory = [this]() -> QCoro::Task<QString> { co_return nextFolder; };
        // 2048 MiB divided by 1024 is the "2.0 GB" expected in the folder test.
        environment.freeSpaceMiB = [](QString) -> QCoro::Task<qint64> { co_return 2048; };
        environment.disableIme = [this]() -> QCoro::Task<> {
            ++calls.imeOff;
            co_return;
        };
        environment.version = QStringLiteral("1.0.0");
        environment.buildNumber = QStringLiteral("2850");
    }

    // Builds and shows the page, then runs the event loop briefly so that queued start-up work can
    // proceed. The fixture owns the page, and the returned reference lasts until page is reset or
    // replaced.
    OptionPage& open() {
        page = std::make_unique<OptionPage>(environment);
        page->resize(1280, 720);
        page->show();
        spin(10);
        return *page;
    }
    // Searches the whole widget tree by object name and type. The result is null when either does
    // not match, and hidden widgets are found too, so null means the widget is not in the tree.
    template <class T>
    T* find(const QString& key) const {
        return page->findChild<T*>(key);
    }
    // Reaches the input logic behind a setting row, so a test can commit a value without typing
    // it. Returns null when the row is missing or its logic has another type. The row holds the
    // logic, so look it up again after a change that may rebuild the row.
    template <class T>
    T* settingLogic(const QString& key) const {
        auto* row = find<inputs::SettingItemWidget>(key);
        return row ? dynamic_cast<T*>(row->logic().get()) : nullptr;
    }

    // Declaration order matters here. The store takes its path from dir, so dir comes first.
    // Members are destroyed in reverse, so page goes first, while the store, flags and recorders
    // it may still write to are alive.
    QTemporaryDir dir;
    SharedPreferencesProvider store{dir.filePath(QStringLiteral("prefs.kop"))};
    qor::ObservableValue<bool> connected{false}, bluetooth{false}, paused{false}, multiLayer{false},
        alertShown{false}, perArea{false};
    bool regionsEqual = true;
    QString nextFolder;
    OptionPageCalls calls;
    OptionPageEnvironment environment;
    std::unique_ptr<OptionPage> page;
};

// Reads the preference itself, so a check made with it covers the write and not just the look of
// the control.
bool storedBool(AppPreferencesBool& item) { return item.readValue(); }

}  // namespace

TEST_F(OptionPageTest, SectionsFollowTheMultiLayerSupportOfTheSensor) {
    open();
    EXPECT_NE(find<QWidget>(OptionPageKey::areaEditSection()), nullptr);
    multiLayer.set(true);
    spin(10);
    // The section has to leave the widget tree; merely hiding it would still let find() return it.
    EXPECT_EQ(find<QWidget>(OptionPageKey::areaEditSection()), nullptr);
    for (const QString& key : {OptionPageKey::connectionSection(), OptionPageKey::measurementSection(),
                               OptionPageKey::loggingSection(), OptionPageKey::aboutSection()}) {
        EXPECT_NE(find<QWidget>(key), nullptr) << key.toStdString();
    }
}

TEST_F(OptionPageTest, DisplayDataBoxesShowTheStoredValuesAndDriveTheCanvases) {
    // Makes the two boxes start out different, so that mixing up range and intensity would fail
    // the checks below.
    QCoro::waitFor(store.displayIntensity().setValue(false));
    open();
    ASSERT_TRUE(runUntil([&] { return !calls.displayRange.empty(); }));
    EXPECT_EQ(calls.displayRange, std::vector<bool>{true});  // pushed to the canvases at build
    EXPECT_EQ(calls.displayIntensity, std::vector<bool>{false});
    auto* range = find<QCheckBox>(OptionPageKey::displayRange());
    auto* intensity = find<QCheckBox>(OptionPageKey::displayIntensity());
    EXPECT_TRUE(range->isChecked());
    EXPECT_FALSE(intensity->isChecked());
    range->click();
    EXPECT_FALSE(storedBool(store.displayRange()));
    EXPECT_EQ(calls.displayRange.back(), false);
    intensity->click();
    EXPECT_TRUE(storedBool(store.displayIntensity()));
    EXPECT_EQ(calls.displayIntensity.back(), true);
}

TEST_F(OptionPageTest, DrawModeAndDotSizePerTrace) {
    QCoro::waitFor(store.intensityDrawMode().setValue(QStringLiteral("Line")));  // not a known name
    QCoro::waitFor(store.rangeDotsize().setValue(QStringLiteral("medium")));
    open();
    spin(10);
    const auto radio = [&](const char* trace, const char* mode) {
        return find<QRadioButton>(OptionPageKey::drawMode(trace, mode));
    };
    auto* rangeSize = find<inputs::DropdownBox>(OptionPageKey::dotSize(QStringLiteral("range")));
    auto* intensitySize = find<inputs::DropdownBox>(OptionPageKey::dotSize(QStringLiteral("intensity")));
    // The unknown stored name "Line" falls back to polygon, the same mode the untouched range
    // trace starts in.
    EXPECT_TRUE(radio("intensity", "polygon")->isChecked());
    EXPECT_TRUE(radio("range", "polygon")->isChecked());
    // A size can be chosen only in dot mode, but the stored one is still shown while the dropdown
    // is locked.
    EXPECT_FALSE(rangeSize->isEnabled());
    EXPECT_EQ(rangeSize->currentText(), QStringLiteral("Medium"));

    radio("range", "dot")->click();
    EXPECT_EQ(store.rangeDrawMode().readValue(), QStringLiteral("dot"));
    EXPECT_EQ(calls.rangeMode.back(), DrawMode::dot);
    EXPECT_TRUE(rangeSize->isEnabled());
    EXPECT_FALSE(intensitySize->isEnabled());  // only the range trace's dropdown

    // Setting the index only moves the selection. A Qt combo box sends activated for a user's
    // choice and not for setCurrentIndex, so the signal is emitted by hand.
    rangeSize->setCurrentIndex(0);
    emit rangeSize->activated(0);
    EXPECT_EQ(store.rangeDotsize().readValue(), QStringLiteral("large"));
    // The preference keeps the name "large", while the canvas is given the number 30.
    EXPECT_EQ(calls.rangeDotSize.back(), 30);

    // Leaving dot mode must not lose the size: "large" stays stored and is shown again on return.
    radio("range", "polygon")->click();
    EXPECT_FALSE(rangeSize->isEnabled());
    EXPECT_EQ(store.rangeDotsize().readValue(), QStringLiteral("large"));
    radio("range", "dot")->click();
    EXPECT_EQ(rangeSize->currentText(), QStringLiteral("Large"));
}

TEST_F(OptionPageTest, ErrorPlottingChoiceSetsThePaintStateAndThePreference) {
    open();
    auto* maxRange = find<QRadioButton>(OptionPageKey::errorAsMaxRange());
    auto* zero = find<QRadioButton>(OptionPageKey::errorAsZero());
    ASSERT_TRUE(runUntil([&] { return maxRange->isChecked(); }));  // stored default true
    zero->click();
    EXPECT_FALSE(storedBool(store.handleErrorAsMaxValue()));
    // The list holds only the click's value, so the stored true was not sent when the page was
    // built, unlike the display boxes.
    EXPECT_EQ(calls.errorAsMaxRange, std::vector<bool>{false});
    EXPECT_TRUE(zero->isChecked());
}

TEST_F(OptionPageTest, DistanceOnlyIsUsableWhileConnectedAndRestartsUnlessPaused) {
    open();
    auto* toggle = find<ToggleSwitch>(OptionPageKey::distanceOnly());
    EXPECT_FALSE(toggle->isEnabled());
    connected.set(true);
    EXPECT_TRUE(toggle->isEnabled());
    toggle->click();
    ASSERT_TRUE(runUntil([&] { return calls.restarts == 1; }));
    EXPECT_TRUE(storedBool(store.useGR()));
    // While paused, the second click still changes the preference from true to false, but the
    // restart count stays at 1.
    paused.set(true);
    toggle->click();
    spin(10);
    EXPECT_FALSE(storedBool(store.useGR()));
    EXPECT_EQ(calls.restarts, 1);
}

TEST_F(OptionPageTest, GroupStepsOnlyOverBluetoothAndTheCanvasesGroupByTheLink) {
    QCoro::waitFor(store.grouping().setValue(2));
    open();
    auto* row = find<inputs::SettingItemWidget>(OptionPageKey::groupSteps());
    auto* logic = settingLogic<inputs::BaseInputLogic<inputs::SettingInt>>(OptionPageKey::groupSteps());
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->currentValue(), 2);
    EXPECT_FALSE(logic->enabled()->value());
    connected.set(true);
    EXPECT_FALSE(logic->enabled()->value());  // Ethernet
    bluetooth.set(true);
    // Both flags are needed: a connection alone leaves the field locked, as the check before this
    // shows.
    EXPECT_TRUE(logic->enabled()->value());
    logic->setCurrentValue(3);
    EXPECT_EQ(store.grouping().readValue(), 3);
    EXPECT_EQ(calls.grouping.back(), 3);
    bluetooth.set(false);
    logic->setCurrentValue(4);  // as a late commit over Ethernet would
    // Without Bluetooth the canvases are told 1 whatever was entered: 3 over Bluetooth went
    // through as 3, but 4 here arrives as 1.
    EXPECT_EQ(calls.grouping.back(), 1);
    (void)row;
}

TEST_F(OptionPageTest, IpAddressIsEditableOnlyWithoutASensorAndATapExplainsWhy) {
    open();
    // The address row is not certain to exist when open() returns, so the test waits for it before
    // using its logic.
    ASSERT_TRUE(runUntil([&] { return find<inputs::SettingItemWidget>(OptionPageKey::ipAddress()) != nullptr; }));
    auto* logic = settingLogic<inputs::BaseInputLogic<QString>>(OptionPageKey::ipAddress());
    EXPECT_EQ(logic->currentValue(), QStringLiteral("192.168.0.10"));
    EXPECT_TRUE(logic->enabled()->value());
    logic->setCurrentValue(QStringLiteral("10.0.0.7"));
    EXPECT_EQ(store.ipAddress().readValue(), QStringLiteral("10.0.0.7"));

    connected.set(true);
    spin(10);
    // Row and logic are looked up again after the connection changes, instead of reusing the
    // earlier pointer.
    auto* row = find<inputs::SettingItemWidget>(OptionPageKey::ipAddress());
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(settingLogic<inputs::BaseInputLogic<QString>>(OptionPageKey::ipAddress())->enabled()->value());
    auto* field = row->findChild<QLineEdit*>();
    // Clicking the locked field is what brings up the note; disconnecting empties it again.
    QTest::mouseClick(field, Qt::LeftButton);
    auto* note = find<QLabel>(OptionPageKey::ipAddressNote());
    EXPECT_EQ(note->text(), QStringLiteral("  * Cannot be changed while the sensor is connected."));
    connected.set(false);
    ASSERT_TRUE(runUntil([&] { return note->text().isEmpty(); }));
}

// The window closes while an address is typed in the field: the field loses the keyboard as the
// window goes, the address is stored, and the page builds nothing in the window being destroyed.
TEST_F(OptionPageTest, ClosingTheWindowWithAnAddressTypedStoresIt) {
    open();
    ASSERT_TRUE(runUntil([&] { return find<inputs::SettingItemWidget>(OptionPageKey::ipAddress()) != nullptr; }));
    // Qt gives keyboard focus only inside the active window, so without this the hasFocus check
    // below could fail.
    QApplication::setActiveWindow(page.get());
    auto* field = find<inputs::SettingItemWidget>(OptionPageKey::ipAddress())->findChild<QLineEdit*>();
    ASSERT_NE(field, nullptr);
    field->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field->hasFocus());
    // With the old address selected, typing replaces it instead of adding to it.
    field->selectAll();
    QTest::keyClicks(field, QStringLiteral("10.0.0.9"));
    // No event loop runs between this and the check, so the address has to be stored while the
    // page is being destroyed.
    page.reset();
    EXPECT_EQ(store.ipAddress().readValue(), QStringLiteral("10.0.0.9"));
}

// Tab goes through the page's controls; a scroll area that holds them is no stop of its own
// unless it shows that it has the keyboard.
TEST_F(OptionPageTest, EveryScrollAreaThatTakesTheKeyboardShowsIt) {
    open();
    ASSERT_TRUE(runUntil([&] { return find<inputs::SettingItemWidget>(OptionPageKey::ipAddress()) != nullptr; }));
    // Joining the names into one string makes a failure print which scroll areas are at fault.
    EXPECT_EQ(app::test::scrollStopsWithoutMark(page.get()).join(QStringLiteral(", ")).toStdString(), "");
}

TEST_F(OptionPageTest, PerAreaAsksBeforeUnifyingRegionsThatDiffer) {
    regionsEqual = false;
    open();
    auto* toArea = find<QRadioButton>(OptionPageKey::perArea());
    auto* toRegion = find<QRadioButton>(OptionPageKey::perRegion());
    EXPECT_TRUE(toRegion->isChecked());
    // The numbers are button positions in the alert. Since No comes first, a total of one unify
    // call at the end can only come from the Yes pass if No is to change nothing.
    for (int answer : {1, 0}) {  // No, then Yes
        toArea->click();
        QDialog* alert = waitForModal();
        ASSERT_NE(alert, nullptr);
        app::test::alertButton(alert, answer)->click();
        spin(10);
    }
    EXPECT_EQ(calls.unified, 1);  // only after Yes
    EXPECT_TRUE(perArea.value());
    EXPECT_TRUE(toArea->isChecked());
    EXPECT_TRUE(storedBool(store.isSetDelayForEachArea()));
    // Back to per region: no question, nothing unified.
    toRegion->click();
    spin(10);
    // Gives a late dialog time to appear before concluding that there is none.
    EXPECT_EQ(waitForModal(200), nullptr);
    EXPECT_FALSE(perArea.value());
    EXPECT_FALSE(storedBool(store.isSetDelayForEachArea()));
    EXPECT_EQ(calls.unified, 1);
}

TEST_F(OptionPageTest, PerAreaWithEqualRegionsAsksNothing) {
    open();
    find<QRadioButton>(OptionPageKey::perArea())->click();
    spin(10);
    EXPECT_EQ(waitForModal(200), nullptr);
    EXPECT_TRUE(perArea.value());
    // Regions that are already equal need no unifying, so the mode changes without that call.
    EXPECT_EQ(calls.unified, 0);
}

TEST_F(OptionPageTest, FolderIsChosenWithTheHostDialogAndShowsTheFreeSpace) {
    QCoro::waitFor(store.qlxFolderPath().setValue(QStringLiteral("/old")));
    open();
    auto* row = find<inputs::SaveDestination>(OptionPageKey::saveDestination());
    ASSERT_TRUE(runUntil([&] { return row->path() == QStringLiteral("/old"); }));
    auto* freeSpace = find<QLabel>(OptionPageKey::freeSpace());
    // The label becomes visible only once the free space is known, so its text is read after that.
    ASSERT_TRUE(runUntil([&] { return freeSpace->isVisible(); }));
    EXPECT_EQ(freeSpace->text(), QStringLiteral("Free space: 2.0 GB"));

    nextFolder = QString();  // cancelled: the old folder stays and is written again
    row->selectButton()->click();
    // A cancelled choice leaves no visible change to wait for, hence a short spin in place of
    // runUntil.
    spin(10);
    EXPECT_EQ(store.qlxFolderPath().readValue(), QStringLiteral("/old"));
    nextFolder = QStringLiteral("/logs/new");
    row->selectButton()->click();
    ASSERT_TRUE(runUntil([&] { return store.qlxFolderPath().readValue() == QStringLiteral("/logs/new"); }));
    EXPECT_TRUE(runUntil([&] { return row->path() == QStringLiteral("/logs/new"); }));
}

TEST_F(OptionPageTest, IdentificationLabelTakesOnlyTheLabelCharactersAndIsWrittenAtOnce) {
    open();
    auto* field = find<QLineEdit>(OptionPageKey::filePrefix());
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("ab c/d_"));
    // Sent as a key event carrying its own text, to offer the field a letter outside the allowed
    // set.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QStringLiteral("é"), Qt::NoModifier);
    QTest::keyClicks(field, QStringLiteral(".9-"));
    // The space, the slash and the accented letter are dropped one by one and the rest kept: "ab
    // c/d_" gives "abcd_", then ".9-" is added.
    EXPECT_EQ(field->text(), QStringLiteral("abcd_.9-"));
    // Stored without Enter or a loss of focus, so each accepted key has to reach the preference by
    // itself.
    EXPECT_EQ(store.qlxFileLabel().readValue(), QStringLiteral("abcd_.9-"));
    EXPECT_GE(calls.imeOff, 1);
    field->clear();
    QTest::keyClicks(field, QString(51, QLatin1Char('x')));
    // The 51st character is refused, in the field and in the preference alike.
    EXPECT_EQ(field->text().size(), 50);
    EXPECT_EQ(store.qlxFileLabel().readValue().size(), 50);
}

TEST_F(OptionPageTest, LiftingTheLimitAlertsOncePerRunAndLocksTheMaximumTime) {
    open();
    auto* toggle = find<ToggleSwitch>(OptionPageKey::ignoreMaxLoggingTime());
    // Looks the row up on each call, so the answer stays right even if the row has been rebuilt.
    // The row must exist.
    const auto maxEnabled = [&] {
        return settingLogic<inputs::BaseInputLogic<inputs::SettingInt>>(OptionPageKey::maxLoggingTime())
            ->enabled()
            ->value();
    };
    spin(10);
    EXPECT_TRUE(maxEnabled());
    toggle->click();
    QDialog* alert = waitForModal();
    ASSERT_NE(alert, nullptr);
    EXPECT_FALSE(storedBool(store.isIgnoreMaxTime()));  // written only after the alert
    app::test::alertButton(alert, 0)->click();
    ASSERT_TRUE(runUntil([&] { return storedBool(store.isIgnoreMaxTime()); }));
    // This flag lives in the environment and not in the preferences; it is what keeps the alert
    // from coming back later in the test.
    EXPECT_TRUE(alertShown.value());
    ASSERT_TRUE(runUntil([&] { return !maxEnabled(); }));
    EXPECT_TRUE(toggle->isChecked());

    toggle->click();  // off: no alert
    ASSERT_TRUE(runUntil([&] { return maxEnabled(); }));
    toggle->click();  // on again: no alert this run
    ASSERT_TRUE(runUntil([&] { return storedBool(store.isIgnoreMaxTime()); }));
    EXPECT_EQ(waitForModal(200), nullptr);
}

TEST_F(OptionPageTest, LoggingFieldsFollowWritesFromElsewhere) {
    open();
    spin(10);
    // These writes bypass the page's controls, so the page has to notice them by watching the
    // store. The value -1 is shown as "Off".
    QCoro::waitFor(store.splitMinutes().setValue(-1));
    QCoro::waitFor(store.notShowLoggingSetting().setValue(true));
    QCoro::waitFor(store.maxLoggingTime().setValue(15));
    QCoro::waitFor(store.isIgnoreMaxTime().setValue(true));
    auto* split = find<inputs::SettingItemWidget>(OptionPageKey::splitMinutes());
    auto* box = qobject_cast<inputs::SettingDropdown*>(split->element())->box();
    EXPECT_TRUE(runUntil([&] { return box->currentText().trimmed() == QStringLiteral("Off"); }));
    EXPECT_TRUE(runUntil([&] { return find<QCheckBox>(OptionPageKey::notShowDialog())->isChecked(); }));
    EXPECT_TRUE(runUntil([&] { return find<ToggleSwitch>(OptionPageKey::ignoreMaxLoggingTime())->isChecked(); }));
    auto* maxLogic = settingLogic<inputs::BaseInputLogic<inputs::SettingInt>>(OptionPageKey::maxLoggingTime());
    EXPECT_EQ(maxLogic->currentValue(), 15);
    // Lifting the limit through the store locks the maximum time just as the switch does.
    EXPECT_FALSE(maxLogic->enabled()->value());

    // And the page's own controls write: a choice, a check box, a time of 0 refused.
    emit box->activated(1);
    // Entry 1 of the dropdown stands for 60 minutes; the index carried by the signal decides what
    // is written.
    EXPECT_EQ(store.splitMinutes().readValue(), 60);
    find<QCheckBox>(OptionPageKey::notShowDialog())->click();
    EXPECT_FALSE(storedBool(store.notShowLoggingSetting()));
    maxLogic->setCurrentValue(0);
    // The refused 0 leaves the 15 written earlier in place.
    EXPECT_EQ(store.maxLoggingTime().readValue(), 15);
}

TEST_F(OptionPageTest, VersionLineShowsVersionAndBuildNumber) {
    open();
    // Both parts come from the environment set up by the fixture, and the spacing belongs to the
    // expected text.
    EXPECT_EQ(find<QLabel>(OptionPageKey::version())->text(), QStringLiteral("Version : 1.0.0  ( 2850 )"));
}
