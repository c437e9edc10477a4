/*
 * Fills an option section with a single RegionParameterSetting, which receives the same
 * environment as the section.
 */
#include "Page/Main/ContentView/OptionMode/AreaEditSettingWidget.h"

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/RegionParameterSetting.h"
#include "app/Translations.h"

namespace app {

AreaEditSettingWidget::AreaEditSettingWidget(OptionPageEnvironment& environment, QWidget* parent)
    : OptionContainerWidget(environment, parent) {
    setObjectName(OptionPageKey::areaEditSection());
    build();
}

QString AreaEditSettingWidget::title() const { return Translations::current().option().areaEditSetting().title(); }

// Each call creates a new widget without a parent, so the caller has to take ownership of it.
QList<QWidget*> AreaEditSettingWidget::createItems() { return {new RegionParameterSetting(environment())}; }

}  // namespace app
