#pragma once

#include <QColor>

namespace app {

// A set detection output, and a set output named "Reference".
struct OutputColors {
    QColor output = QColor::fromRgba(0xFF448AFF);
    QColor reference = QColor::fromRgba(0xFF81C784);
};

}  // namespace app
