#pragma once

#include <QString>

#include "Page/Main/VersionTypeInfo.h"

namespace app {

// Static facts of the application. Version, build number and product name are set
// exactly once at start-up; reading one before it is set, or setting it a second
// time, is a programming error and throws std::logic_error.
class AppInfo {
public:
    AppInfo() = delete;

    static const QString& version();
    static const QString& buildNumber();
    static const QString& productName();
    static void setVersion(QString version);
    static void setBuildNumber(QString buildNumber);
    static void setProductName(QString productName);

    static VersionTypeInfo versionType() { return VersionTypeInfo{VersionType::official, -1}; }

    static bool isVersionSet();
    static bool isProductNameSet();

    // Forgets every fact; for tests that start the application more than once.
    static void resetForTesting();
};

}  // namespace app
