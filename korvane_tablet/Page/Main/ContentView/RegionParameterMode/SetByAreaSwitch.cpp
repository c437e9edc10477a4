/*
 * Offers the per-region mode as a labelled switch. A toggle starts onChanged(), which may ask for
 * confirmation and even out the values before it hands on the new setting; refresh() then sets the
 * switch from the environment, so the setting decides what is shown.
 */
#include "Page/Main/ContentView/RegionParameterMode/SetByAreaSwitch.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QSignalBlocker>

#include "Dialog/MessageDialog.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionSwitchButton.h"
#include "Page/Main/UnhandledError.h"
#include "i18n/LocaleSettings.h"

namespace app {

SetByAreaSwitch::SetByAreaSwitch(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env,
                                 QWidget* parent)
    : QWidget(parent), _page(page), _env(env) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label =
        new QLabel(LocaleSettings::instance().currentTranslations().area().regionParameterMode().perRegion(), this);
    QFont f = label->font();
    f.setPixelSize(15);
    label->setFont(f);
    row->addWidget(label);
    _switch = new RegionSwitchButton(this);
    _switch->setObjectName(QStringLiteral("regionParameter.perRegion"));
    row->addWidget(_switch);
    row->addStretch(1);
    connect(_switch, &QCheckBox::toggled, this,
            [this](bool checked) { UnhandledError::over(this).start(onChanged(checked)); });
    _subscription = RegionParameterModeEnvironment::subscribe(env.listenSetDelayForEachArea, [this] { refresh(); });
    refresh();
}

void SetByAreaSwitch::refresh() {
    // toggled is also emitted by setChecked(), so without the blocker each refresh that moves the
    // switch would start onChanged() again.
    const QSignalBlocker blocker(_switch);
    _switch->setChecked(!_env.perArea());
}

QCoro::Task<> SetByAreaSwitch::onChanged(bool perRegion) {
    // The widget may be destroyed while the coroutine waits, so this pointer is tested after each
    // wait before members are used.
    QPointer<SetByAreaSwitch> self(this);
    if (!perRegion && !_env.perArea() && !_page.areSameValueInEachArea()) {
        const QStringList lines = LocaleSettings::instance().currentTranslations().message().areaEdit().toPerRegion();
        const bool confirmed = co_await inputs::MessageDialog(this).showConfirm(lines);
        if (!self) co_return;
        // A refusal leaves the setting as it was, and refresh() moves the switch back to on.
        if (!confirmed) {
            refresh();
            co_return;
        }
        // Values are made equal before the mode changes.
        _page.setSameEditParams();
    }
    // The setting has the opposite sense: perRegion true is passed on as false.
    if (_env.setSetDelayForEachArea) co_await _env.setSetDelayForEachArea(!perRegion);
    if (self) refresh();
}

}  // namespace app
