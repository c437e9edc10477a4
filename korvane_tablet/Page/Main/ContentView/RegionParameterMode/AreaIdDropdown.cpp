/*
 * Keeps a combo box and the environment's current area in step, in both directions. A user's
 * choice goes out through the environment; a change of area comes back through refresh, which also
 * fits the number of entries to the sensor. Page and environment are held by reference and must
 * outlive the widget.
 */
#include "Page/Main/ContentView/RegionParameterMode/AreaIdDropdown.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>

#include "Page/Main/ContentView/ParameterMode/IParameterSensorService.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterModeEnvironment.h"
#include "Page/Main/ContentView/RegionParameterMode/RegionParameterPageNotifier.h"
#include "i18n/LocaleSettings.h"

namespace app {

AreaIdDropdown::AreaIdDropdown(RegionParameterPageNotifier& page, const RegionParameterModeEnvironment& env,
                               QWidget* parent)
    : QWidget(parent), _page(page), _env(env) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(
        LocaleSettings::instance().currentTranslations().area().regionParameterMode().areaNum() + QStringLiteral(" : "),
        this);
    QFont f = label->font();
    f.setPixelSize(15);
    label->setFont(f);
    row->addWidget(label);
    _combo = new QComboBox(this);
    _combo->setObjectName(QStringLiteral("regionParameter.areaId"));
    _combo->setMinimumWidth(90);
    _combo->setFont(f);
    row->addWidget(_combo);
    row->addStretch(1);
    // The activated signal fires only on a choice by the user, not on setCurrentIndex, so refresh
    // cannot loop back into this handler. Entries are added from 0 upwards, which is why the index
    // serves directly as the area number.
    connect(_combo, &QComboBox::activated, this, [this](int index) {
        if (index < 0) return;
        if (_env.setCurrentAreaId) _env.setCurrentAreaId(index);
        _env.selectSingle(index);
    });
    _areaSubscription = RegionParameterModeEnvironment::subscribe(env.listenCurrentAreaId, [this] { refresh(); });
    refresh();
}

void AreaIdDropdown::refresh() {
    const auto* service = _page.environment().service;
    const int areas = service ? service->information()->_getValue<int>("max_areas", 32) : 32;
    const QSignalBlocker blocker(_combo);
    // The list is rebuilt only when the count changes. Clearing it loses the current entry, so the
    // index has to be set afterwards.
    if (_combo->count() != areas) {
        _combo->clear();
        for (int a = 0; a < areas; ++a) _combo->addItem(QStringLiteral("   %1 ").arg(a));
    }
    _combo->setCurrentIndex(_env.areaId());
}

}  // namespace app
