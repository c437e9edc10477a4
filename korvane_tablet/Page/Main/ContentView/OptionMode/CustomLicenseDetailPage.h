#pragma once

#include <QColor>
#include <QWidget>

#include "Page/Main/ContentView/OptionMode/CustomLicenseEntry.h"
#include "Page/Main/ContentView/OptionMode/PageNavigator.h"

namespace app {

// One custom entry of the licence list: its title in the bar, its text below.
class CustomLicenseDetailPage : public QWidget {
    Q_OBJECT
public:
    CustomLicenseDetailPage(const CustomLicenseEntry& entry, QColor barColor, PageNavigator navigator,
                            QWidget* parent = nullptr);
};

}  // namespace app
