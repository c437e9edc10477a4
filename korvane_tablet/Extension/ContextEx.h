#pragma once

#include "Extension/ThemeColorScheme.h"

class QWidget;

namespace app {

// What a screen reads of its theme. The theme is set once at start and is the same everywhere.
class ContextEx {
public:
    static ThemeColorScheme colorTheme(const QWidget* context = nullptr);
};

}  // namespace app
