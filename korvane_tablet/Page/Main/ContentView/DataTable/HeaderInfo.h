#pragma once

#include <QColor>
#include <QStringList>
#include <optional>

namespace app {

// Column titles of a data table (the first titles the label column) and the header's
// background (none: the theme's heading-row colour).
struct HeaderInfo {
    QStringList titles;
    std::optional<QColor> backgroundColor;
};

}  // namespace app
