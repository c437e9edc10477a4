#pragma once

#include <QColor>

namespace app {

// A set detection output, and a set output named "Reference".
struct OutputColors {
    QColor output{0xFF448AFFu};     // blue accent
    QColor reference{0xFF81C784u};  // green 300
};

}  // namespace app
