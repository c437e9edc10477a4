#pragma once

#include <QPainterPath>

#include <memory>

#include "RegionPath/StepRangeGeometry.h"
#include "VntLib/Data/Type/Region/Pair.h"

#include "Model/CanvasPaint.h"
#include "Painter/Interfaces/IViewItemModel.h"

namespace app {

// A region outline in model space (millimetres, y down) with its fill and edge paints.
class RegionModel : public canvas::IViewItemModel {
public:
    // The per-step ranges an outline was drawn from (DrawablePath::stepField).
    struct StepSource {
        qor::StepRangeGeometry geometry;
        qor::RangeList ranges;
    };

    RegionModel(QPainterPath path, const canvas::CanvasPaint& fill, const canvas::CanvasPaint& edge,
                std::shared_ptr<const StepSource> source = nullptr)
        : fillPaint(fill), edgePaint(edge), _rawPath(std::move(path)), _stepSource(std::move(source)) {}

    const QPainterPath& rawPath() const { return _rawPath; }
    // The outline, and the ranges it was drawn from when it shows a region's per-step field.
    void setRawPath(QPainterPath path, std::shared_ptr<const StepSource> source = nullptr) {
        _rawPath = std::move(path);
        _stepSource = std::move(source);
        dirty = true;
    }
    const std::shared_ptr<const StepSource>& stepSource() const { return _stepSource; }

    canvas::CanvasPaint fillPaint;
    canvas::CanvasPaint edgePaint;
    bool dirty = true;

private:
    QPainterPath _rawPath;
    std::shared_ptr<const StepSource> _stepSource;
};

}  // namespace app
