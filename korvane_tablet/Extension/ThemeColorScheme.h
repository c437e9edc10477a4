#pragma once

#include <QColor>

namespace app {

// The colour scheme of the application's light theme: teal primary, teal accent 700 secondary,
// red accent for errors.
struct ThemeColorScheme {
    QColor primary{0xFF009688u};
    QColor secondary{0xFF00BFA5u};
    QColor error{0xFFFF5252u};
};

}  // namespace app
