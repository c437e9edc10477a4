#include "Painter/Element/FillComposer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <mutex>
#include <climits>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

#include <QPaintEngine>
#include <QThread>
#include <QThreadPool>
#include <QPainter>
#include <QPainterPath>

namespace canvas {

namespace fill_composer_detail {

std::atomic<bool> composing = true;
std::atomic<std::uint64_t> composed = 0;
// The composer taking drawings on this thread, if any.
thread_local FillComposer* current = nullptr;
// The runs of earlier composers' fills, their buffers kept for the next ones.
thread_local std::vector<FillSpans> spare;

bool pixelFormat(QImage::Format format) {
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied;
}

// The colours blended in vectors: each channel in a 16-bit lane (a channel times 255 stays below
// 2^16) through every colour, then packed. The engine adds a colour to a whole pixel at once,
// but no channel carries into the next: a premultiplied colour's channel is at most its alpha a,
// and what is left of the pixel below at most 255 - a.
#if defined(__x86_64__) || defined(__i386__)
#define KO_FILL_COMPOSER_VECTORS 1

__attribute__((target("avx2"))) inline __m256i blendLanes(__m256i lanes, __m256i color, __m256i rest) {
    const __m256i round = _mm256_set1_epi16(0x80);
    const __m256i t = _mm256_mullo_epi16(lanes, rest);
    return _mm256_add_epi16(_mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), round), 8),
                            color);
}

// dst[i] = src[i] with the colours blended over it, from i on in steps of 8, the last fewer
// than 8 pixels through masked loads and stores (which touch no pixel beyond n); returns n.
__attribute__((target("avx2"))) int blendRunAvx2(const std::uint32_t* src, std::uint32_t* dst, int i, int n,
                                                 const std::uint32_t* colors, int count) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i color[FillComposer::kMostFills];
    __m256i rest[FillComposer::kMostFills];
    for (int k = 0; k < count; ++k) {
        color[k] = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(colors[k])), zero);
        rest[k] = _mm256_set1_epi16(static_cast<short>(255 - (colors[k] >> 24)));
    }
    for (; i + 8 <= n; i += 8) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i lo = _mm256_unpacklo_epi8(p, zero);
        __m256i hi = _mm256_unpackhi_epi8(p, zero);
        for (int k = 0; k < count; ++k) {
            lo = blendLanes(lo, color[k], rest[k]);
            hi = blendLanes(hi, color[k], rest[k]);
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), _mm256_packus_epi16(lo, hi));
    }
    if (i < n) {
        // Runs are short beside the edges of the fills and of the outlines' bands: a tail pixel by
        // pixel would cost as much as the vectors.
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
        const __m256i p = _mm256_maskload_epi32(reinterpret_cast<const int*>(src + i), mask);
        __m256i lo = _mm256_unpacklo_epi8(p, zero);
        __m256i hi = _mm256_unpackhi_epi8(p, zero);
        for (int k = 0; k < count; ++k) {
            lo = blendLanes(lo, color[k], rest[k]);
            hi = blendLanes(hi, color[k], rest[k]);
        }
        _mm256_maskstore_epi32(reinterpret_cast<int*>(dst + i), mask, _mm256_packus_epi16(lo, hi));
        i = n;
    }
    return i;
}

inline __m128i blendLanes(__m128i lanes, __m128i color, __m128i rest) {
    const __m128i round = _mm_set1_epi16(0x80);
    const __m128i t = _mm_mullo_epi16(lanes, rest);
    return _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), round), 8), color);
}

int blendRunSse2(const std::uint32_t* src, std::uint32_t* dst, int i, int n, const std::uint32_t* colors, int count) {
    const __m128i zero = _mm_setzero_si128();
    __m128i color[FillComposer::kMostFills];
    __m128i rest[FillComposer::kMostFills];
    for (int k = 0; k < count; ++k) {
        color[k] = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colors[k])), zero);
        rest[k] = _mm_set1_epi16(static_cast<short>(255 - (colors[k] >> 24)));
    }
    for (; i + 4 <= n; i += 4) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i lo = _mm_unpacklo_epi8(p, zero);
        __m128i hi = _mm_unpackhi_epi8(p, zero);
        for (int k = 0; k < count; ++k) {
            lo = blendLanes(lo, color[k], rest[k]);
            hi = blendLanes(hi, color[k], rest[k]);
        }
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
    return i;
}

