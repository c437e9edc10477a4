#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionView.h"

#include <QPainter>
#include <algorithm>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/ScreenPen.h"

namespace app {

void MergedRegionView::rebuilt() {
    // Member i fills its outline minus the union of the later outlines.
    _fills.assign(_screen.size(), QPainterPath());
    QPainterPath later;
    for (std::size_t k = _screen.size(); k-- > 0;) {
        _fills[k] = later.isEmpty() ? _screen[k] : _screen[k].subtracted(later);
        later = later.isEmpty() ? _screen[k] : later.united(_screen[k]);
    }
}

void MergedRegionView::paint(canvas::CanvasContext, QPainter& painter, QSizeF) {
    const auto& members = _merged->members();
    const std::size_t n = std::min(members.size(), _screen.size());
    if (n == 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(Qt::NoBrush);
    for (std::size_t i = 0; i < n; ++i) {
        painter.setPen(ScreenPen::pen(members[i]->model()->edgePaint, painter));
        painter.drawPath(_screen[i]);
    }
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (std::size_t i = 0; i < n && i < _fills.size(); ++i) {
        painter.fillPath(_fills[i], members[i]->model()->fillPaint.brush());
    }
    painter.restore();
}

}  // namespace app
