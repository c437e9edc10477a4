#pragma once

#include <QPointer>
#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/MonitorMode/MonitorPageEnvironment.h"

class QVBoxLayout;

namespace app {

class CanvasSlot;
class DetectOutputWidget;
class SidePanelFrame;

// The page of view mode monitor: the tool bar, the detection-output panel (while
// the sensor has outputs, auxiliary outputs or a reference area) and the
// measurement area: the shared canvas alone while a sensor is connected, the log
// player panel and the canvas while none is.
class MonitorModePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidePanelWidth = 350;

    MonitorModePage(const MonitorPageEnvironment& environment, QWidget* canvas, QWidget* parent = nullptr);

    // The tool bar at the top of the page (taken over by the page).
    void setToolBar(QWidget* toolBar);
    // The log player panel shown at the left while no sensor is connected (taken over).
    void setLogPlayerPanel(QWidget* panel);

    DetectOutputWidget* detectOutput() const { return _detect; }
    CanvasSlot* canvasSlot() const { return _canvasSlot; }
    bool showsLogPlayer() const;

private:
    void refresh();

    MonitorPageEnvironment _environment;
    QVBoxLayout* _toolBarHolder;
    DetectOutputWidget* _detect;
    SidePanelFrame* _logPlayerSide;
    QVBoxLayout* _logPlayerHolder;
    CanvasSlot* _canvasSlot;
    std::vector<qor::Subscription> _subscriptions;
};

}  // namespace app
