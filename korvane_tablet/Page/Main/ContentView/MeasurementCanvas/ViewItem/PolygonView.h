#pragma once

#include <memory>
#include <vector>

#include <QPen>
#include <QPolygonF>
#include <QRect>
#include <QSize>
#include <QTransform>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstPolygonModel.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SimpleService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// A fan from the model's origin through every point and back, in scene pixels. The fill is
// drawn without antialiasing (its border lies under the smooth outline), which keeps a
// translucent 2880-point fan cheap.
class PolygonView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    using Service = SimpleService<AbstPolygonModel>;

    explicit PolygonView(std::shared_ptr<Service> service) : _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<Service>& polygonService() const { return _service; }
    const QPolygonF& screenPolygon() const { return _screen; }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;
    bool paintsThroughComposer() const override { return true; }
    bool addCover(canvas::RepaintCover& cover, const QTransform& toWidget) const override;

    // How many device pixels beyond the lines through its points a smoothed stroke of `pen`
    // may colour.
    static double strokeReach(const QPen& pen);
    // The fan of the model in model coordinates.
    static QPolygonF modelPolygon(const AbstPolygonModel& model);
    // The polygon without the points that lie less than `step` (Manhattan) from the last kept
    // one; the first and last points are kept.
    static QPolygonF reduced(const QPolygonF& polygon, double step);
    // The polygon without the points inside runs of consecutive points that all lie on one side
    // of `shown` (left of it, right of it, above or below; `pixels` are the points in device
    // pixels): each such run keeps its first and last point. An unsmoothed fill colours the same
    // pixels of `shown` with either polygon.
    // `blocks` (optional): the bounds of the pixels in each run of kCullBlock points from the
    // first, which lets whole runs on one side of `shown` be passed over at once.
    struct PixelBounds {
        double left, top, right, bottom;
    };
    static constexpr qsizetype kCullBlock = 32;
    static std::vector<PixelBounds> blockBounds(const std::vector<QPointF>& pixels);
    static QPolygonF culled(const QPolygonF& polygon, const std::vector<QPointF>& pixels, const QRectF& shown,
                            const std::vector<PixelBounds>& blocks = {});

private:
    std::shared_ptr<Service> _service;
    QPolygonF _screen;
    QTransform _matrix;
    // The fill outline thinned to about one screen pixel between points: the rasterizer's cost
    // grows with the number of edges, and a 2880-point fan has many edges per pixel.
    QPolygonF _fillOutline;
    double _fillOutlineZoom = -1;
    // The fill outline as drawn on a pixel device: in bands of pixel rows, each under its clip
    // rectangle in the painter's coordinates without its transformation (a null rectangle: the
    // whole outline at once), without the edges that stay out of sight of the band. Made again
    // when the outline, the painter's transformations or the device's size change.
    struct FillBand {
        QRect clip;
        QPolygonF outline;
    };
    std::vector<FillBand> _shownFill;
    QTransform _shownFillPixels;
    QTransform _shownFillWorld;
    QSize _shownFillDevice;
    bool _shownFillValid = false;
    const std::vector<FillBand>& shownFill(const QPainter& painter);
    // The outline in runs of the segments that reach the part of the scene the painter shows
    // (a zoomed view shows a few of the 2880 segments); made again when the outline or the
    // painter's transformation changes.
    std::vector<QPolygonF> _shownRuns;
    QTransform _shownRunsWorld;
    QRectF _shownRunsRect;
    bool _shownRunsValid = false;
    const std::vector<QPolygonF>& shownRuns(const QPainter& painter, QSizeF size);
};

}  // namespace app
