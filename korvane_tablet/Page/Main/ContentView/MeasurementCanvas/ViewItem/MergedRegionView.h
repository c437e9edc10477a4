#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QImage>
#include <QPainterPath>
#include <QRect>
#include <QTransform>

#include "Model/CanvasPaint.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/AbstRegionGroupView.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/MergedRegionGroupService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/RegionModel.h"

namespace app {

namespace merged_region_view_detail {
// The closed polygons of `path` (lines only) each cut to `keep`: inside `keep` the same edges, and
// the new edges run along its border. Null when the path holds a curve.
std::optional<QPainterPath> polygonsCutTo(const QPainterPath& path, const QRectF& keep);
}  // namespace merged_region_view_detail

// The regions of a layer: every edge first, then each region filled where no later region lies,
// so translucent fills never add up. Fills are drawn without antialiasing; the edges are smooth.
// On a raster device the drawing is kept as an image of the part of the device the regions
// cover, with a margin around it, and drawn again from it while outlines, paints and the
// painter's transformation stay the same up to a translation by whole pixels (a live scan
// repaints the canvas many times a second and a pan moves it; the regions rarely change).
class MergedRegionView : public AbstRegionGroupView {
public:
    explicit MergedRegionView(std::shared_ptr<MergedRegionGroupService> service)
        : AbstRegionGroupView(service), _merged(std::move(service)) {}

    const std::shared_ptr<MergedRegionGroupService>& groupService() const { return _merged; }
    // The part of member i's outline that member i fills.
    const std::vector<QPainterPath>& fillPaths() const { return _fills; }

    void paint(canvas::CanvasContext context, QPainter& painter, QSizeF size) override;

protected:
    void rebuilt() override;

private:
    // Edge and fill paint of each member.
    using Paints = std::vector<std::pair<canvas::CanvasPaint, canvas::CanvasPaint>>;

    void paintRegions(QPainter& painter, std::size_t count) const;

    std::shared_ptr<MergedRegionGroupService> _merged;
    std::vector<QPainterPath> _fills;
    // In model space: each member's outline as last seen, the ranges it was drawn from (when the
    // fills are cut step by step), its fill, and (when they are not) the union of its outline with
    // every later one.
    std::vector<QPainterPath> _modelOutlines;
    std::vector<std::shared_ptr<const RegionModel::StepSource>> _modelSources;
    bool _bySteps = false;
    std::vector<QPainterPath> _modelFills;
    std::vector<QPainterPath> _laterUnions;
    // The transformation the fills were last mapped with.
    QTransform _fillsMatrix;
    bool _fillsMatrixValid = false;
    std::uint64_t _outlineVersion = 0;

    // The last drawing and what it was drawn from: the painter's transformation less the whole
    // pixels of its translation, and the rectangle the image covers under it.
    QImage _drawn;
    QRect _drawnRect;
    QTransform _drawnWorld;
    qreal _drawnPixelRatio = 0;
    Paints _drawnPaints;
    std::uint64_t _drawnVersion = 0;
    bool _drawnValid = false;
};

}  // namespace app
