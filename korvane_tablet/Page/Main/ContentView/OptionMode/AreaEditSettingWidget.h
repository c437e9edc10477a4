#pragma once

#include "Page/Main/ContentView/OptionMode/OptionContainerWidget.h"

namespace app {

// The area-edit section: region parameters per area or per region.
class AreaEditSettingWidget : public OptionContainerWidget {
    Q_OBJECT
public:
    AreaEditSettingWidget(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    QString title() const override;
    QList<QWidget*> createItems() override;
};

}  // namespace app
