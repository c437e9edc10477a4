#include "Extension/ColorThemeEx.h"

#include <algorithm>

namespace app {

ActionBarColors ColorThemeEx::actionBar() const {
    const QColor p = _scheme.primary;
    // A component that would pass 255 stays at 255.
    const auto raise = [](int c) { return std::min(c + 30, 255); };
    return {p, QColor(raise(p.red()), raise(p.green()), raise(p.blue()), p.alpha()), QColor(0xFF9E9E9Eu),
            QColor(0xFFBDBDBDu)};
}

}  // namespace app
