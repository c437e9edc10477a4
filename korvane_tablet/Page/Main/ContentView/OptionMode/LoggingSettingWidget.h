#pragma once

#include "Page/Main/ContentView/OptionMode/OptionContainerWidget.h"

namespace app {

// The logging section: folder, identification label, split interval, maximum time,
// lifting of the maximum, and skipping the logging settings dialog.
class LoggingSettingWidget : public OptionContainerWidget {
    Q_OBJECT
public:
    LoggingSettingWidget(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    QString title() const override;
    QList<QWidget*> createItems() override;
};

}  // namespace app
