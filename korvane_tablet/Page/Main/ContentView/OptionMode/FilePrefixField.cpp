/*
 * Wraps the shared file prefix row in a widget of fixed height and binds it to the stored label.
 * Text passed to the row's first callback is written to the preferences, and the second calls the
 * environment's optional disableIme. The stored label is read after the row is built and then put
 * into the line edit.
 */
#include "Page/Main/ContentView/OptionMode/FilePrefixField.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/Dialog/LoggingSettingElement.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"

namespace app {

FilePrefixField::FilePrefixField(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    LocalDatabaseProvider* preferences = environment.preferences;
    // The callbacks capture plain pointers to the preferences and the environment instead of this
    // widget, so both objects must outlive the row.
    OptionPageEnvironment* env = &_environment;
    QWidget* row = LoggingSettingElement::filePrefix(
        OptionPageKey::screen(), QString(),
        [preferences](const QString& text) {
            UnhandledError::over(nullptr).start(preferences->qlxFileLabel().setValue(text));
        },
        [env] {
            if (env->disableIme) UnhandledError::over(nullptr).start(env->disableIme());
        },
        600, this);
    layout->addWidget(row);
    // The line edit is found by its object name, so the key here must match the one the row
    // factory sets; otherwise field() returns null.
    _field = row->findChild<QLineEdit*>(OptionPageKey::filePrefix());
    setFixedHeight(48);
    QPointer<QLineEdit> field(_field);
    OptionFieldRead::afterFrame(this, preferences->qlxFileLabel().getValue(), [field](const QString& label) {
        // Skips the text if the line edit was not found or has been destroyed since the read
        // began.
        if (field) field->setText(label);
    });
}

}  // namespace app
