/*
 * Gives a default-built colour scheme and ignores the widget.
 */
#include "Extension/ContextEx.h"

namespace app {

ThemeColorScheme ContextEx::colorTheme(const QWidget*) { return ThemeColorScheme{}; }

}  // namespace app
