/*
 * Builds the measurement-view section: captioned rows for the displayed data and for the draw mode
 * of each trace, a stacked block for error plotting, then two rows without a caption added here.
 * The constructor's build() call pulls these in through createItems(). The two draw-mode rows each
 * receive their trace's shared mode object.
 */
#include "Page/Main/ContentView/OptionMode/MeasurementSettingWidget.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "Page/Keys/OptionPageKey.h"
#include "Page/Main/ContentView/OptionMode/DisplayTypeSelection.h"
#include "Page/Main/ContentView/OptionMode/DistanceOnlySupportSwitch.h"
#include "Page/Main/ContentView/OptionMode/DrawModeSelection.h"
#include "Page/Main/ContentView/OptionMode/ErrorPlottingSelection.h"
#include "Page/Main/ContentView/OptionMode/GroupStepsPicker.h"
#include "Page/Main/ContentView/OptionMode/OptionText.h"
#include "app/Translations.h"

namespace app {

namespace {

// Puts a caption and its field side by side. The row takes ownership of the field and is itself
// returned without a parent, for build() to adopt. The trailing stretch takes the spare width, so
// caption and field stay together on the left.
QWidget* measurementRow(const QString& label, QWidget* field) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(OptionText::label(label, row));
    field->setParent(row);
    layout->addWidget(field);
    layout->addStretch(1);
    return row;
}

}  // namespace

MeasurementSettingWidget::MeasurementSettingWidget(OptionPageEnvironment& environment, QWidget* parent)
    : OptionContainerWidget(environment, parent) {
    setObjectName(OptionPageKey::measurementSection());
    // build() calls virtual methods and createItems() uses the two mode members, so it has to run
    // in this body, when the members are initialised and the overrides are in effect.
    build();
}

QString MeasurementSettingWidget::title() const { return Translations::current().option().measurement().title(); }

QList<QWidget*> MeasurementSettingWidget::createItems() {
    const auto& texts = Translations::current().option().measurement();
    const QString separator = QStringLiteral(" : ");
    const QString plotting = texts.plotting().title() + QStringLiteral(" (");
    // Completes the caption begun in plotting: a title "T" and a trace name "D" give "T (D) : ".
    const QString closing = QStringLiteral(")") + separator;

    auto* errorRow = new QWidget;
    auto* errorColumn = new QVBoxLayout(errorRow);
    errorColumn->setContentsMargins(0, 8, 0, 8);
    errorColumn->setSpacing(0);
    errorColumn->addWidget(OptionText::label(texts.errorPlotting().title() + separator, errorRow));
    errorColumn->addWidget(new ErrorPlottingSelection(environment(), errorRow));

    // The flag and the mode object belong together: false goes with _rangeMode, true with
    // _intensityMode. Swapping only one would tie a row to the other trace's mode.
    return {
        measurementRow(texts.displayData().title() + separator, new DisplayTypeSelection(environment())),
        measurementRow(plotting + texts.displayData().items().distance() + closing,
                       new DrawModeSelection(environment(), false, _rangeMode)),
        measurementRow(plotting + texts.displayData().items().intensity() + closing,
                       new DrawModeSelection(environment(), true, _intensityMode)),
        errorRow,
        new DistanceOnlySupportSwitch(environment()),
        new GroupStepsPicker(environment()),
    };
}

}  // namespace app
