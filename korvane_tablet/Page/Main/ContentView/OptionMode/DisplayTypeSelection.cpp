/*
 * Connects two check boxes with their stored preferences and with the optional setters in the
 * environment. On construction a coroutine reads both values and applies them to the setters and
 * the boxes in one step. A click goes the other way through changed(), which starts the save and
 * then passes the value to the setter. The environment and its preferences must outlive the widget
 * and any load still running.
 */
#include "Page/Main/ContentView/OptionMode/DisplayTypeSelection.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/ContentView/OptionMode/OptionText.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "app/Translations.h"

namespace app {

namespace {

// The widget is held through a QPointer because it may be destroyed while a read is suspended.
QCoro::Task<> displayTypeSelectionLoad(QPointer<DisplayTypeSelection> self, OptionPageEnvironment* environment) {
    // Both values are read before either is applied, so the boxes change together.
    const bool range = co_await environment->preferences->displayRange().getValue();
    const bool intensity = co_await environment->preferences->displayIntensity().getValue();
    if (!self) co_return;
    // The change is made from the event loop, not inside the resumed coroutine. As the widget is
    // the timer's context, nothing runs once it is gone.
    QTimer::singleShot(0, self.data(), [self, environment, range, intensity] {
        if (environment->setDisplayRange) environment->setDisplayRange(range);
        if (environment->setDisplayIntensity) environment->setDisplayIntensity(intensity);
        // setChecked does not emit clicked, so loading a value does not save it again.
        self->rangeBox()->setChecked(range);
        self->intensityBox()->setChecked(intensity);
    });
}

}  // namespace

DisplayTypeSelection::DisplayTypeSelection(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    const auto& items = Translations::current().option().measurement().displayData().items();
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    _range = new QCheckBox(this);
    _range->setObjectName(OptionPageKey::displayRange());
    _intensity = new QCheckBox(this);
    _intensity->setObjectName(OptionPageKey::displayIntensity());
    row->addWidget(_range);
    row->addWidget(OptionText::label(items.distance(), this));
    row->addSpacing(16);
    row->addWidget(_intensity);
    row->addWidget(OptionText::label(items.intensity(), this));
    setFixedHeight(48);
    // clicked reports user action only; false selects the range preference and true the intensity
    // preference.
    connect(_range, &QCheckBox::clicked, this, [this](bool checked) { changed(false, checked); });
    connect(_intensity, &QCheckBox::clicked, this, [this](bool checked) { changed(true, checked); });
    UnhandledError::over(this).start(displayTypeSelectionLoad(this, &_environment));
}

// Handles one box and leaves the other preference untouched. The save is only started here, so the
// setter gets the new value without waiting for it to finish.
void DisplayTypeSelection::changed(bool intensity, bool checked) {
    LocalDatabaseProvider& prefs = *_environment.preferences;
    if (intensity) {
        UnhandledError::over(this).start(prefs.displayIntensity().setValue(checked));
        if (_environment.setDisplayIntensity) _environment.setDisplayIntensity(checked);
        // After a click the box already has this state, and the call then changes nothing.
        _intensity->setChecked(checked);
    } else {
        UnhandledError::over(this).start(prefs.displayRange().setValue(checked));
        if (_environment.setDisplayRange) _environment.setDisplayRange(checked);
        _range->setChecked(checked);
    }
}

}  // namespace app
