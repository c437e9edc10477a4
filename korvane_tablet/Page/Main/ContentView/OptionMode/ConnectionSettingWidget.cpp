/*
 * Fills an option section with a single IpAddressField, which receives the same environment as the
 * section.
 */
#include "Page/Main/ContentView/OptionMode/ConnectionSettingWidget.h"

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/IpAddressField.h"
#include "app/Translations.h"

namespace app {

ConnectionSettingWidget::ConnectionSettingWidget(OptionPageEnvironment& environment, QWidget* parent)
    : OptionContainerWidget(environment, parent) {
    setObjectName(OptionPageKey::connectionSection());
    build();
}

QString ConnectionSettingWidget::title() const { return Translations::current().option().communication().title(); }

// Each call creates a new widget without a parent, so the caller has to take ownership of it.
QList<QWidget*> ConnectionSettingWidget::createItems() { return {new IpAddressField(environment())}; }

}  // namespace app
