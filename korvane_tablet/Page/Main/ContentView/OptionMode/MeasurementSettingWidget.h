#pragma once

#include <memory>

#include "Common/ObservableValue.h"
#include "Page/Main/ContentView/OptionMode/DrawMode.h"
#include "Page/Main/ContentView/OptionMode/OptionContainerWidget.h"

namespace app {

// The measurement-view section: traces shown, draw mode and dot size per trace, error
// plotting, distance-only acquisition and step grouping.
class MeasurementSettingWidget : public OptionContainerWidget {
    Q_OBJECT
public:
    MeasurementSettingWidget(OptionPageEnvironment& environment, QWidget* parent = nullptr);

    QString title() const override;
    QList<QWidget*> createItems() override;

private:
    // One per trace, shared by its draw-mode radios and its dot-size dropdown.
    std::shared_ptr<qor::ObservableValue<DrawMode>> _rangeMode =
        std::make_shared<qor::ObservableValue<DrawMode>>(DrawMode::polygon);
    std::shared_ptr<qor::ObservableValue<DrawMode>> _intensityMode =
        std::make_shared<qor::ObservableValue<DrawMode>>(DrawMode::polygon);
};

}  // namespace app
