#pragma once

#include <QString>

namespace canvas {

// The mouse button a pointer action used: left is the primary button (and every
// touch), right the secondary one.
enum class ButtonKind { left, right };

inline QString buttonKindName(ButtonKind kind) {
    return kind == ButtonKind::left ? QStringLiteral("ButtonKind.left") : QStringLiteral("ButtonKind.right");
}

}  // namespace canvas
