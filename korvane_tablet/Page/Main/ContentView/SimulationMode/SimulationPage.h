#pragma once

#include <QWidget>

#include "Common/Subscription.h"
#include "Page/Main/ContentView/MonitorMode/MonitorPageEnvironment.h"

class QVBoxLayout;

namespace app {

class CanvasSlot;
class DetectOutputWidget;
class IOSimulationWidget;

// The page of view mode ioSimulation: the tool bar, the detection-output panel
// (while the sensor has area outputs), and the simulation panel beside the
// shared canvas. It keeps nothing: the settings live in SimulationPageNotifier.
// Leaving the page must switch the simulation off in the sensor: the content view
// calls SimulationPageLogic::endSimulation when it leaves view mode ioSimulation.
class SimulationPage : public QWidget {
    Q_OBJECT
public:
    SimulationPage(const MonitorPageEnvironment& environment, QWidget* canvas, QWidget* parent = nullptr);

    void setToolBar(QWidget* toolBar);

    DetectOutputWidget* detectOutput() const { return _detect; }
    IOSimulationWidget* panel() const { return _panel; }
    CanvasSlot* canvasSlot() const { return _canvasSlot; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refresh();

    MonitorPageEnvironment _environment;
    QVBoxLayout* _toolBarHolder;
    DetectOutputWidget* _detect;
    IOSimulationWidget* _panel;
    CanvasSlot* _canvasSlot;
    qor::Subscription _subscription;
};

}  // namespace app
