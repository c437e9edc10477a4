#pragma once

#include "Page/Preference/AppPreferencesBool.h"
#include "Page/Preference/AppPreferencesDouble.h"
#include "Page/Preference/AppPreferencesInt.h"
#include "Page/Preference/AppPreferencesString.h"

namespace app {

// The preference store as the screens see it: the 26 typed items, each stored under its
// own name as key. Every read goes to the platform store and every change is written at once.
class LocalDatabaseProvider {
public:
    virtual ~LocalDatabaseProvider() = default;

    // IP address of the sensor for a TCP link
    virtual AppPreferencesString& ipAddress() = 0;
    // the distance trace is drawn
    virtual AppPreferencesBool& displayRange() = 0;
    // the intensity trace is drawn
    virtual AppPreferencesBool& displayIntensity() = 0;
    // distance-only measurement: scans carry no intensities
    virtual AppPreferencesBool& useGR() = 0;
    // an error distance is drawn at the maximum range (off: at the origin)
    virtual AppPreferencesBool& handleErrorAsMaxValue() = 0;
    // folder of the scan-log files
    virtual AppPreferencesString& qlxFolderPath() = 0;
    // label put into scan-log file names
    virtual AppPreferencesString& qlxFileLabel() = 0;
    // maximum recording time in minutes
    virtual AppPreferencesInt& maxLoggingTime() = 0;
    // the maximum recording time is not enforced
    virtual AppPreferencesBool& isIgnoreMaxTime() = 0;
    // minutes after which a recording continues in a new file
    virtual AppPreferencesInt& splitMinutes() = 0;
    // recording starts without the logging settings dialog
    virtual AppPreferencesBool& notShowLoggingSetting() = 0;
    // canvas rotation in degrees
    virtual AppPreferencesDouble& rotationAngle() = 0;
    // two-finger rotation of the canvas is allowed
    virtual AppPreferencesBool& isEnabledMultiTapRotation() = 0;
    // region parameters are set per area rather than per region
    virtual AppPreferencesBool& isSetDelayForEachArea() = 0;
    // drawing of the distance trace: "polygon", "line" or "dot"
    virtual AppPreferencesString& rangeDrawMode() = 0;
    // drawing of the intensity trace, same names
    virtual AppPreferencesString& intensityDrawMode() = 0;
    // dot size of the distance trace: "large", "medium" or "small"
    virtual AppPreferencesString& rangeDotsize() = 0;
    // dot size of the intensity trace, same names
    virtual AppPreferencesString& intensityDotsize() = 0;
    // teaching method
    virtual AppPreferencesString& teachingMethodName() = 0;
    // value of the teaching method
    virtual AppPreferencesInt& teachingMethodValue() = 0;
    // how taught scans are merged
    virtual AppPreferencesString& teachingMergeName() = 0;
    // taught outlines are simplified
    virtual AppPreferencesBool& doSimplify() = 0;
    // identifier of the last Bluetooth LE sensor
    virtual AppPreferencesString& bleDeviceId() = 0;
    // link type of the connection dialog: "LAN" or "Bluetooth"
    virtual AppPreferencesString& commInterface() = 0;
    // step grouping of the measurement
    virtual AppPreferencesInt& grouping() = 0;
    // name of the last selected sensor model
    virtual AppPreferencesString& selectedSensorModel() = 0;
};

}  // namespace app
