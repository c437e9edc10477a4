/*
 * Builds the logging section of the options page from six preference-backed rows. The constructor
 * runs the base class's build(), which calls back into title() and createItems() for the content.
 * Once control is back in the event loop, the update flag of the lift-the-limit item is aligned
 * with its stored value.
 */
#include "Page/Main/ContentView/OptionMode/LoggingSettingWidget.h"

#include <QPointer>
#include <QTimer>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/FilePrefixField.h"
#include "Page/Main/ContentView/OptionMode/IgnoreMaxTimeToggleButton.h"
#include "Page/Main/ContentView/OptionMode/MaxLoggingTimePicker.h"
#include "Page/Main/ContentView/OptionMode/NotShowDialogCheckbox.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/ContentView/OptionMode/SaveDestinationField.h"
#include "Page/Main/ContentView/OptionMode/SplitMinutesDropdown.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "app/Translations.h"

namespace app {

LoggingSettingWidget::LoggingSettingWidget(OptionPageEnvironment& environment, QWidget* parent)
    : OptionContainerWidget(environment, parent) {
    // The name must be set before build(), which derives the heading's object name from it.
    setObjectName(OptionPageKey::loggingSection());
    build();
    // The lift-the-limit item's update flag starts equal to the stored value.
    LocalDatabaseProvider* preferences = environment.preferences;
    // The section is the timer's context, so the call is dropped if the section is deleted first.
    QTimer::singleShot(0, this, [preferences] {
        auto& item = preferences->isIgnoreMaxTime();
        item.initializeUpdateFlag(item.readValue());
    });
}

QString LoggingSettingWidget::title() const { return Translations::current().option().logging().title(); }

// List order is the order on the page. The rows have no parent yet; build() gives them one.
QList<QWidget*> LoggingSettingWidget::createItems() {
    return {new SaveDestinationField(environment()),       new FilePrefixField(environment()),
            new SplitMinutesDropdown(environment()),       new MaxLoggingTimePicker(environment()),
            new IgnoreMaxTimeToggleButton(environment()), new NotShowDialogCheckbox(environment())};
}

}  // namespace app
