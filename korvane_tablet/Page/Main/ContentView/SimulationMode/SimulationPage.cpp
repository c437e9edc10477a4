/*
 * Stacks the tool bar slot and the detection-output panel above a row in which the simulation
 * panel stands beside the canvas. The canvas slot has the only stretch in that row and so gets the
 * spare width. A listener on the service's information reruns refresh, which decides whether the
 * detection panel is visible.
 */
#include "Page/Main/ContentView/SimulationMode/SimulationPage.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/MonitorMode/CanvasSlot.h"
#include "Page/Main/ContentView/MonitorMode/DetectOutputWidget.h"
#include "Page/Main/ContentView/MonitorMode/SidePanelFrame.h"
#include "Page/Main/ContentView/SimulationMode/IOSimulationWidget.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageKey.h"

namespace app {

SimulationPage::SimulationPage(const MonitorPageEnvironment& environment, QWidget* canvas, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    setObjectName(SimulationPageKey::page());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Stays empty until setToolBar fills it, so a bar handed over after construction still lands
    // above the detection panel.
    _toolBarHolder = new QVBoxLayout;
    _toolBarHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_toolBarHolder);
    _detect = new DetectOutputWidget(_environment, this);
    column->addWidget(_detect);

    auto* area = new QHBoxLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    auto* side = new SidePanelFrame(IOSimulationWidget::panelWidth, this);
    _panel = new IOSimulationWidget(_environment, side);
    side->content()->addWidget(_panel);
    area->addWidget(side);
    _canvasSlot = new CanvasSlot(canvas, this);
    area->addWidget(_canvasSlot, 1);
    column->addLayout(area, 1);

    _subscription = _environment.service->informationNotifier().listen([this] { refresh(); });
    refresh();
}

void SimulationPage::setToolBar(QWidget* toolBar) {
    // A null bar is ignored; each other one is appended below those already there.
    if (toolBar) _toolBarHolder->addWidget(toolBar);
}

void SimulationPage::showEvent(QShowEvent* event) {
    _panel->scrollToTop();
    QWidget::showEvent(event);
}

void SimulationPage::refresh() {
    // A hidden widget takes no room in the column, so with zero outputs the area below moves up.
    _detect->setVisible(_environment.service->currentInformation()->maxOutputs() != 0);
}

}  // namespace app
