#pragma once

#include <memory>
#include <optional>
#include <vector>

#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QTransform>

#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PointCloudModel.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/SimpleService.h"
#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ITransform.h"

namespace app {

// One square per point, side 2 x dot size in millimetres, all filled as one path (overlapping
// squares are coloured once); on a pixel device, a cloud of many short spans is filled in
// bands of rows, each band with the squares that reach its rows.
class PointCloudView : public canvas::AbstViewItem, public canvas::ITransform {
public:
    using Service = SimpleService<PointCloudModel>;

    explicit PointCloudView(std::shared_ptr<Service> service) : _service(std::move(service)) {}

    canvas::AbstViewItemService::Ptr service() const override { return _service; }
    const std::shared_ptr<Service>& cloudService() const { return _service; }

    void transform(canvas::CanvasContext context, const QTransform& sceneMatrix) override;
    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;
    bool addCover(canvas::RepaintCover& cover, const QTransform& toWidget) const override;

    // The pixels of a device of `device` pixels that an unsmoothed fill of the squares colours,
    // each once, as rectangles apart from each other: the squares of half side `halfSide` about
    // `points`, their corners taken into the scene by `matrix` and onto the device by `toPixels`
    // (both upright: scaled, mirrored and moved only). The rasterizer takes each corner to the
    // nearest 1/64 of a pixel and colours the pixels whose centres lie past the left and top
    // sides and up to the right and bottom ones. None when the squares reach more than
    // kMostSquareRows pixel rows in all (large squares are filled faster as a path).
    static constexpr long long kMostSquareRows = 1 << 18;
    static std::optional<std::vector<QRect>> squarePixels(const std::vector<QPointF>& points, double halfSide,
                                           const QTransform& matrix, const QTransform& toPixels, QSize device);

private:
    std::shared_ptr<Service> _service;
    QTransform _matrix;
    struct SquareBand {
        // In the painter's coordinates without its transformation; null: no clip.
        QRect clip;
        QPainterPath squares;
    };
    std::vector<SquareBand> _bands;
    bool _cached = false;
    // What the squares were made for: the painter's transformation and the part of the scene
    // it shows (squares wholly outside it are left out: they would colour no pixel).
    QTransform _squaresWorld;
    QTransform _squaresPixels;
    // The size of the pixel device the bands were cut for (invalid: no bands).
    QSize _squaresDevice;
    QRectF _squaresShown;
    // On an upright pixel device: the pixels the squares colour, in the painter's coordinates
    // without its transformation, and what they were worked out for.
    std::vector<QRect> _pixelRects;
    bool _pixelRectsValid = false;
    QTransform _pixelRectsPixels;
    QSize _pixelRectsDevice;
    QPoint _pixelRectsOffset;
};

}  // namespace app
