/*
 * A switch edits a stored flag and shows its new state only after the write. A click is undone on
 * screen first, then a coroutine shows the notice if needed, writes the value and sets the switch.
 * Separately, the item's update flag triggers rebuild(), which reads the stored value again, so
 * writes made elsewhere reach the switch too.
 */
#include "Page/Main/ContentView/OptionMode/IgnoreMaxTimeToggleButton.h"

#include <QHBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/Dialog/IgnoreMaxTimeNotice.h"
#include "Page/Main/Dialog/LoggingSettingElement.h"
#include "Page/Main/Dialog/ToggleSwitch.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

namespace {

// The guarded pointer is taken by value, so the coroutine keeps its own copy across each
// suspension. The toggle is a descendant of the field, so checking the field covers both.
QCoro::Task<> ignoreMaxTimeChanged(QPointer<QWidget> field, ToggleSwitch* toggle, OptionPageEnvironment* environment,
                                   bool value) {
    // The notice is for switching on only; switching off goes straight to the write.
    if (value && !environment->ignoreMaxTimeMessageShown.value()) {
        co_await IgnoreMaxTimeNotice::showOnce(field, environment->ignoreMaxTimeMessageShown);
        // If the field was destroyed while the notice was open, the change is abandoned and the
        // stored value stays as it was.
        if (!field) co_return;
    }
    co_await environment->preferences->isIgnoreMaxTime().setValue(value);
    // The write is finished by now even if the field has gone; only the display update is skipped.
    if (field) toggle->setChecked(value);
}

}  // namespace

IgnoreMaxTimeToggleButton::IgnoreMaxTimeToggleButton(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    OptionPageEnvironment* env = &_environment;
    QPointer<QWidget> self(this);
    QWidget* row = LoggingSettingElement::ignoreMaxLoggingTime(OptionPageKey::screen(), false, nullptr, this);
    _switch = row->findChild<ToggleSwitch*>(OptionPageKey::ignoreMaxLoggingTime());
    ToggleSwitch* toggle = _switch;
    connect(_switch, &ToggleSwitch::clicked, this, [self, toggle, env](bool checked) {
        toggle->setChecked(!checked);  // shows the stored value until the change is written
        UnhandledError::over(self).start(ignoreMaxTimeChanged(self, toggle, env, checked));
    });
    layout->addWidget(row);
    setFixedHeight(48);
    // The subscription is a member, so that listening lasts as long as the widget holds it.
    _subscription = environment.preferences->isIgnoreMaxTime().updateFlag().listen([this] { rebuild(); });
    rebuild();
}

// Only the checked state is refreshed; the row and its switch stay the same objects.
void IgnoreMaxTimeToggleButton::rebuild() {
    QPointer<ToggleSwitch> toggle(_switch);
    OptionFieldRead::afterFrame(this, _environment.preferences->isIgnoreMaxTime().getValue(), [toggle](bool value) {
        if (toggle) toggle->setChecked(value);
    });
}

}  // namespace app
