/*
 * Prepares the process-wide state first and then builds the frame that relies on it: facts,
 * language and palette come before the AppWidget, window limits and icon after it. The context may
 * be null; the frame then gets no messenger and the icon is skipped.
 */
#include "Page/Main/AppStartup.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>

#include "AppEntry.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/WindowManager.h"
#include "i18n/LocaleSettings.h"

namespace app {

AppWidget* AppStartup::start(const engine::AppStartContext* context, AppWidget::Setup setup) {
    // The facts are fixed once per process; a second start (tests) finds them set.
    if (!AppInfo::isVersionSet()) {
        // splitVersion() returns two entries in either case, so both facts are set together and
        // checking the version alone covers the build number.
        const QStringList version = splitVersion(QCoreApplication::applicationVersion());
        AppInfo::setVersion(version.value(0));
        AppInfo::setBuildNumber(version.value(1));
    }
    // This must come before the frame is made, because its constructor reads the name for the
    // window title.
    if (!AppInfo::isProductNameSet()) AppInfo::setProductName(QStringLiteral("Korvane Ostrel"));
    LocaleSettings::instance().useDeviceLocale();
    QApplication::setPalette(AppWidget::themePalette());

    if (context && !context->dataFolder.empty()) {
        setup.rootPage.assetFolder = QDir(QString::fromStdString(context->dataFolder)).filePath(QStringLiteral("assets"));
    }
    auto* frame = new AppWidget(context ? context->messenger : nullptr, std::move(setup));
    WindowManager& window = frame->windowManager();
    window.setMinimumSize(QSize(kMinimumWidth, kMinimumHeight));
    const QString icon = iconPath(context ? QString::fromStdString(context->dataFolder) : QString());
    if (QFileInfo::exists(icon)) window.setIcon(QIcon(icon));
    return frame;
}

QString AppStartup::iconPath(const QString& dataFolder) {
    // An empty path fails the exists() check in start(), so no icon is set.
    if (dataFolder.isEmpty()) return QString();
    return QDir(dataFolder).filePath(QStringLiteral("assets/img/appIcon.ico"));
}

QStringList AppStartup::splitVersion(const QString& applicationVersion) {
    // The first plus sign divides the text: "1.4.2+87" gives "1.4.2" and "87", while "1.4.2" gives
    // an empty build number.
    const qsizetype plus = applicationVersion.indexOf(QLatin1Char('+'));
    if (plus < 0) return {applicationVersion, QString()};
    return {applicationVersion.left(plus), applicationVersion.mid(plus + 1)};
}

}  // namespace app
