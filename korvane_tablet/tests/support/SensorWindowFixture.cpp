/*
 * Runs the application frame in a real window for each test, linked to the emulator by its port.
 * The emulator must be listening before a window opens, because the controller factory takes the
 * port at that moment. Closing goes the other way: measurement and link end first, then the frame
 * is deleted.
 */
#include "support/SensorWindowFixture.h"

#include "Page/Main/AppInfo.h"
#include "Page/Main/RootPage.h"
#include "i18n/LocaleSettings.h"
#include "support/ShellTestSupport.h"

namespace app::shelltest {

void SensorWindowFixture::SetUp() {
    // The product name outlives a single test, so only the first test in the process sets it.
    if (!AppInfo::isProductNameSet()) AppInfo::setProductName(QStringLiteral("Korvane Ostrel"));
    LocaleSettings::instance().useLocale(AppLocale::en);
    ASSERT_TRUE(sensor.start(0));
}

void SensorWindowFixture::TearDown() {
    closeWindow();
    LocaleSettings::instance().useLocale(AppLocale::en);
}

void SensorWindowFixture::openWindow(const SensorWindowOptions& options) {
    AppWidget::Setup setup;
    setup.preferenceFile = dir.filePath(QStringLiteral("preferences.kop"));
    setup.rootPage.runFirstFrameTask = options.runFirstFrameTask;
    if (options.withSensor) setup.rootPage.makeSensorController = loopbackSensorController(sensor.port());
    _reachesSensor = options.withSensor;
    frame = new AppWidget(options.messenger, std::move(setup));
    window.setCentralWidget(frame);
    window.resize(options.size);
    window.show();
    spinEvents();
}

void SensorWindowFixture::closeWindow() {
    // A test may have taken the frame out itself, as the program does when its window closes.
    if (!window.centralWidget()) {
        frame = nullptr;
        return;
    }
    // The root page must still exist here, since the controller is reached through it.
    if (_reachesSensor) stopMeasuringAndDisconnect(root());
    // Taking the central widget out hands its ownership to the caller, hence the delete.
    delete window.takeCentralWidget();
    frame = nullptr;
    spinEvents();
}

void SensorWindowFixture::connectByMenu() {
    // A failed assertion leaves only this helper; the calling test goes on unless it checks for
    // the failure.
    ASSERT_TRUE(connectByMenuToMonitor(root()));
}

void SensorWindowFixture::switchTo(ViewMode mode) {
    ASSERT_TRUE(showViewMode(root(), mode));
}

}  // namespace app::shelltest
