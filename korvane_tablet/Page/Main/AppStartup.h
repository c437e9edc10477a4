#pragma once

#include <QString>
#include <QStringList>

#include "Page/Main/AppWidget.h"

namespace engine {
struct AppStartContext;
}

namespace app {

// The start of `app`: version facts, window limits and icon, product name, language
// and theme, then the application frame with its root page. The arguments the host
// passes are not used.
class AppStartup {
public:
    static constexpr int kMinimumWidth = 1024;
    static constexpr int kMinimumHeight = 600;

    AppStartup() = delete;

    static AppWidget* start(const engine::AppStartContext* context, AppWidget::Setup setup = {});

    // The window icon: assets/img/appIcon.ico inside the data folder.
    static QString iconPath(const QString& dataFolder);
    // Version and build number from the package's version text "<version>+<build>".
    static QStringList splitVersion(const QString& applicationVersion);
};

}  // namespace app
