/*
 * Picks an item's colour from the scheme by its status.
 */
#include "Extension/EditStatusExt.h"

namespace app {

QColor EditStatusExt::color(EditStatus status, const ThemeColorScheme& scheme) {
    switch (status) {
    case EditStatus::edited: return scheme.secondary;
    case EditStatus::error: return scheme.error;
    // Leaves the switch for the transparent colour below.
    case EditStatus::normal: break;
    }
    return QColor(Qt::transparent);
}

}  // namespace app
