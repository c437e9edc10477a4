/*
 * Ties one settings row to the stored split interval in both directions. A value committed in the
 * row is written by the logic's callback, and the item's update flag runs rebuild(), which reads
 * the item again and shows the result through the same logic.
 */
#include "Page/Main/ContentView/OptionMode/SplitMinutesDropdown.h"

#include <QHBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/Dialog/LoggingSettingElement.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "SettingItem/SettingItemWidget.h"

namespace app {

SplitMinutesDropdown::SplitMinutesDropdown(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    LocalDatabaseProvider* preferences = environment.preferences;
    _logic = std::make_shared<MirrorInputLogic<inputs::SettingInt>>(
        LoggingSettingElement::splitMinutesModel(), 10, [preferences](const inputs::SettingInt& value) {
            UnhandledError::over(nullptr).start(preferences->splitMinutes().setValue(value));
        });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    _row = LoggingSettingElement::splitMinutes(OptionPageKey::screen(), _logic, this);
    layout->addWidget(_row);
    setFixedHeight(48);
    _subscription = preferences->splitMinutes().updateFlag().listen([this] { rebuild(); });
    rebuild();
}

void SplitMinutesDropdown::rebuild() {
    // The pending read holds the logic weakly, so it does not keep it alive, and a value that
    // arrives after the logic is gone is dropped.
    std::weak_ptr<MirrorInputLogic<inputs::SettingInt>> logic = _logic;
    OptionFieldRead::afterFrame(this, _environment.preferences->splitMinutes().getValue(), [logic](qint64 value) {
        if (auto l = logic.lock()) l->show(value);
    });
}

}  // namespace app
