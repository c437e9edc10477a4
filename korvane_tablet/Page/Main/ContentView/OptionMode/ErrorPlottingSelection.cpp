/*
 * Two exclusive radio buttons edit one stored flag. The constructor builds the rows, picks a
 * provisional choice and then reads the stored value. A click goes through chosen(), which updates
 * the buttons, tells the environment and starts the write.
 */
#include "Page/Main/ContentView/OptionMode/ErrorPlottingSelection.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/OptionFieldRead.h"
#include "Page/Main/ContentView/OptionMode/OptionPageEnvironment.h"
#include "Page/Main/ContentView/OptionMode/OptionText.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "app/Translations.h"

namespace app {

ErrorPlottingSelection::ErrorPlottingSelection(OptionPageEnvironment& environment, QWidget* parent)
    : QWidget(parent), _environment(environment) {
    const auto& items = Translations::current().option().measurement().errorPlotting().items();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* group = new QButtonGroup(this);
    // Every row shares the one button group, which is what keeps the two radios exclusive although
    // each sits in its own line widget.
    const auto addRow = [&](const QString& key, const QString& text, bool value) {
        auto* line = new QWidget(this);
        auto* row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        auto* radio = new QRadioButton(line);
        radio->setObjectName(key);
        group->addButton(radio);
        row->addWidget(radio);
        row->addWidget(OptionText::label(text, line));
        row->addStretch(1);
        line->setFixedHeight(40);
        column->addWidget(line);
        // The clicked signal comes from the user and not from setChecked(), so displaying a loaded
        // value never writes it back.
        connect(radio, &QRadioButton::clicked, this, [this, value] { chosen(value); });
        return radio;
    };
    _maxRange = addRow(OptionPageKey::errorAsMaxRange(), items.maxRange(), true);
    _zero = addRow(OptionPageKey::errorAsZero(), items.zero(), false);
    // Shows the zero choice until the stored value arrives, so that one button is checked from the
    // start.
    show(false);
    // The read may finish after this widget is gone; the callback then finds a null pointer and
    // does nothing.
    QPointer<ErrorPlottingSelection> self(this);
    OptionFieldRead::afterFrame(this, environment.preferences->handleErrorAsMaxValue().getValue(),
                                [self](bool value) {
                                    if (self) self->show(value);
                                });
}

// Changes the checked button and not the visibility, despite sharing its name with
// QWidget::show().
void ErrorPlottingSelection::show(bool asMaxRange) { (asMaxRange ? _maxRange : _zero)->setChecked(true); }

void ErrorPlottingSelection::chosen(bool asMaxRange) {
    show(asMaxRange);
    // The callback is optional. It runs before the write is started, so its receiver does not wait
    // for the database.
    if (_environment.setPlotErrorAsMaxRange) _environment.setPlotErrorAsMaxRange(asMaxRange);
    UnhandledError::over(this).start(_environment.preferences->handleErrorAsMaxValue().setValue(asMaxRange));
}

}  // namespace app
