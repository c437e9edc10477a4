/*
 * Shows the area output bits of a detection word as a row of icons. showDetection rebuilds the row
 * only when the output count changes, and otherwise just recolours the icons it has.
 */
#include "Page/Main/ContentView/MonitorMode/AreaOutputIcons.h"

#include <cmath>

#include <QHBoxLayout>

#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/ContentView/MonitorMode/BorderedNumberIcon.h"
#include "Page/Main/ContentView/MonitorMode/DetectIOColors.h"

namespace app {

AreaOutputIcons::AreaOutputIcons(double iconSize, double spacing, bool showNumbers, QWidget* parent)
    : QWidget(parent), _iconSize(iconSize), _showNumbers(showNumbers) {
    auto* layout = new QHBoxLayout(this);
    const int gap = static_cast<int>(std::lround(spacing));
    layout->setContentsMargins(gap, 0, gap, 0);
    layout->setSpacing(gap);
}

BorderedNumberIcon* AreaOutputIcons::icon(int k) const {
    // k counts from 1 while the vector counts from 0, so 0 and numbers past the end give null.
    if (k < 1 || k > static_cast<int>(_icons.size())) return nullptr;
    return _icons[static_cast<std::size_t>(k - 1)];
}

void AreaOutputIcons::showDetection(int detection, int count, int maxOutputs) {
    count = std::max(count, 0);
    if (static_cast<int>(_icons.size()) != count) {
        for (auto* icon : _icons) delete icon;
        _icons.assign(static_cast<std::size_t>(count), nullptr);
        // Icons are added from the highest number down because the layout fills from the left;
        // each is still stored at k - 1.
        for (int k = count; k >= 1; --k) {
            auto* icon = new BorderedNumberIcon(_iconSize, this);
            if (_showNumbers) icon->setNumber(k);
            WidgetTestKeys::detectOutput().getOutputIconKey(k).applyTo(icon);
            layout()->addWidget(icon);
            _icons[static_cast<std::size_t>(k - 1)] = icon;
        }
    }
    for (int k = 1; k <= count; ++k) {
        // Output 3 tests mask 4. Past 31 the mask is 0, which avoids shifting into or beyond the
        // sign bit and leaves the icon off.
        const int mask = k <= 31 ? 1 << (k - 1) : 0;
        const bool on = mask != 0 && (detection & mask) == mask;
        _icons[static_cast<std::size_t>(k - 1)]->setFillColor(on ? DetectIOColors::areaOutput(k, maxOutputs)
                                                                 : DetectIOColors::off());
    }
}

}  // namespace app
