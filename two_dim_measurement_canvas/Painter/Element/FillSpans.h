#pragma once

#include <cstdint>
#include <vector>

#include <QPolygonF>
#include <QRect>
#include <QTransform>

namespace canvas {

// The pixels that an unsmoothed fill of a polygon colours on an image of the raster engine, row
// by row. The engine takes the outline onto the device with the painter's transformation, rounds
// each point to 1/64 pixel and colours a pixel when the outline winds about its centre (the fill
// rule decides how): an edge crosses the rows whose centre lies below its upper end and not below
// its lower end, and starts a run at the first column whose centre lies right of the point where
// it crosses, found in 16.16 fixed point as the engine steps from row to row. A clip or the
// device's edge cuts runs but moves no crossing, so the runs inside the area asked for are the
// same whatever the engine was clipped to.
class FillSpans {
public:
    // A run of columns [left, right) of a row.
    struct Span {
        int left;
        int right;
    };

    // Beyond this many pixels from the device's origin (or across) the engine cuts the outline to
    // the device with path arithmetic first, which moves its edges: such outlines are refused.
    static constexpr double kCoordinateLimit = 32767;
    // More points than this the engine splits into two outlines first: refused as well.
    static constexpr int kMostPoints = 0xffff;

    // The runs of the fill of `polygon` (closed from its last point to its first) mapped by
    // `toDevice` in the device pixels of `area`. False, with no runs, when the engine would treat
    // the outline differently from the rule above (too far, too many points, a point not a finite
    // number, a projective transformation).
    bool build(const QPolygonF& polygon, const QTransform& toDevice, Qt::FillRule rule, const QRect& area);

    const QRect& area() const { return _area; }
    // The runs of device row y of the area, left to right, apart and not touching.
    const Span* rowBegin(int y) const { return _spans.data() + _rowStart[static_cast<std::size_t>(y - _area.top())]; }
    const Span* rowEnd(int y) const {
        return _spans.data() + _rowStart[static_cast<std::size_t>(y - _area.top()) + 1];
    }
    bool empty() const { return _spans.empty(); }

private:
    struct Crossing {
        int column;
        int winding;
    };

    QRect _area;
    std::vector<std::uint32_t> _rowStart;  // runs of row i: [_rowStart[i], _rowStart[i + 1])
    std::vector<Span> _spans;
    // Kept between builds: the points on the device, then in 1/64 pixel (x, y pairs).
    std::vector<QPointF> _mapped;
    std::vector<std::int64_t> _points;
    std::vector<std::uint32_t> _crossingStart;
    std::vector<Crossing> _crossings;
};

}  // namespace canvas
