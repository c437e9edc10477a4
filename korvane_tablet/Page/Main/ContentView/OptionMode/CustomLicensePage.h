#pragma once

#include <vector>

#include <QColor>
#include <QString>
#include <QWidget>

#include "Page/Main/ContentView/OptionMode/CustomLicenseEntry.h"
#include "Page/Main/ContentView/OptionMode/LicenseRegistry.h"
#include "Page/Main/ContentView/OptionMode/PageNavigator.h"

class QStackedLayout;
class QVBoxLayout;

namespace app {

struct CustomLicensePageFields {
    QString applicationName;
    QString legalese;
    QString versionText;
    QString applicationIcon;  // image file
    std::vector<CustomLicenseEntry> customEntries;
    QColor barColor;
    QString assetFolder;  // where the collected licences lie
};

// The licence list: the program's header, the custom entries, then one row per
// package; each row opens the package's page. The licences are loaded once, after the
// page is first shown; a progress indicator stands in until then.
class CustomLicensePage : public QWidget {
    Q_OBJECT
public:
    using Fields = CustomLicensePageFields;

    CustomLicensePage(Fields fields, PageNavigator navigator, QWidget* parent = nullptr);

    bool isLoaded() const { return _loaded; }
    const LicenseRegistry::LicenseMap& licenses() const { return _licenses; }

private:
    void showLicenses(LicenseRegistry::LicenseMap licenses);
    QWidget* header(QWidget* parent) const;

    Fields _fields;
    PageNavigator _navigator;
    QStackedLayout* _stack = nullptr;
    LicenseRegistry::LicenseMap _licenses;
    bool _loaded = false;
};

}  // namespace app
