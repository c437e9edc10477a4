#pragma once

namespace canvas {

// Told when the committed rotation of a canvas changes.
class ICanvasRotateService {
public:
    virtual ~ICanvasRotateService() = default;
    virtual void onChangedRotate() = 0;
};

}  // namespace canvas
