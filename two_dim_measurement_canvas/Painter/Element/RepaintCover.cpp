/*
 * Gathers the columns a drawing may colour, in bands of 16 pixel rows, and turns them into a
 * QRegion to repaint. Boxes, lines and fills are mapped to widget coordinates and split by band,
 * and they all end in addRun, which clips each run to the widget. Runs are joined loosely as they
 * arrive, then sorted and merged for good in region(). A non-finite coordinate met by the checks
 * clears _valid and nothing sets it back, so ask valid() before relying on the region.
 */
#include "Painter/Element/RepaintCover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <QRect>

namespace canvas {

namespace repaint_cover_detail {

// Maps points as QTransform::map does, the affine case without its dispatch per point.
class PointMapper {
public:
    explicit PointMapper(const QTransform& t) : _t(t), _affine(t.isAffine()) {}
    QPointF operator()(const QPointF& p) const {
        // A projective transform needs a division per point, which the affine formula below leaves
        // out.
        if (!_affine) return _t.map(p);
        return {_t.m11() * p.x() + _t.m21() * p.y() + _t.dx(), _t.m12() * p.x() + _t.m22() * p.y() + _t.dy()};
    }

private:
    // Held by reference, so the transform must outlive the mapper.
    const QTransform& _t;
    bool _affine;
};

}  // namespace repaint_cover_detail

using repaint_cover_detail::PointMapper;

// The band count is rounded up: a height of 40 gives (40 + 15) / 16 = 3 bands, the last with 8
// rows. A height of zero gives no bands, which the add methods check before they index.
RepaintCover::RepaintCover(QSize widget)
    : _width(std::max(0, widget.width())),
      _height(std::max(0, widget.height())),
      _bands(static_cast<std::size_t>((_height + kBandRows - 1) / kBandRows)) {}

void RepaintCover::addRun(int band, double left, double right) {
    // Columns [l, r) holding any part of [left, right].
    const int l = static_cast<int>(std::clamp(std::floor(left), 0.0, static_cast<double>(_width)));
    // The column holding the right edge counts too: 2.3 to 5.0 becomes [2, 6). Clamping happens in
    // double, before the cast, so a huge coordinate cannot overflow the int.
    const int r = static_cast<int>(std::clamp(std::floor(right) + 1, 0.0, static_cast<double>(_width)));
    if (r <= l) return;
    auto& runs = _bands[static_cast<std::size_t>(band)];
    if (!runs.empty()) {
        auto& last = runs.back();
        // Only the last run is tried, which suits lines whose segments follow one another;
        // region() joins the rest. With a last run of [10, 20), a new [40, 50) starts within 20 +
        // 24 and makes it [10, 50), gap included.
        if (l <= last.second + kJoinGap && r >= last.first - kJoinGap) {
            last.first = std::min(last.first, l);
            last.second = std::max(last.second, r);
            return;
        }
    }
    runs.emplace_back(l, r);
}

template <class Add>
void RepaintCover::segmentInBands(QPointF a, QPointF b, double margin, Add&& add) {
    // A NaN would slip through the comparisons below and reach a cast to int, which is undefined.
    if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) {
        _valid = false;
        return;
    }
    const double top = std::min(a.y(), b.y());
    const double bottom = std::max(a.y(), b.y());
    // Without this return the clamps below would put a segment above or below the widget into the
    // first or last band.
    if (_bands.empty() || bottom + margin < 0 || top - margin > _height) return;
    const int last = static_cast<int>(_bands.size()) - 1;
    const int first = static_cast<int>(std::clamp(std::floor((top - margin) / kBandRows), 0.0, static_cast<double>(last)));
    const int end = static_cast<int>(std::clamp(std::floor((bottom + margin) / kBandRows), 0.0, static_cast<double>(last)));
    const double dy = b.y() - a.y();
    for (int band = first; band <= end; ++band) {
        // The part of the segment within `margin` rows of the band, and its columns.
        const double y0 = std::max(top, static_cast<double>(band) * kBandRows - margin);
        const double y1 = std::min(bottom, static_cast<double>(band + 1) * kBandRows + margin);
        double x0 = std::min(a.x(), b.x());
        double x1 = std::max(a.x(), b.x());
        // A level segment, or one wholly within the widened band, keeps its full columns; this
        // also avoids dividing by a dy of zero.
        if (dy != 0 && (y0 > top || y1 < bottom)) {
            // From (0, 0) to (100, 100) with margin 2, band 1 takes rows 14 to 34, so columns 14
            // to 34, handed on as 12 to 36.
            const double slope = (b.x() - a.x()) / dy;
            const double xa = a.x() + (y0 - a.y()) * slope;
            const double xb = a.x() + (y1 - a.y()) * slope;
            // Never beyond the segment's own columns (rounding of a steep slope).
            x0 = std::max(x0, std::min(xa, xb));
            x1 = std::min(x1, std::max(xa, xb));
        }
        add(band, x0 - margin, x1 + margin);
    }
}

