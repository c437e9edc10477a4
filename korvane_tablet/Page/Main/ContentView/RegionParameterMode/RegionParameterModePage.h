#pragma once

#include <QWidget>

#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"

namespace app {

class RegionParameterPageNotifier;
class RegionParameterWidget;

// The page of the region-parameter mode: the tool bar (when given) on top, then
// the region parameter panel taking the remaining width beside the area
// preview list (when given) at its own width.
class RegionParameterModePage : public QWidget {
    Q_OBJECT
public:
    RegionParameterModePage(RegionParameterPageNotifier& page, RegionParameterModeEnvironment env,
                            QWidget* toolBar = nullptr, QWidget* previewList = nullptr, QWidget* parent = nullptr);

    RegionParameterWidget* panel() const { return _panel; }
    const RegionParameterModeEnvironment& environment() const { return _env; }

private:
    RegionParameterModeEnvironment _env;
    RegionParameterWidget* _panel = nullptr;
};

}  // namespace app
