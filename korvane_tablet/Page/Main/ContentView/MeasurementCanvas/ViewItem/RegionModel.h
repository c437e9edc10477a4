#pragma once

#include <QPainterPath>

#include "Model/CanvasPaint.h"
#include "Painter/Interfaces/IViewItemModel.h"

namespace app {

// A region outline in model space (millimetres, y down) with its fill and edge paints.
class RegionModel : public canvas::IViewItemModel {
public:
    RegionModel(QPainterPath path, const canvas::CanvasPaint& fill, const canvas::CanvasPaint& edge)
        : fillPaint(fill), edgePaint(edge), _rawPath(std::move(path)) {}

    const QPainterPath& rawPath() const { return _rawPath; }
    void setRawPath(QPainterPath path) {
        _rawPath = std::move(path);
        dirty = true;
    }

    canvas::CanvasPaint fillPaint;
    canvas::CanvasPaint edgePaint;
    bool dirty = true;

private:
    QPainterPath _rawPath;
};

}  // namespace app
