/*
 * Joins a translated label with the area number in decimal and hands the same number to the icon
 * row, which shows its bits.
 */
#include "Page/Main/ContentView/MonitorMode/InputWidget.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QLabel>

#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/ContentView/MonitorMode/InputIcons.h"
#include "i18n/LocaleSettings.h"

namespace app {

InputWidget::InputWidget(double iconSize, QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 0, 0);
    layout->setSpacing(0);
    _label = new QLabel(this);
    WidgetTestKeys::detectOutput().inText().applyTo(_label);
    _icons = new InputIcons(iconSize, this);
    layout->addWidget(_label);
    layout->addWidget(_icons);
}

QString InputWidget::areaNumberText(int areaNumber) {
    // Two is a minimum width, not a limit: 7 gives "07", 123 gives "123".
    return QStringLiteral("%1").arg(areaNumber, 2, 10, QLatin1Char('0'));
}

void InputWidget::showInputs(int areaNumber, int maxInputs) {
    setVisible(maxInputs > 0);
    // While hidden, the label and icons keep their last content; the next call with a positive
    // count refreshes both.
    if (maxInputs <= 0) return;
    const QString text = LocaleSettings::instance().currentTranslations().monitor().detectIO().input() +
                         QLatin1Char(':') + areaNumberText(areaNumber);
    // An unchanged text is not set again, so repeated calls leave the label alone.
    if (_label->text() != text) _label->setText(text);
    // A count beyond what an area number can hold is not drawn.
    _icons->showValue(areaNumber, std::min(maxInputs, 16));
}

}  // namespace app
