#pragma once

#include <memory>

#include <QWidget>

#include "Common/Subscription.h"
#include "Painter/Compound/AbstAreaPreviewPaintController.h"

namespace canvas {

// One area-preview thumbnail: a fixed 100 x 100 pixel painting of its paint
// controller, painted again whenever the controller tells its listeners.
class AreaPreviewCanvasUnit : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 100;

    explicit AreaPreviewCanvasUnit(std::shared_ptr<AbstAreaPreviewPaintController> controller, QWidget* parent = nullptr);

    const std::shared_ptr<AbstAreaPreviewPaintController>& controller() const { return _controller; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<AbstAreaPreviewPaintController> _controller;
    qor::Subscription _subscription;
};

}  // namespace canvas
