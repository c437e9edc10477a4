/*
 * Lays out the monitor page and shows or hides its parts to match the sensor connection. The tool
 * bar and the log player panel are built elsewhere and put into holders that the constructor
 * prepares. A change of the connection or of the sensor information leads to the same refresh,
 * which derives both visibilities from the service and keeps no state of its own.
 */
#include "Page/Main/ContentView/MonitorMode/MonitorModePage.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/MonitorMode/CanvasSlot.h"
#include "Page/Main/ContentView/MonitorMode/DetectOutputWidget.h"
#include "Page/Main/ContentView/MonitorMode/SidePanelFrame.h"

namespace app {

MonitorModePage::MonitorModePage(const MonitorPageEnvironment& environment, QWidget* canvas, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    setObjectName(QStringLiteral("monitor.page"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _toolBarHolder = new QVBoxLayout;
    _toolBarHolder->setContentsMargins(0, 0, 0, 0);
    column->addLayout(_toolBarHolder);
    _detect = new DetectOutputWidget(_environment, this);
    column->addWidget(_detect);

    auto* area = new QHBoxLayout;
    area->setContentsMargins(0, 0, 0, 0);
    area->setSpacing(0);
    _logPlayerSide = new SidePanelFrame(sidePanelWidth, this);
    _logPlayerSide->setObjectName(QStringLiteral("monitor.logPlayerSide"));
    _logPlayerHolder = _logPlayerSide->content();
    area->addWidget(_logPlayerSide);
    _canvasSlot = new CanvasSlot(canvas, this);
    // The canvas takes all the width that the side panel leaves, and the full width when that
    // panel is hidden.
    area->addWidget(_canvasSlot, 1);
    column->addLayout(area, 1);

    // The environment must carry a service, as the pointer is used without a check here and in
    // refresh.
    auto& service = *_environment.service;
    _subscriptions.push_back(service.connectingNotifier().listen([this] { refresh(); }));
    _subscriptions.push_back(service.informationNotifier().listen([this] { refresh(); }));
    // Sets the initial visibility; it has to follow the creation of both widgets that it shows or
    // hides.
    refresh();
}

void MonitorModePage::setToolBar(QWidget* toolBar) {
    // A null tool bar leaves the holder empty.
    if (toolBar) _toolBarHolder->addWidget(toolBar);
}

void MonitorModePage::setLogPlayerPanel(QWidget* panel) {
    if (panel) _logPlayerHolder->addWidget(panel, 1);
}

// Asks for the panel's own hidden flag rather than its visibility on screen, so the answer also
// holds while the page itself is not shown.
bool MonitorModePage::showsLogPlayer() const { return !_logPlayerSide->isHidden(); }

void MonitorModePage::refresh() {
    auto& service = *_environment.service;
    _detect->setVisible(DetectOutputWidget::presentOnMonitor(service));
    _logPlayerSide->setVisible(!service.isConnecting());
}

}  // namespace app
