/*
 * Shows the stored maximum recording time in an input row and writes edits back to the preference
 * store. The row and its logic object are built once; rebuild() then reads the stored minutes and
 * the lift-the-limit flag and passes both to the logic. A write to the lift-the-limit item
 * triggers rebuild() again through the subscription.
 */
#include "Page/Main/ContentView/OptionMode/MaxLoggingTimePicker.h"

#include <QHBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/Dialog/LoggingSettingElement.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "SettingItem/SettingItemWidget.h"

namespace app {

MaxLoggingTimePicker::MaxLoggingTimePicker(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    LocalDatabaseProvider* preferences = environment.preferences;
    _logic = std::make_shared<MirrorInputLogic<inputs::SettingInt>>(
        LoggingSettingElement::maxLoggingTimeModel(), 60, [preferences](const inputs::SettingInt& value) {
            // Only positive values reach the store: an input of 0 leaves the previously stored
            // time in place.
            if (value > 0) UnhandledError::over(nullptr).start(preferences->maxLoggingTime().setValue(value));
        });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _row = LoggingSettingElement::maxLoggingTime(OptionPageKey::screen(), _logic, this);
    layout->addWidget(_row);
    setFixedHeight(48);
    // The subscription is made after _logic exists, because rebuild() hands it to its reads.
    _subscription = preferences->isIgnoreMaxTime().updateFlag().listen([this] { rebuild(); });
    rebuild();
}

void MaxLoggingTimePicker::rebuild() {
    // The reads finish later, so they hold the logic weakly: a pending read neither keeps it alive
    // nor touches it once it is gone.
    std::weak_ptr<MirrorInputLogic<inputs::SettingInt>> logic = _logic;
    auto& prefs = *_environment.preferences;
    OptionFieldRead::atOnce(this, prefs.maxLoggingTime().getValue(), [logic](qint64 value) {
        if (auto l = logic.lock()) l->show(value);
    });
    // The limit's stored value decides, so the input cannot drift from it whatever
    // wrote the item last.
    OptionFieldRead::atOnce(this, prefs.isIgnoreMaxTime().getValue(), [logic](bool lifted) {
        if (auto l = logic.lock()) l->setEnabled(!lifted);
    });
}

}  // namespace app
