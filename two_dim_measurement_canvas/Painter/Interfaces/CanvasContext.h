#pragma once

class QWidget;

namespace canvas {

// The screen context handed to drawn objects: the canvas widget they are drawn on
// (none while the canvas is not on the screen).
using CanvasContext = QWidget*;

}  // namespace canvas
