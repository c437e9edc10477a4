/*
 * Shows the auxiliary output bits of a detection word as icons, optionally with their names.
 * showDetection rebuilds the row when the list of names changes, then recolours the icons on every
 * call.
 */
#include "Page/Main/ContentView/MonitorMode/AuxOutputIcons.h"

#include <cmath>

#include <QHBoxLayout>
#include <QLabel>

#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/ContentView/MonitorMode/BorderedNumberIcon.h"
#include "Page/Main/ContentView/MonitorMode/DetectIOColors.h"

namespace app {

AuxOutputIcons::AuxOutputIcons(double iconSize, double spacing, bool showTexts, QWidget* parent)
    : QWidget(parent), _iconSize(iconSize), _gap(static_cast<int>(std::lround(spacing))), _showTexts(showTexts) {
    auto* layout = new QHBoxLayout(this);
    // There is no left margin because the row itself puts a gap before its first item.
    layout->setContentsMargins(0, 0, _gap, 0);
    layout->setSpacing(0);
}

BorderedNumberIcon* AuxOutputIcons::icon(int i) const {
    return i >= 0 && i < static_cast<int>(_icons.size()) ? _icons[static_cast<std::size_t>(i)] : nullptr;
}

QLabel* AuxOutputIcons::text(int i) const {
    return i >= 0 && i < static_cast<int>(_texts.size()) ? _texts[static_cast<std::size_t>(i)] : nullptr;
}

void AuxOutputIcons::showDetection(int detection, const std::vector<std::string>& names) {
    // The bits run from 15 down to 0, so names past the sixteenth get no icon.
    const int count = std::min(static_cast<int>(names.size()), 16);
    // The names are compared rather than their count, since a renamed output needs a new label and
    // may need another colour.
    if (names != _names) {
        _names = names;
        QLayoutItem* item;
        // takeAt hands over ownership of the item but not of its widget, so both are deleted.
        // Spacing items have no widget, and deleting null does nothing.
        while ((item = layout()->takeAt(0)) != nullptr) {
            delete item->widget();
            delete item;
        }
        _icons.clear();
        _texts.clear();
        auto* row = static_cast<QHBoxLayout*>(layout());
        for (int i = 0; i < count; ++i) {
            if (_showTexts) {
                // Each name after the first keeps the gap from the icon before it.
                if (i > 0) row->addSpacing(_gap);
                auto* label = new QLabel(QString::fromStdString(names[static_cast<std::size_t>(i)]) +
                                             QLatin1Char(':'),
                                         this);
                WidgetTestKeys::detectOutput().outAuxiliaryText().applyTo(label);
                row->addWidget(label);
                _texts.push_back(label);
            }
            row->addSpacing(_gap);
            auto* icon = new BorderedNumberIcon(_iconSize, this);
            WidgetTestKeys::detectOutput().outAuxiliary().applyTo(icon);
            row->addWidget(icon);
            _icons.push_back(icon);
        }
    }
    for (int i = 0; i < count; ++i) {
        // Output 0 tests 0x8000 and output 2 tests 0x2000, counting down from the top of the
        // 16-bit word.
        const int mask = 0x8000 >> i;
        const bool on = (detection & mask) == mask;
        _icons[static_cast<std::size_t>(i)]->setFillColor(
            on ? DetectIOColors::auxiliary(_names[static_cast<std::size_t>(i)]) : DetectIOColors::off());
    }
}

}  // namespace app
