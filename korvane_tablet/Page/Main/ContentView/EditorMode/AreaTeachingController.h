#pragma once

#include <functional>
#include <memory>

#include <QCoro/QCoroTask>

#include "Common/Subscription.h"
#include "Page/Main/ActionBar/ActionBarActions.h"
#include "Page/Main/ContentView/EditorMode/AreaTeachingNotifier.h"

class QWidget;

namespace app {

class LayerDrawRecordNotifier;
class LocalDatabaseProvider;
class SensorServiceProvider;
class TeachingSettingsNotifier;

// Teaching as the user drives it: the "Teaching" button starts the placing of the corners, the
// action bar's buttons confirm (settings dialog, then teaching), finish or cancel, and the live
// scan listener feeds every new scan to teaching while it runs. Owns the running teaching state.
// Made once beside the area edit model; the model, the sensor service and the preferences must
// outlive it.
class AreaTeachingController {
public:
    struct Hooks {
        // The root state's paused flag.
        std::function<bool()> isPausing;
        std::function<void(bool)> setIsPausing;
        // The link is Bluetooth (teaching then groups steps as stored).
        std::function<bool()> isBluetooth;
        // The canvases draw the range trace; showRange turns it on (and stores the choice).
        std::function<bool()> showsRange;
        std::function<QCoro::Task<>()> showRange;
    };

    AreaTeachingController(LayerDrawRecordNotifier& model, SensorServiceProvider& service,
                           LocalDatabaseProvider& preferences, Hooks hooks);
    ~AreaTeachingController();
    AreaTeachingController(const AreaTeachingController&) = delete;
    AreaTeachingController& operator=(const AreaTeachingController&) = delete;

    AreaTeachingNotifier& state() { return _state; }
    // The hooks, for owners that join later (the canvases fill the range trace's pair).
    Hooks& hooks() { return _hooks; }

    // Begins the placing of the corners: resumes a paused acquisition (stops when that fails),
    // turns the range trace on, then sets isInTeachingSetting. True when the placing began.
    QCoro::Task<bool> setTeachingArea();
    // The settings dialog over the context, then its answer; true when teaching started.
    QCoro::Task<bool> startTeaching(QWidget* context);
    void finishTeaching();
    void cancelTeaching();
    // A lost connection: the corner placing ends and a running teaching is finished.
    void onConnectionLost();

    // The action bar's teaching buttons bound to this controller; dialogs open over the context.
    ActionBarActions actions(QWidget* context);

private:
    void onScan();

    LayerDrawRecordNotifier& _model;
    SensorServiceProvider& _service;
    LocalDatabaseProvider& _preferences;
    Hooks _hooks;
    AreaTeachingNotifier _state;
    std::shared_ptr<TeachingSettingsNotifier> _settings;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    qor::Subscription _scanListener;
};

}  // namespace app
