/*
 * Shows an area number as a row of numbered icons lit from its bits. The icons are rebuilt only
 * when the count changes; otherwise a call just recolours them.
 */
#include "Page/Main/ContentView/MonitorMode/InputIcons.h"

#include <QHBoxLayout>

#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/ContentView/MonitorMode/BorderedNumberIcon.h"
#include "Page/Main/ContentView/MonitorMode/DetectIOColors.h"

namespace app {

InputIcons::InputIcons(double iconSize, QWidget* parent) : QWidget(parent), _iconSize(iconSize) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(5, 0, 5, 0);
    layout->setSpacing(5);
}

BorderedNumberIcon* InputIcons::icon(int k) const {
    if (k < 1 || k > static_cast<int>(_icons.size())) return nullptr;
    return _icons[static_cast<std::size_t>(k - 1)];
}

void InputIcons::showValue(int value, int count) {
    count = std::max(count, 0);
    if (static_cast<int>(_icons.size()) != count) {
        for (auto* icon : _icons) delete icon;
        _icons.assign(static_cast<std::size_t>(count), nullptr);
        // The layout appends, so counting down puts input 1 last, while the vector stays in input
        // order: count 3 adds 3, 2, 1.
        for (int k = count; k >= 1; --k) {
            auto* icon = new BorderedNumberIcon(_iconSize, this);
            icon->setNumber(k);
            WidgetTestKeys::detectOutput().getInputIconKey(k).applyTo(icon);
            layout()->addWidget(icon);
            _icons[static_cast<std::size_t>(k - 1)] = icon;
        }
    }
    for (int k = 1; k <= count; ++k) {
        // Value 5 with count 4 lights inputs 1 and 3. Inputs above 31 get mask 0, which keeps the
        // shift within int, and show as off.
        const int mask = k <= 31 ? 1 << (k - 1) : 0;
        const bool on = mask != 0 && (value & mask) == mask;
        _icons[static_cast<std::size_t>(k - 1)]->setFillColor(on ? DetectIOColors::active() : DetectIOColors::off());
    }
}

}  // namespace app
