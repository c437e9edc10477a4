/*
 * Both switches go through switchFlag, which negates the live controller flag rather than the
 * stored preference, so a stored value that disagrees with the display is overwritten with the
 * opposite of what is shown.
 */
#include "Page/Actions/MeasurementSettingAction.h"

#include "Page/Preference/AppPreferencesBool.h"

namespace app {

QCoro::Task<> MeasurementSettingAction::switchDistanceDisplay(AppPreferencesBool& displayRange,
                                                              Flag controllerDisplayRange) {
    co_await switchFlag(displayRange, std::move(controllerDisplayRange));
}

QCoro::Task<> MeasurementSettingAction::switchIntensityDisplay(AppPreferencesBool& displayIntensity,
                                                               Flag controllerDisplayIntensity) {
    co_await switchFlag(displayIntensity, std::move(controllerDisplayIntensity));
}

// Flag is taken by value, so its two callables stay alive across the await.
QCoro::Task<> MeasurementSettingAction::switchFlag(AppPreferencesBool& preference, Flag flag) {
    // A missing getter counts as off, so next becomes true.
    const bool next = !(flag.value && flag.value());
    co_await preference.setValue(next);
    if (flag.set) flag.set(next);
}

}  // namespace app
