#pragma once

#include <QCoro/QCoroTask>

#include <functional>

namespace app {

class AppPreferencesBool;

// The display switches of the View menu: the distance trace and the intensity trace.
// A switch stores the new value in its preference first and then sets the canvas
// controller's flag (whose listeners redraw the canvases and rebuild the menus). When
// the store refuses the value, the display switches all the same.
class MeasurementSettingAction {
public:
    // The canvas controller's flag: its current value and its setter.
    struct Flag {
        std::function<bool()> value;
        std::function<void(bool)> set;
    };

    static QCoro::Task<> switchDistanceDisplay(AppPreferencesBool& displayRange, Flag controllerDisplayRange);
    static QCoro::Task<> switchIntensityDisplay(AppPreferencesBool& displayIntensity,
                                                Flag controllerDisplayIntensity);

private:
    static QCoro::Task<> switchFlag(AppPreferencesBool& preference, Flag flag);
};

}  // namespace app