void RepaintCover::addBox(double left, double top, double right, double bottom) {
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) {
        _valid = false;
        return;
    }
    if (_bands.empty() || bottom < 0 || top > _height || right < 0 || left > _width) return;
    const int last = static_cast<int>(_bands.size()) - 1;
    const int first = static_cast<int>(std::clamp(std::floor(top / kBandRows), 0.0, static_cast<double>(last)));
    const int end = static_cast<int>(std::clamp(std::floor(bottom / kBandRows), 0.0, static_cast<double>(last)));
    for (int band = first; band <= end; ++band) addRun(band, left, right);
}

void RepaintCover::addPolyline(const QPolygonF& points, const QTransform& toWidget, double margin) {
    if (points.isEmpty()) return;
    const PointMapper map(toWidget);
    QPointF a = map(points.front());
    // A lone point has no segment for the loop to add, so it is covered by a box.
    if (points.size() == 1) {
        addBox(a.x() - margin, a.y() - margin, a.x() + margin, a.y() + margin);
        return;
    }
    const double right = _width + margin;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF b = map(points[i]);
        // Lines wholly left or right of the widget colour nothing.
        if (std::max(a.x(), b.x()) + margin >= 0 && std::min(a.x(), b.x()) <= right) {
            segmentInBands(a, b, margin, [this](int band, double l, double r) { addRun(band, l, r); });
        } else if (!std::isfinite(a.x()) || !std::isfinite(b.x())) {
            _valid = false;
        }
        a = b;
    }
}

void RepaintCover::addFill(const QPolygonF& points, const QTransform& toWidget, double margin) {
    if (points.isEmpty()) return;
    // A pixel inside the outline has edges crossing its row on both sides: in each band the
    // inside lies between the leftmost and rightmost column the edges take there.
    std::vector<std::pair<double, double>> hull(_bands.size(), {std::numeric_limits<double>::infinity(),
                                                                -std::numeric_limits<double>::infinity()});
    const auto widen = [&hull](int band, double l, double r) {
        auto& h = hull[static_cast<std::size_t>(band)];
        h.first = std::min(h.first, l);
        h.second = std::max(h.second, r);
    };
    const PointMapper map(toWidget);
    const QPointF start = map(points.front());
    QPointF a = start;
    // The extra round, with i equal to the size, closes the outline back to its start. Edges
    // beside the widget are not skipped as in addPolyline: they still bound the inside, and
    // dropping a far left edge would shrink the band to its right edge.
    for (qsizetype i = 1; i <= points.size(); ++i) {
        const QPointF b = i < points.size() ? map(points[i]) : start;
        segmentInBands(a, b, margin, widen);
        a = b;
    }
    for (std::size_t band = 0; band < hull.size(); ++band) {
        if (hull[band].first <= hull[band].second) addRun(static_cast<int>(band), hull[band].first, hull[band].second);
    }
}

QRegion RepaintCover::region() const {
    // Rectangles in bands of one height, sorted by row and then column, apart from each other:
    // the form a region keeps its rectangles in.
    std::vector<QRect> rects;
    for (std::size_t band = 0; band < _bands.size(); ++band) {
        // Sorted as a copy, which leaves the stored runs in the order addRun relies on.
        auto runs = _bands[band];
        std::sort(runs.begin(), runs.end());
        const int top = static_cast<int>(band) * kBandRows;
        const int rows = std::min(kBandRows, _height - top);
        // An end before the start means that no run is open yet, so neither the join nor the
        // output below takes it for a real one.
        std::pair<int, int> current{0, -1};
        for (const auto& run : runs) {
            // Sorting by start makes the open run the only one to compare with. After [0, 10), a
            // run starting at 34 is joined, and one starting at 35 stays apart.
            if (current.second >= current.first && run.first <= current.second + kJoinGap) {
                current.second = std::max(current.second, run.second);
                continue;
            }
            if (current.second > current.first) rects.emplace_back(current.first, top, current.second - current.first, rows);
            current = run;
        }
        // The last run of the band is still open when the loop ends.
        if (current.second > current.first) rects.emplace_back(current.first, top, current.second - current.first, rows);
    }
    QRegion region;
    region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

}  // namespace canvas
