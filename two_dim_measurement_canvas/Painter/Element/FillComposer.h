#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QPolygonF>
#include <QRegion>
#include <QTransform>

#include "Painter/Element/FillSpans.h"

class QPainter;

namespace canvas {

namespace fill_composer_detail {
struct Edge;
}

// Paints a kept image of the layers under the scans together with the unsmoothed translucent
// fills drawn over it: each pixel of the part repainted is written once, from the kept image
// with the solid colours of the fills that hold it blended in as the raster engine blends them
// (source over, 8 bits a channel). The engine would copy the image, then blend every pixel of
// every fill over what lies below it.
//
// Other drawings (the outlines of the fills) wait for their turn. When a fill comes after one,
// the pixels the drawing may colour take only the fills before it at first, and the later fills
// are blended over them once it has been drawn: the device ends up as painting everything in
// order leaves it.
//
// A composer serves the painter it was made for until flush(); the objects painted find it
// with of(). Whatever it cannot take (another painter state, an outline the engine would cut
// first) its caller paints itself, after flush().
class FillComposer {
public:
    // A composer for `painter`, which paints on an image of 32-bit pixels, or none when the
    // painter or the image do not allow one (or composing is switched off). `under` (opaque) is
    // painted at the painter's origin, which must lie on a device pixel, in the part the device
    // and the system clip leave.
    static std::unique_ptr<FillComposer> start(QPainter& painter, const QImage& under);
    // Paints what it holds, if flush() was not called.
    ~FillComposer();
    FillComposer(const FillComposer&) = delete;
    FillComposer& operator=(const FillComposer&) = delete;

    // The composer taking the painter's drawings, if there is one.
    static FillComposer* of(const QPainter& painter);
    // Paints what the painter's composer holds, if there is one.
    static void flushFor(const QPainter& painter);

    // The painter has just been clipped to `rect` (its coordinates), its only clip: fills are
    // taken under that clip from now on. The objects painted through the composer set no clip
    // of their own while it takes their drawings.
    void clippedTo(const QPainter& painter, const QRectF& rect);
    // Takes the fill of `polygon` (the painter's coordinates) with the painter's brush, as
    // drawPolygon without a pen and without antialiasing colours it. False when it cannot: it
    // has painted what it held then, and takes nothing more.
    bool addFill(QPainter& painter, const QPolygonF& polygon, Qt::FillRule rule);
    // Takes a drawing to be made after the fills taken so far and before the ones taken later:
    // `draw` makes it on the painter, under the painter's transformation of now. Every pixel it
    // may colour lies within `margin` device pixels of the lines through the points of `reach`
    // (the painter's coordinates).
    void addDrawing(QPainter& painter, std::vector<QPolygonF> reach, double margin,
                    std::function<void(QPainter&)> draw);
    // Paints everything it holds; it takes nothing more afterwards.
    void flush();

    // More fills than this are painted by the engine.
    static constexpr std::size_t kMostFills = 8;
    // A part repainted of at least this many pixels is written by several threads (smaller parts
    // would wait longer for a busy helper than they gain).
    static constexpr long long kSharedArea = 1 << 19;

    // Composing may be switched off for the whole program, the engine painting everything then
    // (a comparison of the two ways).
    static void setEnabled(bool enabled);
    static bool enabled();
    // How many fills composers have taken so far, on every thread.
    static std::uint64_t composedFills();

    // What the engine makes of a solid colour as a premultiplied 32-bit pixel, and the pixel it
    // leaves when it blends that colour over `below`.
    static std::uint32_t premultiplied(const QColor& color);
    static std::uint32_t blend(std::uint32_t below, std::uint32_t color) {
        const std::uint32_t rest = 255 - (color >> 24);
        std::uint32_t rb = (below & 0xff00ffu) * rest;
        rb = ((rb + ((rb >> 8) & 0xff00ffu) + 0x800080u) >> 8) & 0xff00ffu;
        std::uint32_t ag = ((below >> 8) & 0xff00ffu) * rest;
        ag = (ag + ((ag >> 8) & 0xff00ffu) + 0x800080u) & 0xff00ff00u;
        return color + (ag | rb);
    }

private:
    FillComposer(QPainter& painter, QImage& device, const QImage& under, QPoint at, const QRegion& paintable);
    // Whether the painter's state lets a fill of `polygon` be composed.
    bool fillable(const QPainter& painter, const QPolygonF& polygon) const;

    using Span = FillSpans::Span;
    // The pixels a drawing may colour are kept by groups of this many rows.
    static constexpr int kBandRows = 4;
    // Runs of columns by group of rows of the part repainted.
    struct Rows {
        std::vector<std::uint32_t> start;
        std::vector<Span> spans;
    };
    struct Fill {
        FillSpans spans;
        std::uint32_t color = 0;
        int order = 0;
    };
    struct Drawing {
        std::vector<QPolygonF> reach;
        double margin = 0;
        QTransform toDevice;
        QTransform world;
        std::function<void(QPainter&)> draw;
        int order = 0;
        Rows band;  // the pixels it may colour (by groups of rows), when a fill follows it
    };

    void makeBand(Drawing& drawing) const;
    // The edges of the runs of row y of every fill and of the bands of the first `drawings`.
    void rowEdges(int y, std::size_t drawings, std::vector<fill_composer_detail::Edge>& edges) const;
    // The part repainted by device row: the runs of columns of row `y` are
    // _regionRuns[first, end).
    struct RowRuns {
        int y;
        std::uint32_t first;
        std::uint32_t end;
    };
    // Writes the pixels of device row y in its runs: from the kept image with the fills before
    // the first drawing whose band holds them.
    void composeRow(const RowRuns& row) const;
    // Every row of the part repainted, shared with other threads when it is large.
    void composeRows() const;
    // Blends, over the pixels of a row's runs within the band of a drawing up to `drawing`, the
    // fills between that drawing and the next.
    void blendAfter(std::size_t drawing, const RowRuns& row) const;

    QPainter* _painter;
    std::uint8_t* _bits;
    qsizetype _bytesPerLine;
    QImage _under;
    QPoint _at;
    // What the engine may paint on (the device within its system clip), and the part of it the
    // kept image covers, which is written.
    QRegion _paintable;
    QRegion _region;
    QRect _bounds;
    std::vector<Span> _regionRuns;
    std::vector<RowRuns> _regionRows;
    // The clip the fills are taken under, on the device.
    std::optional<QRect> _clip;
    bool _taking = true;
    int _order = 0;
    // Fills after more drawings than this are painted by the engine.
    static constexpr std::size_t kMostDrawings = 64;
    std::vector<std::unique_ptr<Fill>> _fills;
    std::vector<Drawing> _drawings;
};

}  // namespace canvas