bool hasAvx2() {
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

// dst[i] = src[i] with the colours blended over it in order (dst may be src).
void blendRun(const std::uint32_t* src, std::uint32_t* dst, int n, const std::uint32_t* colors, int count) {
    if (count == 0) {
        if (src != dst) std::memcpy(dst, src, static_cast<std::size_t>(n) * sizeof(std::uint32_t));
        return;
    }
    int i = 0;
#if defined(KO_FILL_COMPOSER_VECTORS)
    if (hasAvx2()) i = blendRunAvx2(src, dst, 0, n, colors, count);
    else if (n >= 4) i = blendRunSse2(src, dst, 0, n, colors, count);
#endif
    for (; i < n; ++i) {
        std::uint32_t p = src[i];
        for (int k = 0; k < count; ++k) p = FillComposer::blend(p, colors[k]);
        dst[i] = p;
    }
}

// Where a run of one of the row's lists (a fill's or a drawing's band) starts or ends: `fills`
// and `bands` hold the list's bit. The runs of a list are apart, so each edge flips its bit.
struct Edge {
    int x;
    std::uint32_t fills;
    std::uint64_t bands;
};

// Adds the edges of the runs [begin, end) of one list (in order, as its runs are) and merges
// them with the edges before them, which are in order too.
void addEdges(std::vector<Edge>& edges, const FillSpans::Span* begin, const FillSpans::Span* end, std::uint32_t fill,
              std::uint64_t band) {
    if (begin == end) return;
    const std::size_t before = edges.size();
    for (const FillSpans::Span* s = begin; s < end; ++s) {
        edges.push_back({s->left, fill, band});
        edges.push_back({s->right, fill, band});
    }
    if (before == 0 || edges[before - 1].x <= edges[before].x) return;
    // The earlier edges set aside, then both lists merged from the front: the merge never
    // writes past the new edges it has yet to read.
    thread_local std::vector<Edge> earlier;
    earlier.assign(edges.begin(), edges.begin() + static_cast<std::ptrdiff_t>(before));
    std::size_t i = 0;
    std::size_t j = before;
    std::size_t out = 0;
    while (i < earlier.size() && j < edges.size()) {
        edges[out++] = edges[j].x < earlier[i].x ? edges[j++] : earlier[i++];
    }
    while (i < earlier.size()) edges[out++] = earlier[i++];
}

// Calls stretch(x, next, fills, bands) for each stretch [x, next) of the runs [begin, end) of a
// row over which the lists holding the pixels stay the same (`edges` in order, as addEdges
// leaves them).
template <class Stretch>
void forEachStretch(const FillSpans::Span* begin, const FillSpans::Span* end, const std::vector<Edge>& edges,
                    Stretch&& stretch) {
    std::uint32_t fills = 0;
    std::uint64_t bands = 0;
    std::size_t e = 0;
    for (const FillSpans::Span* run = begin; run < end; ++run) {
        const int right = run->right;
        for (int x = run->left; x < right;) {
            while (e < edges.size() && edges[e].x <= x) {
                fills ^= edges[e].fills;
                bands ^= edges[e].bands;
                ++e;
            }
            const int next = e < edges.size() ? std::min(edges[e].x, right) : right;
            stretch(x, next, fills, bands);
            x = next;
        }
    }
}

// A few threads that write rows of the part repainted beside the painting thread: the pass is
// bound by memory, which several cores reach faster than one.
QThreadPool& rowWriters() {
    static QThreadPool pool;
    static const bool sized = [] {
        pool.setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 0, 3));
        return true;
    }();
    (void)sized;
    return pool;
}

// Rows shared out in chunks: whoever is free takes the next; the painting thread takes chunks too
// and waits only for those others have taken.
struct RowChunks {
    explicit RowChunks(int count) : count(count) {}
    const int count;
    std::atomic<int> next = 0;
    std::mutex mutex;
    std::condition_variable finished;
    int done = 0;

    // Writes chunks until none is left.
    void work(const std::function<void(int)>& write) {
        for (int chunk = next.fetch_add(1); chunk < count; chunk = next.fetch_add(1)) {
            write(chunk);
            const std::lock_guard lock(mutex);
            if (++done == count) finished.notify_all();
        }
    }
};

}  // namespace fill_composer_detail

