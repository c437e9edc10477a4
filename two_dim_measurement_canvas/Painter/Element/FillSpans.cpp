#include "Painter/Element/FillSpans.h"

#include <algorithm>
#include <cmath>

namespace canvas {

namespace fill_spans_detail {

// Half a pixel in 16.16 fixed point.
constexpr std::int64_t kHalf = 1 << 15;

struct RowCrossing {
    int row;
    int column;
    int winding;
};

}  // namespace fill_spans_detail

using namespace fill_spans_detail;

bool FillSpans::build(const QPolygonF& polygon, const QTransform& toDevice, Qt::FillRule rule, const QRect& area) {
    _area = area.normalized();
    _spans.clear();
    _rowStart.assign(static_cast<std::size_t>(std::max(0, _area.height())) + 1, 0);
    if (!toDevice.isAffine() || polygon.size() > kMostPoints) return false;
    if (_area.isEmpty() || polygon.size() < 2) return true;

    // The points on the device, as the engine maps them (QTransform::map), and their bounds.
    const qsizetype n = polygon.size();
    _mapped.resize(static_cast<std::size_t>(n));
    _points.resize(static_cast<std::size_t>(2 * n));
    double left = 0;
    double right = 0;
    double top = 0;
    double bottom = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF p = toDevice.map(polygon[i]);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) return false;
        if (i == 0) {
            left = right = p.x();
            top = bottom = p.y();
        } else {
            left = std::min(left, p.x());
            right = std::max(right, p.x());
            top = std::min(top, p.y());
            bottom = std::max(bottom, p.y());
        }
        _mapped[static_cast<std::size_t>(i)] = p;
    }
    constexpr double limit = kCoordinateLimit;
    if (left < -limit || right > limit || top < -limit || bottom > limit || right - left > limit ||
        bottom - top > limit) {
        return false;
    }
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF& p = _mapped[static_cast<std::size_t>(i)];
        _points[static_cast<std::size_t>(2 * i)] = qRound(p.x() * 64);
        _points[static_cast<std::size_t>(2 * i + 1)] = qRound(p.y() * 64);
    }

    // Every crossing of an edge with the centre line of a row of the area, left of its right end
    // (those further right change no pixel of it).
    const int firstRow = _area.top();
    const int lastRow = _area.bottom();
    const int firstColumn = _area.left();
    const int endColumn = _area.right() + 1;
    thread_local std::vector<RowCrossing> raw;
    raw.clear();
    for (qsizetype i = 0; i < n; ++i) {
        const std::size_t j = static_cast<std::size_t>(i + 1 == n ? 0 : i + 1);
        std::int64_t ax = _points[static_cast<std::size_t>(2 * i)];
        std::int64_t ay = _points[static_cast<std::size_t>(2 * i + 1)];
        std::int64_t bx = _points[2 * j];
        std::int64_t by = _points[2 * j + 1];
        if (ay == by) continue;
        int winding = 1;
        if (ay > by) {
            std::swap(ax, bx);
            std::swap(ay, by);
            winding = -1;
        }
        // Rows whose centre (row + 1/2, 32 in 1/64) lies in (ay, by].
        const int first = std::max(firstRow, static_cast<int>((ay + 32) >> 6));
        const int last = std::min(lastRow, static_cast<int>((by - 32) >> 6));
        if (first > last) continue;
        // Wholly right of the area: no crossing can reach it.
        if (std::min(ax, bx) >= (static_cast<std::int64_t>(endColumn) + 2) * 64) continue;
        const std::int64_t slope =
            ax == bx ? 0 : static_cast<std::int64_t>(static_cast<double>(bx - ax) / static_cast<double>(by - ay) * 65536.);
        // The crossing at the first row's centre in 16.16 and half a pixel on: its integer part is
        // the first column whose centre lies right of it.
        std::int64_t x = kHalf + ax * 1024 + ((slope * ((static_cast<std::int64_t>(first) << 16) + kHalf - ay * 1024)) >> 16);
        for (int row = first; row <= last; ++row, x += slope) {
            const std::int64_t column = x >> 16;
            if (column >= endColumn) continue;
            raw.push_back({row, static_cast<int>(std::max<std::int64_t>(column, firstColumn)), winding});
        }
    }

    // By row, then by column within each row.
    const std::size_t rows = static_cast<std::size_t>(_area.height());
    _crossingStart.assign(rows + 1, 0);
    for (const RowCrossing& c : raw) ++_crossingStart[static_cast<std::size_t>(c.row - firstRow) + 1];
    for (std::size_t r = 0; r < rows; ++r) _crossingStart[r + 1] += _crossingStart[r];
    _crossings.resize(raw.size());
    {
        thread_local std::vector<std::uint32_t> next;
        next.assign(_crossingStart.begin(), _crossingStart.end() - 1);
        for (const RowCrossing& c : raw) _crossings[next[static_cast<std::size_t>(c.row - firstRow)]++] = {c.column, c.winding};
    }

    const int inside = rule == Qt::WindingFill ? ~0 : 1;
    for (std::size_t r = 0; r < rows; ++r) {
        Crossing* begin = _crossings.data() + _crossingStart[r];
        Crossing* end = _crossings.data() + _crossingStart[r + 1];
        // Few per row and mostly in order: an insertion sort.
        for (Crossing* c = begin + 1; c < end; ++c) {
            const Crossing held = *c;
            Crossing* d = c;
            while (d > begin && (d - 1)->column > held.column) {
                *d = *(d - 1);
                --d;
            }
            *d = held;
        }
        int winding = 0;
        int from = firstColumn;
        for (const Crossing* c = begin; c < end; ++c) {
            if ((winding & inside) != 0 && c->column > from) {
                if (!_spans.empty() && _rowStart[r] < _spans.size() && _spans.back().right == from) {
                    _spans.back().right = c->column;
                } else {
                    _spans.push_back({from, c->column});
                }
            }
            from = c->column;
            winding += c->winding;
        }
        if ((winding & inside) != 0 && endColumn > from) {
            if (!_spans.empty() && _rowStart[r] < _spans.size() && _spans.back().right == from) {
                _spans.back().right = endColumn;
            } else {
                _spans.push_back({from, endColumn});
            }
        }
        _rowStart[r + 1] = static_cast<std::uint32_t>(_spans.size());
    }
    return true;
}

}  // namespace canvas
