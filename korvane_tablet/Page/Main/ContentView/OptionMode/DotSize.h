#pragma once

#include <QString>

namespace app {

// Size of the dots of a trace drawn as dots. Stored by name.
enum class DotSize { large, medium, small };

struct DotSizeName {
    // The size whose name equals the text; small when none does.
    static DotSize fromName(const QString& name);
    static QString name(DotSize size);
    // The translated label ("Large", "Medium", "Small").
    static QString label(DotSize size);
    // Drawn size: 30, 20 or 10.
    static int drawnSize(DotSize size);
};

}  // namespace app
