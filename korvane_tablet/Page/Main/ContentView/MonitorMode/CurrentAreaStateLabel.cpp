/*
 * Keeps a warning label in step with the sensor's state. The constructor subscribes one callback
 * to the connection, scan, information, area and log-loaded sources, and each notification runs
 * refresh, which works out the text afresh and hides the label when it is empty.
 */
#include "Page/Main/ContentView/MonitorMode/CurrentAreaStateLabel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

#include "Page/Communication/SensorServiceProvider.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/ContentView/MonitorMode/CurrentAreaStateLabelLogic.h"

namespace app {

CurrentAreaStateLabel::CurrentAreaStateLabel(const MonitorPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    _icon = new QLabel(this);
    _icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(20, 20));
    _text = new QLabel(this);
    WidgetTestKeys::detectOutput().currentAreaState().applyTo(_text);
    layout->addWidget(_icon);
    layout->addWidget(_text);
    setVisible(false);

    auto& service = *_environment.service;
    // The callback captures this; the subscriptions are held as a member alongside the widget.
    auto again = [this] { refresh(); };
    _subscriptions.push_back(service.connectingNotifier().listen(again));
    _subscriptions.push_back(service.measurementNotifier().listen(again));
    _subscriptions.push_back(service.measurementNotifier().areaStateUnknown().listen(again));
    _subscriptions.push_back(service.informationNotifier().listen(again));
    _subscriptions.push_back(service.areaNotifier().listen(again));
    _subscriptions.push_back(_environment.logLoaded.subscribe(again));
    // Sets the first state from the values already held.
    refresh();
}

// isHidden reports the label's own hidden state, so the text can be read even while a parent
// window is not yet shown.
QString CurrentAreaStateLabel::text() const { return isHidden() ? QString() : _text->text(); }

void CurrentAreaStateLabel::refresh() {
    auto& service = *_environment.service;
    const qor::MeasurementData& scan = service.measurementNotifier().value();
    QString text;
    const bool source = service.connectingNotifier().value() || _environment.logLoaded.value();
    // A warning needs a live connection or a loaded log, and also a scan of known type; otherwise
    // the text stays empty.
    if (source && scan.type != qor::MeasurementType::unknown) {
        const auto information = service.informationNotifier().value();
        const auto areas = service.areaNotifier().value();
        // Without area data there is nothing to judge, so the type is normal and the label hides.
        const CurrentAreaType type =
            areas ? CurrentAreaStateLabelLogic().currentType(*areas, scan.areaNumber, information->hasLaserOffArea(),
                                                             information->layerMode(), information->maxInputs())
                  : CurrentAreaType::normal;
        text = currentAreaTypeText(type);
    }
    // An unchanged text is not set again, as this runs on every scan.
    if (_text->text() != text) _text->setText(text);
    setVisible(!text.isEmpty());
}

}  // namespace app
