#pragma once

#include <memory>

#include <QColor>

#include "Page/Main/ContentView/OptionMode/DrawMode.h"
#include "Page/Main/ContentView/MeasurementCanvas/PaintSupport.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/EdgePolygonModel.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/FillPolygonModel.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PointCloudModel.h"

namespace app {

// The three drawings of one scan trace (filled fan, outline, dots) over one shared point list;
// the draw mode picks the one shown.
class MeasurementWaveModel {
public:
    MeasurementWaveModel(const QColor& dotColor, const QColor& strokeColor, const QColor& fillColor)
        : fillPolygonModel(std::make_shared<FillPolygonModel>(nullptr, PaintSupport::makeFill(fillColor),
                                                              PaintSupport::makeStroke(strokeColor, 1))),
          edgePolygonModel(std::make_shared<EdgePolygonModel>(nullptr, PaintSupport::makeStroke(strokeColor, 1))),
          pointCloudModel(std::make_shared<PointCloudModel>(PaintSupport::makeFill(dotColor))) {}

    std::shared_ptr<FillPolygonModel> fillPolygonModel;
    std::shared_ptr<EdgePolygonModel> edgePolygonModel;
    std::shared_ptr<PointCloudModel> pointCloudModel;
    bool shouldScale = true;
    DrawMode drawMode = DrawMode::polygon;
};

}  // namespace app