using namespace fill_composer_detail;

void FillComposer::setEnabled(bool enabled) { composing = enabled; }
bool FillComposer::enabled() { return composing; }
std::uint64_t FillComposer::composedFills() { return composed; }

std::uint32_t FillComposer::premultiplied(const QColor& color) {
    // The engine's own conversion: the colour filled over a transparent pixel leaves itself.
    thread_local std::vector<std::pair<QRgba64, std::uint32_t>> known;
    const QRgba64 key = color.rgba64();
    for (const auto& [rgba, pixel] : known) {
        if (rgba == key) return pixel;
    }
    QImage probe(1, 1, QImage::Format_ARGB32_Premultiplied);
    probe.fill(0);
    {
        QPainter painter(&probe);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPolygon(QPolygonF({QPointF(-1, -1), QPointF(4, -1), QPointF(-1, 4)}));
    }
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, probe.constBits(), sizeof(pixel));
    if (known.size() >= 64) known.erase(known.begin());
    known.emplace_back(key, pixel);
    return pixel;
}

std::unique_ptr<FillComposer> FillComposer::start(QPainter& painter, const QImage& under) {
    if (!composing || current) return nullptr;
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || engine->type() != QPaintEngine::Raster || device->devType() != QInternal::Image) return nullptr;
    auto* image = static_cast<QImage*>(device);
    // The pixels are written where the engine writes them: an image shared with another would
    // be copied away from the engine by the first write through it.
    if (!pixelFormat(image->format()) || !pixelFormat(under.format()) || !image->isDetached() ||
        image->devicePixelRatio() != 1 || under.devicePixelRatio() != 1) {
        return nullptr;
    }
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxTranslate || toDevice.dx() != std::floor(toDevice.dx()) ||
        toDevice.dy() != std::floor(toDevice.dy()) || std::abs(toDevice.dx()) > INT_MAX / 2 ||
        std::abs(toDevice.dy()) > INT_MAX / 2) {
        return nullptr;
    }
    if (painter.hasClipping() || painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
        painter.opacity() != 1.0) {
        return nullptr;
    }
    const QPoint at(static_cast<int>(toDevice.dx()), static_cast<int>(toDevice.dy()));
    // An empty system clip is none: the engine paints the whole device then.
    const QRect deviceRect(QPoint(0, 0), image->size());
    QRegion paintable = engine->systemClip();
    if (paintable.isEmpty()) paintable = deviceRect;
    paintable &= deviceRect;
    if ((paintable & QRect(at, under.size())).isEmpty()) return nullptr;
    return std::unique_ptr<FillComposer>(new FillComposer(painter, *image, under, at, paintable));
}

FillComposer::FillComposer(QPainter& painter, QImage& device, const QImage& under, QPoint at,
                           const QRegion& paintable)
    : _painter(&painter),
      _bits(device.bits()),
      _bytesPerLine(device.bytesPerLine()),
      _under(under),
      _at(at),
      _paintable(paintable),
      _region(paintable & QRect(at, under.size())),
      _bounds(_region.boundingRect()) {
    current = this;
    // A region keeps its rectangles in bands of rows, left to right within each: the runs of a
    // band serve each of its rows.
    const QRect* rects = _region.begin();
    const QRect* end = _region.end();
    for (const QRect* r = rects; r < end;) {
        const std::uint32_t first = static_cast<std::uint32_t>(_regionRuns.size());
        const QRect* band = r;
        for (; r < end && r->top() == band->top() && r->bottom() == band->bottom(); ++r) {
            _regionRuns.push_back({r->left(), r->right() + 1});
        }
        const std::uint32_t last = static_cast<std::uint32_t>(_regionRuns.size());
        for (int y = band->top(); y <= band->bottom(); ++y) _regionRows.push_back({y, first, last});
    }
}

FillComposer::~FillComposer() {
    flush();
    for (auto& fill : _fills) spare.push_back(std::move(fill->spans));
}

FillComposer* FillComposer::of(const QPainter& painter) {
    return current && current->_painter == &painter && current->_taking ? current : nullptr;
}

void FillComposer::flushFor(const QPainter& painter) {
    if (FillComposer* composer = of(painter)) composer->flush();
}

