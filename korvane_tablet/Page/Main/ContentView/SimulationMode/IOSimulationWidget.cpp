/*
 * Builds the scrolling column of input, output and fault sections with Apply beneath them, and
 * ties it to the shared page state. A click on the fault box goes to the notifier, whose
 * notification comes back through refreshFault, so the box follows the state whoever changed it.
 * Apply hands the service, the state and the current pause flag to SimulationPageLogic, which
 * builds and sends the request. The widget itself holds no simulation values.
 */
#include "Page/Main/ContentView/SimulationMode/IOSimulationWidget.h"

#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include "Page/Main/ContentView/SimulationMode/CheckSimulationContainer.h"
#include "Page/Main/ContentView/SimulationMode/IOSimulationContainer.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageKey.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageLogic.h"
#include "Page/Main/ContentView/SimulationMode/SimulationPageNotifier.h"
#include "i18n/LocaleSettings.h"

namespace app {

IOSimulationWidget::IOSimulationWidget(const MonitorPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    setObjectName(SimulationPageKey::panel());
    setFixedWidth(panelWidth);
    const auto& translations = LocaleSettings::instance().currentTranslations();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _scroll = new QScrollArea(this);
    _scroll->setFrameShape(QFrame::NoFrame);
    // It holds controls: Tab goes to them, and the area scrolls to the one with the keyboard;
    // the area itself is no Tab stop (it would show no mark of having the keyboard).
    _scroll->setFocusPolicy(Qt::NoFocus);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    _scroll->setWidgetResizable(true);
    layout->addWidget(_scroll);

    auto* list = new QWidget(_scroll);
    auto* column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    _inputs = new IOSimulationContainer(IOSimulationContainer::Kind::input, _environment, list);
    _outputs = new IOSimulationContainer(IOSimulationContainer::Kind::output, _environment, list);
    _fault = new CheckSimulationContainer(translations.simulation().io().fault(), SimulationPageKey::faultCheck(), list);
    // The lambda copies this pointer instead of capturing the widget, so the notifier has to
    // outlive the fault box.
    SimulationPageNotifier* state = _environment.simulation;
    _fault->setChangeAction([state](bool value) { state->setFaultSimulationChecked(value); });
    column->addWidget(_inputs);
    column->addWidget(_outputs);
    column->addWidget(_fault);

    auto* applyHolder = new QWidget(list);
    auto* applyLayout = new QVBoxLayout(applyHolder);
    applyLayout->setContentsMargins(16, 16, 16, 16);
    _apply = new QPushButton(translations.common().actionBar().apply(), applyHolder);
    _apply->setObjectName(SimulationPageKey::apply());
    _apply->setMinimumHeight(38);
    _apply->setStyleSheet(QStringLiteral(
        "QPushButton { border: 1px solid #9E9E9E; border-radius: 4px; background: white; padding: 0 12px; }"
        "QPushButton:pressed { background: #E0E0E0; }"));
    applyLayout->addWidget(_apply);
    column->addWidget(applyHolder);
    // The stretch takes the spare height when the panel is taller than the list, which keeps Apply
    // directly under the sections.
    column->addStretch(1);
    _scroll->setWidget(list);

    connect(_apply, &QPushButton::clicked, this, [this] {
        // Read at the press and not at construction, because it decides whether the request stops
        // the acquisition first.
        const bool paused = _environment.pausing.value();
        // The click handler returns while the request still runs; dropping the task does not
        // cancel it. The QPointer becomes null if the panel is destroyed meanwhile, and the logic
        // then shows no dialog.
        auto running = SimulationPageLogic::apply(QPointer<QWidget>(this), *_environment.service,
                                                  *_environment.simulation, paused);
        Q_UNUSED(running);
    });
    _subscription = state->listen([this] { refreshFault(); });
    // The state outlives the panel and may already hold a check, so the box is set once here
    // without waiting for a notification.
    refreshFault();
}

void IOSimulationWidget::refreshFault() { _fault->setChecked(_environment.simulation->isFaultSimulationChecked()); }

void IOSimulationWidget::scrollToTop() { _scroll->verticalScrollBar()->setValue(0); }

}  // namespace app
