#pragma once

#include "Page/Main/ContentView/OptionMode/OptionContainerWidget.h"

namespace app {

// The communication section: the sensor's IP address.
class ConnectionSettingWidget : public OptionContainerWidget {
    Q_OBJECT
public:
    ConnectionSettingWidget(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    QString title() const override;
    QList<QWidget*> createItems() override;
};

}  // namespace app
