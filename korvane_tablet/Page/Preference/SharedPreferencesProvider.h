/*
 * Owns the settings file access and the typed preference items that work on it, and hands the
 * items out through the abstract interface the screens use. A read goes from the item to the
 * shared store and back with no value cached in the item, while a successful write also toggles
 * that item's update flag. Since the items refer to the store inside the same object, the provider
 * can be neither copied nor moved.
 */
#pragma once

#include <QString>

#include "Page/Preference/LocalDatabaseProvider.h"
#include "Page/Preference/PreferenceFile.h"

namespace app {

// The preference store over a type-preserving settings file (by default the
// application's own; tests hand in a temporary one).
class SharedPreferencesProvider : public LocalDatabaseProvider {
public:
    // The default path is worked out at each call from the platform's configuration location,
    // which depends on the application and organization names, so those must be set before a
    // provider is created without an argument.
    explicit SharedPreferencesProvider(const QString& filePath = PreferenceFile::defaultFilePath());

    const QString& filePath() const { return _store.filePath(); }

    // The accessors return the members themselves, not copies, so that all callers observe the
    // same update flag. The references, and the functions obtained from getter() and setter(),
    // must not outlive the provider.
    AppPreferencesString& ipAddress() override { return _ipAddress; }
    AppPreferencesBool& displayRange() override { return _displayRange; }
    AppPreferencesBool& displayIntensity() override { return _displayIntensity; }
    AppPreferencesBool& useGR() override { return _useGR; }
    AppPreferencesBool& handleErrorAsMaxValue() override { return _handleErrorAsMaxValue; }
    AppPreferencesString& qlxFolderPath() override { return _qlxFolderPath; }
    AppPreferencesString& qlxFileLabel() override { return _qlxFileLabel; }
    AppPreferencesInt& maxLoggingTime() override { return _maxLoggingTime; }
    AppPreferencesBool& isIgnoreMaxTime() override { return _isIgnoreMaxTime; }
    AppPreferencesInt& splitMinutes() override { return _splitMinutes; }
    AppPreferencesBool& notShowLoggingSetting() override { return _notShowLoggingSetting; }
    AppPreferencesDouble& rotationAngle() override { return _rotationAngle; }
    AppPreferencesBool& isEnabledMultiTapRotation() override { return _isEnabledMultiTapRotation; }
    AppPreferencesBool& isSetDelayForEachArea() override { return _isSetDelayForEachArea; }
    AppPreferencesString& rangeDrawMode() override { return _rangeDrawMode; }
    AppPreferencesString& intensityDrawMode() override { return _intensityDrawMode; }
    AppPreferencesString& rangeDotsize() override { return _rangeDotsize; }
    AppPreferencesString& intensityDotsize() override { return _intensityDotsize; }
    AppPreferencesString& teachingMethodName() override { return _teachingMethodName; }
    AppPreferencesInt& teachingMethodValue() override { return _teachingMethodValue; }
    AppPreferencesString& teachingMergeName() override { return _teachingMergeName; }
    AppPreferencesBool& doSimplify() override { return _doSimplify; }
    AppPreferencesString& bleDeviceId() override { return _bleDeviceId; }
    AppPreferencesString& commInterface() override { return _commInterface; }
    AppPreferencesInt& grouping() override { return _grouping; }
    AppPreferencesString& selectedSensorModel() override { return _selectedSensorModel; }

private:
    // Must stay declared before the items: members are built in declaration order and destroyed in
    // reverse, so the store exists for as long as any item refers to it.
    PreferenceFile _store;
    // Update flags belong to these objects, not to the file. A second provider on the same path
    // would read the values written here, but its own flags would not toggle, so observers there
    // would miss the change.
    AppPreferencesString _ipAddress;
    AppPreferencesBool _displayRange;
    AppPreferencesBool _displayIntensity;
    AppPreferencesBool _useGR;
    AppPreferencesBool _handleErrorAsMaxValue;
    AppPreferencesString _qlxFolderPath;
    AppPreferencesString _qlxFileLabel;
    AppPreferencesInt _maxLoggingTime;
    AppPreferencesBool _isIgnoreMaxTime;
    AppPreferencesInt _splitMinutes;
    AppPreferencesBool _notShowLoggingSetting;
    AppPreferencesDouble _rotationAngle;
    AppPreferencesBool _isEnabledMultiTapRotation;
    AppPreferencesBool _isSetDelayForEachArea;
    AppPreferencesString _rangeDrawMode;
    AppPreferencesString _intensityDrawMode;
    AppPreferencesString _rangeDotsize;
    AppPreferencesString _intensityDotsize;
    AppPreferencesString _teachingMethodName;
    AppPreferencesInt _teachingMethodValue;
    AppPreferencesString _teachingMergeName;
    AppPreferencesBool _doSimplify;
    AppPreferencesString _bleDeviceId;
    AppPreferencesString _commInterface;
    AppPreferencesInt _grouping;
    AppPreferencesString _selectedSensorModel;
};

}  // namespace app
