#pragma once

namespace app {

enum class ZoomDirection { zoomIn, zoomOut, reset };

}  // namespace app
