/*
 * A numeric setting row edits the stored step grouping. The input logic is shared between this
 * class and the row: it passes edits to committed() and receives the loaded value through show().
 * Two subscriptions drive followLink(), which enables the input, while committed() stores the
 * number and tells the environment which grouping to use.
 */
#include "Page/Main/ContentView/OptionMode/GroupStepsPicker.h"

#include <QHBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/Dialog/MirrorLogicFactory.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "SettingItem/Model/SettingNumericIntModel.h"
#include "SettingItem/SettingItemWidget.h"
#include "app/Translations.h"

namespace app {

GroupStepsPicker::GroupStepsPicker(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    inputs::SettingNumericIntModel::Fields fields;
    fields.id = OptionPageKey::groupSteps();
    fields.label = Translations::current().common().statusLbl().groupSteps();
    fields.defaultValue = 1;
    fields.min = 1;
    fields.max = 4;
    fields.step = 1;
    fields.fractionDigits = 0;
    fields.width = 60;
    auto model = std::make_shared<const inputs::SettingNumericIntModel>(std::move(fields));
    // Starts at 1, the same as the model's default, until the stored value has been read.
    _logic = std::make_shared<MirrorInputLogic<inputs::SettingInt>>(
        model, 1, [this](const inputs::SettingInt& value) { committed(value); }, false);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    MirrorLogicFactory<inputs::SettingInt> factory(_logic);
    inputs::SettingItemWidgetOptions options;
    options.showInputStatus = false;
    _row = new inputs::SettingItemWidget(factory, model, options, this);
    row->addWidget(_row);
    setFixedHeight(48);
    _subscriptions.push_back(environment.sensorConnected.subscribe([this] { followLink(); }));
    _subscriptions.push_back(environment.bluetoothLink.subscribe([this] { followLink(); }));
    // Sets the enabled state for the current link, without waiting for the first change of either
    // value.
    followLink();
    // A weak pointer keeps a pending read from prolonging the life of the logic; if it is gone,
    // the value is dropped.
    std::weak_ptr<MirrorInputLogic<inputs::SettingInt>> logic = _logic;
    OptionFieldRead::atOnce(this, environment.preferences->grouping().getValue(), [logic](qint64 value) {
        if (auto l = logic.lock()) l->show(value);
    });
}

void GroupStepsPicker::followLink() {
    // Both values must be true, so a sensor connected without the Bluetooth link leaves the input
    // disabled.
    _logic->setEnabled(_environment.sensorConnected.value() && _environment.bluetoothLink.value());
}

// Stores the chosen value whatever the link is, but hands on a value that depends on it. With 3
// chosen, the preference becomes 3, and setGrouping receives 3 while the Bluetooth link is up and
// 1 otherwise.
void GroupStepsPicker::committed(inputs::SettingInt value) {
    UnhandledError::over(this).start(_environment.preferences->grouping().setValue(value));
    if (_environment.setGrouping) {
        _environment.setGrouping(_environment.bluetoothLink.value() ? static_cast<int>(value) : 1);
    }
}

}  // namespace app
