#pragma once

#include <QCoro/QCoroTask>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

#include "Common/Subscription.h"
#include "Page/Main/SideMenu/SideMenuState.h"

namespace app {

class LoggerNotifier;
class RootPageNotifier;
class SideMenuNotifier;

// Everything the side menu and its mode-change confirmation reach. The root page fills
// it from its shared state; pieces whose owner is not in place stay empty and count as
// "nothing to do" (no replay loaded, no teaching, no preview selection).
struct SideMenuEnvironment {
    using Listen = std::function<qor::Subscription(std::function<void()>)>;
    using ButtonKeys = QList<std::optional<QString>>;

    RootPageNotifier* rootPageNotifier = nullptr;
    SideMenuNotifier* sideMenuNotifier = nullptr;
    // The column's state at this moment.
    std::function<SideMenuState()> readState;
    // Every observable the column follows; each change rebuilds it.
    std::vector<Listen> triggers;

    // Recording: the state, and the stop that reports its own result.
    LoggerNotifier* logger = nullptr;
    std::function<void()> stopRecording;

    // Scan-log player.
    std::function<bool()> canSelectLogFile;
    std::function<bool()> isLogPlaying;
    std::function<void()> pauseLog;
    std::function<void()> playLog;

    // A yes/no question (none: the message dialog on the menu's screen).
    std::function<QCoro::Task<bool>(QStringList lines, ButtonKeys keys)> confirm;

    // Area previews and the area editor's teaching.
    std::function<bool()> isAllPreviewSelected;
    std::function<void(int slot)> selectSinglePreview;
    std::function<void(int area)> selectSingleArea;
    std::function<int()> currentArea;
    std::function<int()> currentLayer;
    std::function<int()> numberOfLayers;
    std::function<bool()> isInTeachingSetting;
    std::function<void()> clearInTeachingSetting;
    std::function<bool()> isTeaching;
    std::function<void()> finishTeaching;

    // After the mode is set.
    std::function<bool()> isConnected;
    std::function<void()> resetCanvasCurrentArea;
    std::function<void()> repaintAreaLayers;
    std::function<void()> keepReferenceVertexValid;
};

}  // namespace app
