/*
 * Shows a stored yes/no preference as a check box with a separate text label. A click writes the
 * new state to the store; a write to the item raises its update flag, and rebuild() then reads the
 * value back into the box.
 */
#include "Page/Main/ContentView/OptionMode/NotShowDialogCheckbox.h"

#include <QCheckBox>
#include <QHBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/ContentView/OptionMode/OptionText.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "app/Translations.h"

namespace app {

NotShowDialogCheckbox::NotShowDialogCheckbox(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 8);
    layout->setSpacing(4);
    _box = new QCheckBox(this);
    _box->setObjectName(OptionPageKey::notShowDialog());
    layout->addWidget(_box);
    layout->addWidget(OptionText::label(Translations::current().option().logging().notShowDialog(), this));
    layout->addStretch(1);
    LocalDatabaseProvider* preferences = environment.preferences;
    QCheckBox* box = _box;
    // Listens to clicked, which setChecked() does not emit, so the value loaded by rebuild() is
    // not written back to the store.
    connect(_box, &QCheckBox::clicked, this, [preferences, box](bool checked) {
        UnhandledError::over(box).start(preferences->notShowLoggingSetting().setValue(checked));
        box->setChecked(checked);
    });
    // Subscribing before the first read means a write that lands while that read is running still
    // causes another one.
    _subscription = preferences->notShowLoggingSetting().updateFlag().listen([this] { rebuild(); });
    rebuild();
}

void NotShowDialogCheckbox::rebuild() {
    // The value arrives after the read and one more turn of the event loop, so the box is held by
    // a guarded pointer.
    QPointer<QCheckBox> box(_box);
    OptionFieldRead::afterFrame(this, _environment.preferences->notShowLoggingSetting().getValue(), [box](bool value) {
        if (box) box->setChecked(value);
    });
}

}  // namespace app
