#pragma once

#include <functional>
#include <memory>

#include "Painter/Interfaces/AbstViewItem.h"
#include "Painter/Interfaces/ButtonKind.h"
#include "RegionPath/Offset.h"

namespace app {

// The area editor's objects that are made outside its generator: the rubber band that removes
// vertices, the origin-shift (detach) marker and the crosshair through the region's origin.
// Every entry may be unset; the generator then leaves that object out.
struct EditorObjectHooks {
    // A new rubber band (made at construction and at every full rebuild, which drops a band in
    // progress).
    std::function<std::shared_ptr<canvas::AbstViewItem>()> makeDeleteVertexArea;
    // The detach marker, made once.
    std::function<std::shared_ptr<canvas::AbstViewItem>()> makeDetachVertex;
    // The crosshair for a region origin, made at the first full rebuild.
    std::function<std::shared_ptr<canvas::AbstViewItem>(qor::Offset shift)> makeDirectionGuide;
    // Full rebuild: the crosshair moves to the current region's origin.
    std::function<void(canvas::AbstViewItem& guide, qor::Offset shift)> placeDirectionGuide;
    // Full rebuild: the detach marker is shown and switched on at the origin, or hidden and off.
    std::function<void(canvas::AbstViewItem& detach, bool shown, qor::Offset shift)> placeDetach;
    // Every generation: the button that draws the rubber band.
    std::function<void(canvas::AbstViewItem& band, canvas::ButtonKind button)> setBandButton;
};

}  // namespace app
