/*
 * Binds every preference item to the one store, with the key it is saved under and the value it
 * reads as when nothing usable is stored.
 */
#include "Page/Preference/SharedPreferencesProvider.h"

#include "Dialog/Element/IpAddress.h"

namespace app {

// Construction only records the path, keys and defaults; the file is first opened when an item is
// read or written. A key is the item's identity in the file, so renaming one makes the saved value
// unreachable and the item falls back to its default. Changing a default affects just those users
// who have no usable stored value. The address is the one item with an acceptance check: a stored
// text that isValid refuses reads as the default, though it stays in the file until the next
// write.
SharedPreferencesProvider::SharedPreferencesProvider(const QString& filePath)
    : _store(filePath)
    , _ipAddress(_store, QStringLiteral("ipAddress"), QStringLiteral("192.168.0.10"), &inputs::IpAddress::isValid)
    , _displayRange(_store, QStringLiteral("displayRange"), true)
    , _displayIntensity(_store, QStringLiteral("displayIntensity"), true)
    , _useGR(_store, QStringLiteral("useGR"), false)
    , _handleErrorAsMaxValue(_store, QStringLiteral("handleErrorAsMaxValue"), true)
    , _qlxFolderPath(_store, QStringLiteral("qlxFolderPath"), QString())
    , _qlxFileLabel(_store, QStringLiteral("qlxFileLabel"), QString())
    , _maxLoggingTime(_store, QStringLiteral("maxLoggingTime"), 60)
    , _isIgnoreMaxTime(_store, QStringLiteral("isIgnoreMaxTime"), false)
    , _splitMinutes(_store, QStringLiteral("splitMinutes"), 10)
    , _notShowLoggingSetting(_store, QStringLiteral("notShowLoggingSetting"), false)
    , _rotationAngle(_store, QStringLiteral("rotationAngle"), 0.0)
    , _isEnabledMultiTapRotation(_store, QStringLiteral("isEnabledMultiTapRotation"), true)
    , _isSetDelayForEachArea(_store, QStringLiteral("isSetDelayForEachArea"), false)
    , _rangeDrawMode(_store, QStringLiteral("rangeDrawMode"), QStringLiteral("polygon"))
    , _intensityDrawMode(_store, QStringLiteral("intensityDrawMode"), QStringLiteral("polygon"))
    , _rangeDotsize(_store, QStringLiteral("rangeDotsize"), QStringLiteral("small"))
    , _intensityDotsize(_store, QStringLiteral("intensityDotsize"), QStringLiteral("small"))
    , _teachingMethodName(_store, QStringLiteral("teachingMethodName"), QStringLiteral("percentOffset"))
    , _teachingMethodValue(_store, QStringLiteral("teachingMethodValue"), 10)
    , _teachingMergeName(_store, QStringLiteral("teachingMergeName"), QStringLiteral("average"))
    , _doSimplify(_store, QStringLiteral("doSimplify"), false)
    , _bleDeviceId(_store, QStringLiteral("bleDeviceId"), QString())
    , _commInterface(_store, QStringLiteral("commInterface"), QStringLiteral("LAN"))
    , _grouping(_store, QStringLiteral("grouping"), 1)
    , _selectedSensorModel(_store, QStringLiteral("selectedSensorModel"), QString()) {}

}  // namespace app
