/*
 * Assembles the detection panel and feeds it from the sensor service. Each scan or information
 * change runs refresh, which passes the area number to the inputs and the detection word to the
 * outputs, while the current-area label listens to the service by itself.
 */
#include "Page/Main/ContentView/MonitorMode/DetectOutputWidget.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>

#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Main/ContentView/MonitorMode/CurrentAreaStateLabel.h"
#include "Page/Main/ContentView/MonitorMode/InputWidget.h"
#include "Page/Main/ContentView/MonitorMode/OutputWidget.h"

namespace app {

namespace detect_output_widget_detail {
// Icons take 0.8 of the panel's height.
constexpr double kIconSize = DetectOutputWidget::panelHeight * 0.8;
}  // namespace detect_output_widget_detail

// Builds the row from left to right, then subscribes, so refresh finds the input and output
// widgets in place.
DetectOutputWidget::DetectOutputWidget(const MonitorPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    using namespace detect_output_widget_detail;
    setFixedHeight(panelHeight);
    auto* layout = new QHBoxLayout(this);
    // The bottom pixel is kept free for the line that paintEvent draws.
    layout->setContentsMargins(4, 0, 4, 1);
    layout->setSpacing(0);

    auto* strip = new QScrollArea(this);
    strip->setFrameShape(QFrame::NoFrame);
    // It only shows the inputs' and outputs' states: no Tab stop (it would show no mark of
    // having the keyboard).
    strip->setFocusPolicy(Qt::NoFocus);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content grows to the width of the strip, and a scroll bar appears only when the inputs
    // need more than that.
    strip->setWidgetResizable(true);
    strip->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    auto* stripContent = new QWidget(strip);
    auto* stripLayout = new QHBoxLayout(stripContent);
    stripLayout->setContentsMargins(0, 0, 0, 0);
    _input = new InputWidget(kIconSize, stripContent);
    stripLayout->addWidget(_input);
    // Takes up the spare width so the inputs stay at the left.
    stripLayout->addStretch(1);
    strip->setWidget(stripContent);
    // Only the strip stretches, which pushes the warning and the outputs to the right end.
    layout->addWidget(strip, 1);

    _areaState = new CurrentAreaStateLabel(_environment, this);
    layout->addWidget(_areaState);
    layout->addSpacing(20);
    _output = new OutputWidget(kIconSize, this);
    layout->addWidget(_output);

    auto& service = *_environment.service;
    _subscriptions.push_back(service.measurementNotifier().listen([this] { refresh(); }));
    _subscriptions.push_back(service.informationNotifier().listen([this] { refresh(); }));
    refresh();
}

// Static, so the choice can be made from the sensor information before a panel exists.
bool DetectOutputWidget::presentOnMonitor(const SensorServiceProvider& service) {
    const auto information = service.currentInformation();
    return information->maxOutputs() != 0 || !information->auxiliaryOutputs().empty() ||
           information->supportsReferenceArea();
}

void DetectOutputWidget::refresh() {
    auto& service = *_environment.service;
    const qor::MeasurementData& scan = service.measurementNotifier().value();
    // The counts come from the information and the states from the scan, so a change in either
    // needs both read again.
    const auto information = service.informationNotifier().value();
    _input->showInputs(scan.areaNumber, information->maxInputs());
    _output->showOutputs(scan.detection, information->maxOutputs(), information->auxiliaryOutputs());
}

void DetectOutputWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor line(Qt::black);
    line.setAlphaF(0.26);
    // A separator one pixel high along the bottom edge, at y 47 for a height of 48.
    painter.fillRect(QRect(0, height() - 1, width(), 1), line);
}

}  // namespace app
