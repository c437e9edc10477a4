#pragma once

#include <QMainWindow>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "Page/Main/AppWidget.h"
#include "Page/Main/ViewMode.h"
#include "SensorEmulator.h"

namespace engine {
class Messenger;
}

namespace app::shelltest {

// How SensorWindowFixture::openWindow makes the application frame.
struct SensorWindowOptions {
    // The previous settings and the operation dialog follow the first frame, as at start.
    bool runFirstFrameTask = false;
    // The sensor controllers reach the emulator; without, the program's own (nothing to reach).
    bool withSensor = true;
    QSize size{1280, 720};
    engine::Messenger* messenger = nullptr;
};

// The program's main window against the loopback sensor emulator: the emulator listens on a
// free port (each test installs the sensor it needs), and openWindow puts the application
// frame, with its preferences in a folder of the test, into a window of its own. Between
// tests the link is taken down, the window emptied and the language set back to English.
class SensorWindowFixture : public ::testing::Test {
protected:
    // The product name, English, the emulator listening.
    void SetUp() override;
    // closeWindow(), then English again.
    void TearDown() override;

    // A new application frame in the window, in the language in effect, shown and settled.
    void openWindow(const SensorWindowOptions& options = {});
    // Stops the measurement and disconnects (a frame that reaches the emulator), then deletes
    // the frame; nothing when the window holds none.
    void closeWindow();

    RootPage& root() { return frame->rootPage(); }

    // Communication > Connect to the emulator, up to the monitor measuring with no dialog left.
    void connectByMenu();
    // The view mode asked of the root page and on screen.
    void switchTo(ViewMode mode);

    QTemporaryDir dir;
    emulator::SensorEmulator sensor;
    QMainWindow window;
    AppWidget* frame = nullptr;

private:
    bool _reachesSensor = false;
};

}  // namespace app::shelltest
