#pragma once

#include "Model/Drawable2DObjectNotifier.h"
#include "Model/RepaintDelegateMixin.h"

namespace canvas {

// Base of the painting of one area-preview thumbnail; its repaints are batched by
// the preview list's scheduler.
class AbstAreaPreviewPaintController : public Drawable2DObjectNotifier, public RepaintDelegateMixin {
public:
    explicit AbstAreaPreviewPaintController(int areaIndex) : _areaIndex(areaIndex) {}

    bool repaint(bool) override {
        notifyListeners();
        return true;
    }
    int areaIndex() const { return _areaIndex; }
    // Called by the thumbnail before it paints: a change still waiting in the batch is made
    // now, so that a thumbnail coming on screen never shows a frame of what it held before.
    virtual void settleBeforePaint() {}

protected:
    int _areaIndex;
};

}  // namespace canvas
