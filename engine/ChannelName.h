#pragma once

#include <QString>

namespace engine {

// Names of the channels between the host's native services and `app`; both
// deliverables build them here so they always agree.
class ChannelName {
public:
    // The shared prefix, one fixed text ending in a point.
    static constexpr const char* kPrefix = "korvane.ostrel.";

    // kPrefix + "korvane_tablet." + interface + "." + method.
    static QString of(const QString& interfaceName, const QString& methodName) {
        return QString::fromLatin1(kPrefix) + QStringLiteral("korvane_tablet.") + interfaceName + QLatin1Char('.') +
               methodName;
    }
};

}  // namespace engine
