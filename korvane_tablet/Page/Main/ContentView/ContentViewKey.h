#pragma once

#include <QString>

#include "Page/Main/ViewMode.h"

namespace app {

// Object names of the content view and its pages.
class ContentViewKey {
public:
    ContentViewKey() = delete;

    static QString contentView() { return QStringLiteral("contentView"); }
    static QString progress() { return QStringLiteral("contentView.progress"); }
    // "contentView.page.monitor", "contentView.page.areaEditor", ...
    static QString page(ViewMode mode);
    static QString pageTitle(ViewMode mode) { return page(mode) + QStringLiteral(".title"); }
    static QString pagePanel(ViewMode mode) { return page(mode) + QStringLiteral(".panel"); }
};

}  // namespace app
