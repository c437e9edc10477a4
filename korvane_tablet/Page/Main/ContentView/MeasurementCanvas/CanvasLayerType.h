#pragma once

namespace app {

// The layer of every canvas addressed by a visibility switch.
enum class CanvasLayerType { area, measurement };

// Which trace a display setting addresses.
enum class DisplayType { range, intensity };

}  // namespace app
