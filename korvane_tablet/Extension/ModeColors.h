#pragma once

#include <QColor>

namespace app {

struct ModeColors {
    QColor accent{0xFF78909Cu};  // blue grey 400
};

}  // namespace app
