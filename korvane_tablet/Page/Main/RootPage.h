#pragma once

#include <functional>

#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <vector>

#include "Common/Subscription.h"
#include "Hardware/HardwareAccessor.h"
#include "Page/Main/RootEditState.h"
#include "Page/Main/RootPageLogic.h"
#include "Page/Main/RootRecordingState.h"
#include "Page/Main/RootSensorState.h"
#include "Page/Main/RootSharedState.h"

namespace app {

class ContentView;
class MultiMeasurementCanvasController;
class RootBars;
class IContentViewServices;
class LocalDatabaseProvider;
class WindowManager;

// The one page of the application frame. It makes the shared state objects of the
// whole program once, in four nested levels (page states and canvases; the sensor
// controller and service; the recorder, player and project objects; the page), and
// keeps them until the window closes. Every screen beneath it reaches them with
// RootPage::of(screen). Its layout: menu bar on top, side menu and content view in the
// row beneath (the tool bar above the content view), status bar at the bottom.
class RootPage : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        // The sensor controller (none: the standard one).
        RootSensorState::ControllerFactory makeSensorController;
        SensorServiceTiming serviceTiming;
        // The program's asset folder (the data folder's "assets").
        QString assetFolder;
        // The channel token of the host (the recorder's write workers open their channels with it).
        engine::Messenger* messenger = nullptr;
        // Run the settings restore and the initial operation loop after the first frame.
        bool runFirstFrameTask = true;
    };

    RootPage(std::unique_ptr<HardwareAccessor> hardwareAccessor, LocalDatabaseProvider& preferences,
             WindowManager& windowManager, Setup setup, QWidget* parent = nullptr);
    ~RootPage() override;

    // The root page above a screen (the screen itself included); null when there is none.
    static RootPage* of(const QWidget* context);

    // Level 1
    RootSharedState& sharedState() { return _sharedState; }
    // Level 2
    RootSensorState& sensorState() { return *_sensorState; }
    // Level 3: the recording.
    RootRecordingState& recordingState() { return *_recordingState; }
    // The editing pages' states and the project file operations, beneath level 2.
    RootEditState& editState() { return *_editState; }

    // The canvases of the monitor and the editors, one per sensor layer.
    MultiMeasurementCanvasController& canvasController() { return *_canvases; }
    // None while the root page is being made or taken down.
    MultiMeasurementCanvasController* canvasControllerIfMade() { return _canvases.get(); }

    HardwareAccessor& hardwareAccessor() { return *_hardwareAccessor; }
    LocalDatabaseProvider& preferences() { return _preferences; }
    WindowManager& windowManager() { return _windowManager; }
    // The program's asset folder (the user manuals live there).
    const QString& assetFolder() const { return _setup.assetFolder; }
    RootPageLogic& logic() { return _logic; }
    ContentView& contentView() { return *_contentView; }
    // The side menu and status bar link (installed by the constructor).
    RootBars& bars() { return *_bars; }

    // Where the bars of the main layout go.
    void setMenuBar(QWidget* menuBar);
    void setSideMenu(QWidget* sideMenu);
    // Above the page of the view mode shown.
    void setToolBar(QWidget* toolBar);
    void setStatusBar(QWidget* statusBar);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runAfterFirstFrame();
    void makeCanvases();
    // The page of a view mode; null where the mode's screen is not in place.
    QWidget* makePage(ViewMode mode, QWidget* parent);
    QWidget* makeAreaEditorPage(QWidget* parent);
    QWidget* makeReferencePage(QWidget* parent);
    QWidget* makeRegionParameterPage(QWidget* parent);
    // What a tap on a preview row does once the slot is current: the reference vertex and the
    // acquisition layer follow the layer, and the canvases show the slot.
    std::function<void(int area, int layer)> previewSlotChanged();
    // Registers a listener for the sensor connection coming or going.
    std::function<qor::Subscription(std::function<void()>)> connectionListener();
    void replaceSlot(QWidget*& slot, QWidget* widget, QBoxLayout* layout, int index);

    std::unique_ptr<HardwareAccessor> _hardwareAccessor;
    LocalDatabaseProvider& _preferences;
    WindowManager& _windowManager;
    RootPageLogic _logic;
    Setup _setup;

    RootSharedState _sharedState;
    std::unique_ptr<RootSensorState> _sensorState;
    std::unique_ptr<RootRecordingState> _recordingState;
    std::unique_ptr<RootEditState> _editState;
    std::unique_ptr<MultiMeasurementCanvasController> _canvases;
    std::unique_ptr<IContentViewServices> _contentViewServices;
    std::unique_ptr<RootBars> _bars;

    QVBoxLayout* _column = nullptr;
    QHBoxLayout* _row = nullptr;
    QWidget* _menuBar = nullptr;
    QWidget* _sideMenu = nullptr;
    QVBoxLayout* _contentColumn = nullptr;
    QWidget* _toolBar = nullptr;
    QWidget* _statusBar = nullptr;
    ContentView* _contentView = nullptr;

    std::vector<qor::Subscription> _rootListeners;
    qor::Subscription _scanFeed;
    bool _firstFrameScheduled = false;
};

}  // namespace app