bool FillComposer::fillable(const QPainter& painter, const QPolygonF& polygon) const {
    if (_fills.size() >= kMostFills || _drawings.size() >= kMostDrawings || painter.brush().style() != Qt::SolidPattern ||
        painter.testRenderHint(QPainter::Antialiasing) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0) {
        return false;
    }
    // The engine fills an outline of four or five points that is a rectangle as one.
    if (polygon.size() == 4 || polygon.size() == 5) return false;
    // Clipped to nothing but the rectangle the composer was told of, if at all; the engine would
    // fill no pixel the composer does not write.
    if (painter.hasClipping() && !_clip) return false;
    const QRegion reached = painter.hasClipping() ? _paintable & *_clip : _paintable;
    if (!(reached - _region).isEmpty()) return false;
    return true;
}

bool FillComposer::addFill(QPainter& painter, const QPolygonF& polygon, Qt::FillRule rule) {
    if (!_taking || &painter != _painter) return false;
    bool taken = fillable(painter, polygon);
    std::unique_ptr<Fill> fill;
    if (taken) {
        fill = std::make_unique<Fill>();
        if (!spare.empty()) {
            fill->spans = std::move(spare.back());
            spare.pop_back();
        }
        const QRect area = painter.hasClipping() ? _bounds & *_clip : _bounds;
        taken = fill->spans.build(polygon, painter.deviceTransform(), rule, area);
    }
    if (!taken) {
        if (fill) spare.push_back(std::move(fill->spans));
        flush();
        return false;
    }
    fill->color = premultiplied(painter.brush().color());
    fill->order = _order++;
    _fills.push_back(std::move(fill));
    ++composed;
    return true;
}

void FillComposer::clippedTo(const QPainter& painter, const QRectF& rect) {
    _clip.reset();
    if (!_taking || &painter != _painter) return;
    // The engine takes a rectangle onto the device as one when the transformation keeps it
    // upright, its corners rounded to whole pixels; otherwise it clips to a path.
    const QTransform toDevice = painter.deviceTransform();
    if (toDevice.type() > QTransform::TxScale) return;
    const QRectF r(rect.x(), rect.y(), (rect.x() + rect.width()) - rect.x(), (rect.y() + rect.height()) - rect.y());
    _clip = toDevice.mapRect(r).toRect();
}

void FillComposer::addDrawing(QPainter& painter, std::vector<QPolygonF> reach, double margin,
                              std::function<void(QPainter&)> draw) {
    if (!_taking || &painter != _painter) {
        painter.save();
        draw(painter);
        painter.restore();
        return;
    }
    Drawing drawing;
    drawing.reach = std::move(reach);
    drawing.margin = margin;
    drawing.toDevice = painter.deviceTransform();
    drawing.world = painter.worldTransform();
    drawing.draw = std::move(draw);
    drawing.order = _order++;
    _drawings.push_back(std::move(drawing));
}

