#pragma once

#include <functional>

#include <QString>
#include <QUrl>

#include "Page/Main/ContentView/OptionMode/OptionContainerWidget.h"
#include "Page/Main/ContentView/OptionMode/PageNavigator.h"
#include "app/Translations.h"

namespace app {

// The about section: version and build number, the handling manual and the licence list.
class AppInformationWidget : public OptionContainerWidget {
    Q_OBJECT
public:
    using UrlOpener = std::function<bool(const QUrl&)>;

    AppInformationWidget(OptionPageEnvironment& environment, PageNavigator navigator, QWidget* parent = nullptr);

    QString title() const override;
    QList<QWidget*> createItems() override;

    // "Version : <version> " (the official build adds no suffix).
    static QString versionText(const QString& version);
    // The manual of the language: "docs/UserManual_ja.pdf" in Japanese, else "_en".
    static QString manualPath(const QString& assetFolder, AppLocale language);
    // Opens the manual of the current language with the system's default application,
    // through the opener (QDesktopServices::openUrl when empty), as a file URL; never
    // through a command line. A missing file or a refusal writes one diagnostic line.
    // True when the document was handed over.
    static bool showUsersManual(const QString& assetFolder, const UrlOpener& opener = {});

    // Opens the licence list.
    void openLicenses();

private:
    PageNavigator _navigator;
};

}  // namespace app
