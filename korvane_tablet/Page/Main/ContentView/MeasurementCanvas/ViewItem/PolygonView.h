#pragma once

#include <memory>

#include <QPolygonF>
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

    // The fan of the model in model coordinates.
    static QPolygonF modelPolygon(const AbstPolygonModel& model);

private:
    std::shared_ptr<Service> _service;
    QPolygonF _screen;
    QTransform _matrix;
};

}  // namespace app
