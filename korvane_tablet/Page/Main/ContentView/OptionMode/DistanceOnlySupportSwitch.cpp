/*
 * Ties a toggle to the useGR preference and to the sensor connection. The constructor follows the
 * connection flag to enable or grey the row, and reads the stored value to set the toggle. A click
 * moves the toggle at once and starts a coroutine that saves the value and then restarts the
 * acquisition if the conditions hold. The environment must outlive both the widget and that
 * coroutine.
 */
#include "Page/Main/ContentView/OptionMode/DistanceOnlySupportSwitch.h"

#include <QHBoxLayout>
#include <QLabel>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/ContentView/OptionMode/OptionText.h"
#include "Page/Main/Dialog/ToggleSwitch.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "app/Translations.h"

namespace app {

namespace {

QCoro::Task<> distanceOnlyRestart(QPointer<QObject> field, OptionPageEnvironment* environment, bool value) {
    // The save is awaited before the restart, so an acquisition started afterwards can already
    // read the new value.
    co_await environment->preferences->useGR().setValue(value);
    // If the widget was destroyed during the save, the value stays stored but no restart follows.
    if (!field) co_return;
    // The flags are read after the save, so a disconnection or pause that came in meanwhile still
    // prevents the restart. An empty restart function is skipped.
    if (environment->sensorConnected.value() && !environment->acquisitionPaused.value() &&
        environment->restartAcquisition) {
        co_await environment->restartAcquisition();
    }
}

}  // namespace

DistanceOnlySupportSwitch::DistanceOnlySupportSwitch(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    _label = OptionText::label(Translations::current().option().measurement().distanceOnlySupport() +
                                   QStringLiteral(" : "),
                               this);
    _label->setObjectName(OptionPageKey::distanceOnlyLabel());
    row->addWidget(_label);
    _switch = new ToggleSwitch(this);
    _switch->setObjectName(OptionPageKey::distanceOnly());
    row->addWidget(_switch);
    row->addStretch(1);
    setFixedHeight(48);
    connect(_switch, &ToggleSwitch::clicked, this, [this](bool checked) { changed(checked); });
    _subscription = environment.sensorConnected.subscribe([this] { followConnection(); });
    // Applies the present state directly, so the row is right before the first change of the flag
    // arrives.
    followConnection();
    QPointer<DistanceOnlySupportSwitch> self(this);
    // The stored value arrives later, when the widget may already be gone, hence the guarded
    // pointer.
    OptionFieldRead::afterFrame(this, environment.preferences->useGR().getValue(), [self](bool value) {
        if (self) self->_switch->setChecked(value);
    });
}

// Changes only the look and the usability; the position of the toggle is kept across a lost
// connection.
void DistanceOnlySupportSwitch::followConnection() {
    const bool connected = _environment.sensorConnected.value();
    _switch->setEnabled(connected);
    _label->setStyleSheet(connected ? QString() : OptionText::grey());
}

void DistanceOnlySupportSwitch::changed(bool value) {
    // Set before the save starts, so the toggle shows the choice without waiting for the store.
    _switch->setChecked(value);
    UnhandledError::over(this).start(distanceOnlyRestart(this, &_environment, value));
}

}  // namespace app
