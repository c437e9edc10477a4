#pragma once

#include <memory>

#include <QScrollArea>

#include "Page/Main/ContentView/ReferenceMode/ReferenceGenerationTiming.h"

namespace app {

class ReferencePageNotifier;
class ReferenceSettingLogicFactory;
class SensorModelBase;

// The left column of the reference page: the reference parameter rows, a divider and the
// reference region panel, scrolling vertically at a fixed width.
class ReferenceSettingWidget : public QScrollArea {
public:
    ReferenceSettingWidget(ReferencePageNotifier& page, QWidget* parent = nullptr,
                           ReferenceGenerationTiming timing = ReferenceGenerationTiming());
    ~ReferenceSettingWidget() override;

    static constexpr int columnWidth = 380;

private:
    std::unique_ptr<ReferenceSettingLogicFactory> _factory;
};

}  // namespace app
