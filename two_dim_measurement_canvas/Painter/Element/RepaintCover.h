#pragma once

#include <utility>
#include <vector>

#include <QPolygonF>
#include <QRegion>
#include <QSize>
#include <QTransform>

namespace canvas {

// The part of a widget a drawing may colour, gathered in bands of pixel rows: each band keeps
// the runs of columns something reaches in its rows. It is never smaller than what the drawing
// colours (margins take in antialiasing, pen widths and joins), so repainting the union of the
// parts of two drawings changes every pixel that differs between them.
class RepaintCover {
public:
    static constexpr int kBandRows = 16;
    // Runs of a band closer than this many pixels are taken as one.
    static constexpr int kJoinGap = 24;

    explicit RepaintCover(QSize widget);

    // The rectangle from (left, top) to (right, bottom), widget coordinates.
    void addBox(double left, double top, double right, double bottom);
    // The lines from point to point of `points` mapped by `toWidget`, `margin` pixels wide on
    // each side.
    void addPolyline(const QPolygonF& points, const QTransform& toWidget, double margin);
    // The inside of the closed outline through `points` mapped by `toWidget` (any fill rule), and
    // `margin` pixels about its edges: in each band, from the leftmost to the rightmost edge.
    void addFill(const QPolygonF& points, const QTransform& toWidget, double margin);

    // False once a point was not a finite number: the drawing's part cannot be told.
    bool valid() const { return _valid; }
    QRegion region() const;

private:
    // Calls add(band, left, right) for the bands the segment from a to b reaches, widened by
    // `margin`, with the columns it takes in each.
    template <class Add>
    void segmentInBands(QPointF a, QPointF b, double margin, Add&& add);
    void addRun(int band, double left, double right);

    int _width;
    int _height;
    bool _valid = true;
    // Runs [left, right) of columns by band, as added (a run that meets the last one of its
    // band is joined to it at once).
    std::vector<std::vector<std::pair<int, int>>> _bands;
};

}  // namespace canvas
