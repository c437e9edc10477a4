#pragma once

#include <functional>
#include <optional>

#include <QColor>
#include <QIcon>
#include <QString>

#include "Button/CornerRadii.h"
#include "Button/LabelDirection.h"

class QPainter;
class QRectF;

namespace inputs {

// The fields of a CustomIconButton; unset fields take the values noted.
struct CustomIconButtonOptions {
    std::optional<QString> key;
    // 48, or the content's width with a label to the right; a given width with a label to the
    // right puts the icon at the left end and wraps the label into the rest.
    std::optional<double> width;
    std::optional<double> height;        // 48, or the content's height with a label below
    std::optional<CornerRadii> borderRadius;  // 4 px on every corner
    QIcon icon;                          // required
    std::optional<int> iconSize;         // 24
    QString tooltip;                     // shown after the pointer rests 1 s on the button
    std::optional<QString> label;
    LabelDirection labelDirection = LabelDirection::bottom;
    bool isVisible = true;
    bool isSelected = false;
    std::function<void()> onPressed;     // none: the button is disabled
    std::optional<QColor> badgeColor;    // none: no badge
    double badgeSize = 16;
    std::function<void(QPainter&, const QRectF& iconRect)> overlay;  // drawn over the icon
};

}  // namespace inputs