void FillComposer::makeBand(Drawing& drawing) const {
    const int top = _bounds.top();
    const int left = _bounds.left();
    const int end = _bounds.right() + 1;
    const std::size_t groups = static_cast<std::size_t>((_bounds.height() + kBandRows - 1) / kBandRows);
    // Runs by group of rows, as added: a run that meets the last one of its group joins it.
    thread_local std::vector<std::vector<Span>> runs;
    if (runs.size() < groups) runs.resize(groups);
    for (std::size_t g = 0; g < groups; ++g) runs[g].clear();
    // A pixel and a half more than asked: rounding of the points on the device.
    const double m = std::max(0.0, drawing.margin) + 1.5;
    bool everywhere = !std::isfinite(m);
    const auto addSegment = [&](QPointF a, QPointF b) {
        if (!std::isfinite(a.x()) || !std::isfinite(a.y()) || !std::isfinite(b.x()) || !std::isfinite(b.y())) {
            everywhere = true;
            return;
        }
        const double lowY = std::min(a.y(), b.y());
        const double highY = std::max(a.y(), b.y());
        const double lowX = std::min(a.x(), b.x());
        const double highX = std::max(a.x(), b.x());
        if (highY + m < top || lowY - m >= _bounds.bottom() + 1 || highX + m < left || lowX - m >= end) return;
        const double firstRow = std::max<double>(top, std::floor(lowY - m));
        const double lastRow = std::min<double>(_bounds.bottom(), std::floor(highY + m));
        const int first = (static_cast<int>(firstRow) - top) / kBandRows;
        const int last = (static_cast<int>(lastRow) - top) / kBandRows;
        const double dy = b.y() - a.y();
        for (int g = first; g <= last; ++g) {
            // The part of the segment within m rows of the group, and its columns.
            const double y0 = std::max(lowY, top + g * kBandRows - m);
            const double y1 = std::min(highY, top + (g + 1) * kBandRows + m);
            double x0 = lowX;
            double x1 = highX;
            if (dy != 0 && (y0 > lowY || y1 < highY)) {
                const double slope = (b.x() - a.x()) / dy;
                const double xa = a.x() + (y0 - a.y()) * slope;
                const double xb = a.x() + (y1 - a.y()) * slope;
                x0 = std::max(x0, std::min(xa, xb));
                x1 = std::min(x1, std::max(xa, xb));
            }
            const int l = static_cast<int>(std::clamp(std::floor(x0 - m), double(left), double(end)));
            const int r = static_cast<int>(std::clamp(std::floor(x1 + m) + 1, double(left), double(end)));
            if (l >= r) continue;
            auto& group = runs[static_cast<std::size_t>(g)];
            if (!group.empty() && l <= group.back().right && r >= group.back().left) {
                group.back().left = std::min(group.back().left, l);
                group.back().right = std::max(group.back().right, r);
            } else {
                group.push_back({l, r});
            }
        }
    };
    for (const QPolygonF& line : drawing.reach) {
        if (everywhere) break;
        if (line.size() == 1) {
            const QPointF p = drawing.toDevice.map(line.front());
            addSegment(p, p);
        }
        QPointF a = line.isEmpty() ? QPointF() : drawing.toDevice.map(line.front());
        for (qsizetype i = 1; i < line.size() && !everywhere; ++i) {
            const QPointF b = drawing.toDevice.map(line[i]);
            addSegment(a, b);
            a = b;
        }
    }
    Rows& band = drawing.band;
    band.start.assign(groups + 1, 0);
    band.spans.clear();
    for (std::size_t g = 0; g < groups; ++g) {
        auto& group = runs[g];
        if (everywhere) {
            group.assign(1, Span{left, end});
        } else {
            std::sort(group.begin(), group.end(), [](const Span& x, const Span& y) { return x.left < y.left; });
        }
        const std::size_t first = band.spans.size();
        for (const Span& s : group) {
            if (band.spans.size() > first && s.left <= band.spans.back().right) {
                band.spans.back().right = std::max(band.spans.back().right, s.right);
            } else {
                band.spans.push_back(s);
            }
        }
        band.start[g + 1] = static_cast<std::uint32_t>(band.spans.size());
    }
}

void FillComposer::rowEdges(int y, std::size_t drawings, std::vector<Edge>& edges) const {
    edges.clear();
    for (std::size_t f = 0; f < _fills.size(); ++f) {
        const FillSpans& spans = _fills[f]->spans;
        if (y < spans.area().top() || y > spans.area().bottom()) continue;
        addEdges(edges, spans.rowBegin(y), spans.rowEnd(y), 1u << f, 0);
    }
    const std::size_t group = static_cast<std::size_t>(y - _bounds.top()) / kBandRows;
    for (std::size_t d = 0; d < drawings; ++d) {
        const Rows& band = _drawings[d].band;
        if (band.start.empty()) continue;
        addEdges(edges, band.spans.data() + band.start[group], band.spans.data() + band.start[group + 1], 0,
                 std::uint64_t{1} << d);
    }
}

void FillComposer::composeRow(const RowRuns& row) const {
    thread_local std::vector<Edge> edges;
    const int y = row.y;
    rowEdges(y, _drawings.size(), edges);

    // The kept image's row: device column x is its column x - _at.x().
    const auto* srcRow = reinterpret_cast<const std::uint32_t*>(_under.constScanLine(y - _at.y()));
    auto* dstRow = reinterpret_cast<std::uint32_t*>(_bits + static_cast<qsizetype>(y) * _bytesPerLine);
    std::uint32_t colors[kMostFills];
    forEachStretch(_regionRuns.data() + row.first, _regionRuns.data() + row.end, edges,
                   [&](int x, int next, std::uint32_t fills, std::uint64_t bands) {
                       // The fills before the first drawing whose band holds the pixels.
                       const int limit =
                           bands ? _drawings[static_cast<std::size_t>(std::countr_zero(bands))].order : INT_MAX;
                       int count = 0;
                       for (std::uint32_t f = fills; f; f &= f - 1) {
                           const Fill& fill = *_fills[static_cast<std::size_t>(std::countr_zero(f))];
                           if (fill.order < limit) colors[count++] = fill.color;
                       }
                       blendRun(srcRow + (x - _at.x()), dstRow + x, next - x, colors, count);
                   });
}

