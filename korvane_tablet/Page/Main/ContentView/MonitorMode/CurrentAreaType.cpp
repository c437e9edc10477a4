/*
 * Turns an area type into label text, looking up the current translations on each call so that a
 * later call follows a changed language.
 */
#include "Page/Main/ContentView/MonitorMode/CurrentAreaType.h"

#include "i18n/LocaleSettings.h"

namespace app {

QString currentAreaTypeText(CurrentAreaType type) {
    const auto& texts = LocaleSettings::instance().currentTranslations().monitor().detectIO();
    switch (type) {
    case CurrentAreaType::laserOff: return texts.laserOff();
    case CurrentAreaType::unset: return texts.areaUnset();
    case CurrentAreaType::unknown:
    case CurrentAreaType::normal:
    case CurrentAreaType::lxMode: break;
    }
    return {};
}

}  // namespace app
