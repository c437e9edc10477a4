#pragma once

#include <functional>

#include "Page/Main/MenuBar/ToolOperation.h"
#include "Page/Main/ViewMode.h"

namespace app {

class LoggerNotifier;

// What the tool bar reads beyond the menu operations: the record button's inputs and
// the trailing button's page and actions.
struct ToolBarExtras {
    LoggerNotifier* logger = nullptr;
    std::function<bool()> sensorStateError;
    std::function<bool()> bluetoothLink;
    ToolOperation startLogging;
    ToolOperation stopLogging;
    // The page on display (content view); the trailing button follows it.
    std::function<ViewMode()> pageOnDisplay;
    ToolOperation toggleDataTable;
    ToolOperation togglePreviewExpanded;
};

}  // namespace app