void FillComposer::blendAfter(std::size_t drawing, const RowRuns& row) const {
    const int y = row.y;
    const std::size_t group = static_cast<std::size_t>(y - _bounds.top()) / kBandRows;
    bool any = false;
    for (std::size_t d = 0; d <= drawing && !any; ++d) {
        const Rows& band = _drawings[d].band;
        any = !band.start.empty() && band.start[group] < band.start[group + 1];
    }
    if (!any) return;
    thread_local std::vector<Edge> edges;
    rowEdges(y, drawing + 1, edges);
    auto* dstRow = reinterpret_cast<std::uint32_t*>(_bits + static_cast<qsizetype>(y) * _bytesPerLine);
    const int from = _drawings[drawing].order;
    const int to = drawing + 1 < _drawings.size() ? _drawings[drawing + 1].order : INT_MAX;
    std::uint32_t colors[kMostFills];
    forEachStretch(_regionRuns.data() + row.first, _regionRuns.data() + row.end, edges,
                   [&](int x, int next, std::uint32_t fills, std::uint64_t bands) {
                       if (!bands) return;
                       int count = 0;
                       for (std::uint32_t f = fills; f; f &= f - 1) {
                           const Fill& fill = *_fills[static_cast<std::size_t>(std::countr_zero(f))];
                           if (fill.order > from && fill.order < to) colors[count++] = fill.color;
                       }
                       if (count > 0) blendRun(dstRow + x, dstRow + x, next - x, colors, count);
                   });
}

void FillComposer::composeRows() const {
    long long area = 0;
    for (const QRect& r : _region) area += static_cast<long long>(r.width()) * r.height();
    QThreadPool& writers = rowWriters();
    const int helpers = area >= kSharedArea ? writers.maxThreadCount() : 0;
    const std::vector<RowRuns>& rows = _regionRows;
    if (helpers == 0) {
        for (const RowRuns& row : rows) composeRow(row);
        return;
    }
    const int count = std::min<int>(static_cast<int>(rows.size()), 4 * (helpers + 1));
    const std::function<void(int)> write = [&](int chunk) {
        const std::size_t first = rows.size() * static_cast<std::size_t>(chunk) / static_cast<std::size_t>(count);
        const std::size_t end = rows.size() * static_cast<std::size_t>(chunk + 1) / static_cast<std::size_t>(count);
        for (std::size_t i = first; i < end; ++i) composeRow(rows[i]);
    };
    // A helper that starts once every chunk is taken finds nothing to do and touches nothing else.
    auto chunks = std::make_shared<RowChunks>(count);
    for (int h = 0; h < helpers; ++h) {
        writers.start([chunks, work = &write] {
            if (chunks->next.load() < chunks->count) chunks->work(*work);
        });
    }
    chunks->work(write);
    std::unique_lock lock(chunks->mutex);
    chunks->finished.wait(lock, [&] { return chunks->done == chunks->count; });
}

void FillComposer::flush() {
    if (!_taking) return;
    _taking = false;
    if (current == this) current = nullptr;
    // Only drawings with a fill after them need to know the pixels they may colour.
    const int lastFill = _fills.empty() ? -1 : _fills.back()->order;
    for (Drawing& d : _drawings) {
        if (d.order < lastFill) makeBand(d);
    }
    composeRows();
    for (std::size_t i = 0; i < _drawings.size(); ++i) {
        Drawing& d = _drawings[i];
        _painter->save();
        _painter->setWorldTransform(d.world);
        d.draw(*_painter);
        _painter->restore();
        if (d.order >= lastFill) continue;
        for (const RowRuns& row : _regionRows) blendAfter(i, row);
    }
    _drawings.clear();
}

}  // namespace canvas
