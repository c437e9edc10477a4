#pragma once

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

#include "Page/Main/ContentView/OptionMode/LicenseParagraph.h"
#include "Page/Main/ContentView/OptionMode/PageNavigator.h"

namespace app {

// The licence texts of one package.
class LicenseDetailPage : public QWidget {
    Q_OBJECT
public:
    LicenseDetailPage(QStringList packageNames, QList<QList<LicenseParagraph>> licenseTexts, QColor barColor,
                      PageNavigator navigator, QWidget* parent = nullptr);

    // "1license", or the number followed by "licenses".
    static QString countText(qsizetype count);
};

}  // namespace app
