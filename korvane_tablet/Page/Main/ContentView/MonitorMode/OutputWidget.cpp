/*
 * Places the labelled area output icons and the auxiliary output icons side by side in one row.
 * The constructor builds both icon groups once, and showOutputs then passes each detection word to
 * both and hides the group that has nothing to show.
 */
#include "Page/Main/ContentView/MonitorMode/OutputWidget.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>

#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/ContentView/MonitorMode/AreaOutputIcons.h"
#include "Page/Main/ContentView/MonitorMode/AuxOutputIcons.h"
#include "i18n/LocaleSettings.h"

namespace app {

OutputWidget::OutputWidget(double iconSize, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    _areaGroup = new QWidget(this);
    auto* group = new QHBoxLayout(_areaGroup);
    group->setContentsMargins(8, 0, 0, 0);
    group->setSpacing(0);
    _label = new QLabel(LocaleSettings::instance().currentTranslations().monitor().detectIO().output() +
                            QLatin1Char(':'),
                        _areaGroup);
    WidgetTestKeys::detectOutput().outText().applyTo(_label);
    _areaIcons = new AreaOutputIcons(iconSize, 5, true, _areaGroup);
    group->addWidget(_label);
    group->addWidget(_areaIcons);
    _auxIcons = new AuxOutputIcons(iconSize, 5, true, this);
    layout->addWidget(_areaGroup);
    layout->addWidget(_auxIcons);
}

void OutputWidget::showOutputs(int detection, int maxOutputs, const std::vector<std::string>& auxiliaryOutputs) {
    // The detection word holds 16 bits; a larger count from the sensor is not drawn.
    constexpr int kMaxShownBits = 16;
    // The label and the area icons share this parent, so one call hides or shows them together.
    _areaGroup->setVisible(maxOutputs > 0);
    // The drawn count is held between 0 and 16, so 20 outputs draw 16 icons and -1 draws none; the
    // count as received goes along as the last argument.
    _areaIcons->showDetection(detection, std::clamp(maxOutputs, 0, kMaxShownBits), maxOutputs);
    _auxIcons->setVisible(!auxiliaryOutputs.empty());
    _auxIcons->showDetection(detection, auxiliaryOutputs);
}

}  // namespace app
